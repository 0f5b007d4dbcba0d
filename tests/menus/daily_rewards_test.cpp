/*
 * Runs the hangar scene under a fixed device clock and checks the daily present from offer to
 * claim to delivery. Each test goes through Enter, which stores a next index and a last claim time
 * and then loads the scene, so the calendar follows from those two values and the clock. The claim
 * tests compare the game record, the stored preferences and the header's text. The header lags
 * behind the other two until the show has run, so checks made right after a claim and checks made
 * later expect different header values.
 */
#include "menus/daily_rewards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "menu_test_support.h"
#include "menus/header_ui.h"
#include "platform/audio/audio_source.h"
#include "platform/store/player_prefs.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progression/daily_rewards_state.h"
#include "progression/date_time_text.h"
#include "progression/network_time_source.h"
#include "sound/sound_manager.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/rewards_database.h"

namespace {

using Sound = SoundManager::Sound;

// The two claim times below are measured against this moment: one is 24 and a half hours earlier,
// on the previous date, the other two hours earlier on the same date. Moving it means moving them
// too.
const DateTime NOW{2026, 12, 26, 10, 0, 0};
const char* const YESTERDAY = "2026-12-25 09:30:00";
const char* const THIS_MORNING = "2026-12-26 08:00:00";

/// Sounds started while it samples, by kind, each effect counted once.
class SoundLog {
 public:
  // Call it after every frame: a sound object that comes and goes between two calls is not
  // counted.
  void Sample() {
    for (auto& root : Engine::Get().roots()) {
      if (root->name != "Sound") continue;
      auto* s = root->GetComponent<AudioSource>();
      // The source is tested first, so an object that has no AudioSource yet is not marked as seen
      // and gets another look at the next call. After that its instance id keeps it from being
      // counted again.
      if (!s || !seen_.insert(root->GetInstanceID()).second) continue;
      for (int i = 0; i < SoundManager::SOUND_COUNT; ++i)
        if (s->clip == SoundManager::GetAudioClip(static_cast<Sound>(i))) played.push_back(i);
    }
  }
  int Count(Sound sound) const {
    int n = 0;
    for (int i : played) n += i == static_cast<int>(sound);
    return n;
  }
  std::vector<int> played;

 private:
  std::set<int64_t> seen_;
};

// Derives from Object so that it can be added to the save event and removed again by its address.
struct SaveCounter : Object {
  int saves = 0;
  void Saved() { ++saves; }
};

class DailyCalendar : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before a test loads a scene, so the first time of day read there is already the fixed
    // one.
    NetworkTimeSource::deviceClock = [] { return NOW; };
    GameDataManager::OnSaveData.Add(&counter, &SaveCounter::Saved);
  }
  // The event, the clock and the locale are static and outlive the fixture, so each is put back
  // here. The counter has to leave the event before it is destroyed, or a later save would call
  // into a dead object.
  void TearDown() override {
    GameDataManager::OnSaveData.Remove(&counter);
    NetworkTimeSource::deviceClock = nullptr;
    LocalizationSettings::SetSelectedLocale("en");
  }

  /// The hangar entered, or entered again, with this calendar stored (claim "" for none) and a
  /// fresh time of day to come.
  void Enter(int next, const std::string& claim) {
    // There may be no manager before the first load. In a test that enters several times, a flag
    // left set would let the previous round's time count for this one.
    if (GlobalManager* global = GlobalManager::Instance.get()) global->dateTimeLoaded = false;
    // Both values go in before the load because the offer is decided while the hangar starts up.
    PlayerPrefs::SetInt(DailyRewardsState::NEXT_INDEX_KEY, next);
    if (claim.empty())
      PlayerPrefs::DeleteKey(DailyRewardsState::CLAIM_TIME_KEY);
    else
      PlayerPrefs::SetString(DailyRewardsState::CLAIM_TIME_KEY, claim);
    game.Load("Hangar");
    // Past the cross-fade in, which takes the taps while it runs.
    game.RunSeconds(0.7);
    // The pointers are looked up again after each load, so one copied before a second Enter must
    // not be used after it. A failed ASSERT here leaves only Enter, and the calling test carries
    // on.
    rewards = FindInScene<DailyRewards>();
    header = FindInScene<HeaderUI>();
    ASSERT_NE(rewards, nullptr);
    ASSERT_NE(header, nullptr);
    ASSERT_NE(GlobalManager::Instance.get(), nullptr);
    record = GlobalManager::Instance->Game_DB;
    ASSERT_NE(record, nullptr);
  }

  Transform* Cell(int i) const { return rewards->rewardsContent->GetChild(i); }
  // Reads the child's own switch, so the answer does not change when a parent is hidden.
  bool Shown(int cell, int child) const {
    return Cell(cell)->GetChild(child)->gameObject()->activeSelf();
  }
  std::string Preview(int cell) const {
    return Cell(cell)->GetChild(5)->gameObject()->GetComponent<Text>()->text;
  }
  /// Which preview icon shows: 0 diamond, 1 medium box, 2 large box; -1 for none or several.
  int PreviewIcon(int cell) const {
    // The preview object carries the amount text itself and has the icons as its children, so a
    // child's index is the icon's number.
    Transform* p = Cell(cell)->GetChild(5);
    int shown = -1;
    for (int i = 0; i < p->childCount(); ++i) {
      if (!p->GetChild(i)->gameObject()->activeSelf()) continue;
      if (shown >= 0) return -1;
      shown = i;
    }
    return shown;
  }
  std::string DayLabel(int cell) const {
    return Cell(cell)->GetChild(6)->gameObject()->GetComponentInChildren<Text>()->text;
  }
  bool PanelOpen() const { return rewards->isOpen(); }
  GameObject* ClaimToday() const {
    return FindIn(rewards->gameObject(), DailyRewards::CLAIM_TODAY);
  }
  void TapClaim() {
    GameObject* claim = ClaimToday();
    ASSERT_NE(claim, nullptr);
    Tap(game, RectOf(claim->GetComponent<Button>()));
  }
  std::string HeaderDiamonds() const { return header->textDiamonds->text; }
  std::string HeaderBoxes() const { return header->textLootBoxes->text; }
  /// Runs frames until done() or the seconds are up, sampling the sounds.
  void RunFor(double seconds, const std::function<void()>& eachFrame = {}) {
    // Runs the full count with no early end: 6 seconds give 360 frames. Rounding keeps a product
    // just below a whole number from losing a frame.
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      game.RunFrames(1);
      sounds.Sample();
      // Called after the frame and the sound sample, so the callback sees the state that frame
      // left behind.
      if (eachFrame) eachFrame();
    }
  }
  int ActiveFlying(const char* name) const {
    int n = 0;
    Transform* layer = rewards->flightLayer.get();
    for (int i = 0; i < layer->childCount(); ++i) {
      GameObject* go = layer->GetChild(i)->gameObject();
      // Matches the start of the name, so copies with a suffix count too, and objects that are
      // switched off do not.
      n += go->activeSelf() && go->name.rfind(name, 0) == 0;
    }
    return n;
  }

  TestGame game;
  SaveCounter counter;
  SoundLog sounds;
  DailyRewards* rewards = nullptr;
  HeaderUI* header = nullptr;
  Game_Database* record = nullptr;
};

TEST_F(DailyCalendar, CellsShowTheirChildrenByTheirDayAgainstToday) {
  // Children: present, claimed mark, coming shade, today highlight, claim, preview, label.
  const std::string TODAY = "1001101", CLAIMED = "0100011", COMING = "1010011";
  // The ends matter: 0 leaves no claimed cell and 9 no coming one. With 3, cells 0 to 2 are
  // claimed, 3 is today and 4 to 9 are coming.
  for (int next : {0, 3, 4, 9}) {
    SCOPED_TRACE(next);
    Enter(next, YESTERDAY);
    ASSERT_TRUE(PanelOpen());
    ASSERT_EQ(rewards->rewardsContent->childCount(), 10);
    for (int cell = 0; cell < 10; ++cell) {
      SCOPED_TRACE(cell);
      const std::string& want = cell < next ? CLAIMED : cell == next ? TODAY : COMING;
      std::string got;
      // Builds one digit per child in child order, so today's "1001101" means children 0, 3, 4 and
      // 6 are on and the preview, child 5, is off.
      for (int child = 0; child < 7; ++child) got += Shown(cell, child) ? '1' : '0';
      EXPECT_EQ(got, want);
      auto* bob = Cell(cell)->GetChild(0)->gameObject()->GetComponent<Animator>();
      EXPECT_EQ(bob->GetBool("Sine"), cell == next);
    }
    GameObject* claim = ClaimToday();
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->transform()->parent(), Cell(next)) << "one claim button, today's";
    EXPECT_TRUE(claim->activeInHierarchy());
  }
}

TEST_F(DailyCalendar, PreviewsShowBoxesOnDaysFiveAndTenAndDiamondsElsewhere) {
  Enter(0, YESTERDAY);
  const RewardsDatabase& db = Catalogues::Shared().Rewards_DB;
  // Starts at 1 because cell 0 is today's here, and today's cell hides its preview.
  for (int cell = 1; cell < 10; ++cell) {
    SCOPED_TRACE(cell);
    if (cell == 4 || cell == 9) {
      EXPECT_EQ(Preview(cell), "1");
      EXPECT_EQ(PreviewIcon(cell), cell == 4 ? 1 : 2);
    } else {
      EXPECT_EQ(Preview(cell), std::to_string(db.GetReward(cell).Amount));
      EXPECT_EQ(PreviewIcon(cell), 0);
    }
    EXPECT_EQ(DayLabel(cell), "Day " + std::to_string(cell + 1));
  }
  // The labels are read straight after the switch, with no reload or frame between, so they must
  // follow the locale at once.
  LocalizationSettings::SetSelectedLocale("ru");
  EXPECT_EQ(DayLabel(2), "День 3");
  EXPECT_EQ(DayLabel(9), "День 10");
}

TEST_F(DailyCalendar, TheClaimCreditsStoresAndSavesAtOnceAndTheShowOnlyCountsIn) {
  Enter(3, YESTERDAY);  // day 4: 12 diamonds
  ASSERT_TRUE(PanelOpen());
  ASSERT_EQ(Catalogues::Shared().Rewards_DB.GetReward(3).Amount, 12);
  EXPECT_FALSE(header->buttonOpenSettings->interactable) << "the header is locked while open";
  const float before = record->diamonds;
  const std::string shownBefore = HeaderDiamonds();
  // Cleared after loading, so that only saves from the claim onwards are counted.
  counter.saves = 0;

  TapClaim();
  EXPECT_EQ(record->diamonds, before + 12) << "credited at the claim";
  EXPECT_EQ(counter.saves, 1) << "and saved once, at once";
  EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardsState::NEXT_INDEX_KEY), 4);
  EXPECT_EQ(PlayerPrefs::GetString(DailyRewardsState::CLAIM_TIME_KEY), DateTimeText::Format(NOW));
  EXPECT_EQ(HeaderDiamonds(), shownBefore) << "the header counts the present in later";
  {
    // The claim is on disk too, read back as the next start reads it.
    PlayerPrefs::Load();
    // A new state object holds nothing from the running panel, so the 4 can only come from the
    // reloaded preferences.
    DailyRewardsState stored;
    stored.Load();
    EXPECT_EQ(stored.nextRewardIndex, 4);
  }

  // The header's diamonds, each time it redraws during the show.
  std::vector<std::string> shown;
  struct Listener : Object {
  } listener;
  // The callback refers to locals of this test, so it is removed as soon as the show has run.
  HeaderUI::OnChangeValueHeaderUI.Add(&listener,
                                      [&] { shown.push_back(header->textDiamonds->text); });
  int mostFlying = 0;
  RunFor(6, [&] { mostFlying = std::max(mostFlying, ActiveFlying("Flying Diamond")); });
  HeaderUI::OnChangeValueHeaderUI.Remove(&listener);

  EXPECT_EQ(mostFlying, 5) << "at most five diamonds fly";
  EXPECT_EQ(sounds.Count(Sound::diamondsAdd), 5);
  EXPECT_EQ(sounds.Count(Sound::diamondsGet), 1);
  EXPECT_EQ(sounds.Count(Sound::claimPresents), 1);
  const int b = std::stoi(shownBefore);
  std::vector<std::string> steps;
  // If the header began at 100, the list would be "101" to "112". Comparing whole lists also
  // catches a skipped, repeated or extra redraw, and shows that the steps follow the amount of 12,
  // not the five flying diamonds.
  for (int i = 1; i <= 12; ++i) steps.push_back(std::to_string(b + i));
  EXPECT_EQ(shown, steps) << "twelve steps of one diamond";
  EXPECT_EQ(record->diamonds, before + 12) << "nothing added twice";
  EXPECT_EQ(counter.saves, 1);
  // A static count, so anything left over would carry into the next scene or test.
  EXPECT_EQ(HeaderUI::diamondsCountingIn, 0);
  EXPECT_FALSE(PanelOpen()) << "the panel closes itself";
  EXPECT_TRUE(header->buttonOpenSettings->interactable);
  EXPECT_EQ(ActiveFlying("Flying Diamond"), 0);
}

TEST_F(DailyCalendar, BoxDaysAddTheBoxAtTheClaimAndTheLastDayLeadsBackToTheFirst) {
  struct Row {
    int next;
    // A pointer to member lets one loop check whichever box count the day should raise.
    int Game_Database::*count;
  };
  const Row rows[] = {{4, &Game_Database::mediumLootBoxCount},
                      {9, &Game_Database::largeLootBoxCount}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.next);
    Enter(row.next, YESTERDAY);
    ASSERT_TRUE(PanelOpen());
    const int boxes = record->*row.count;
    const float diamonds = record->diamonds;
    const std::string shownBefore = HeaderBoxes();
    counter.saves = 0;

    TapClaim();
    EXPECT_EQ(record->*row.count, boxes + 1);
    EXPECT_EQ(record->diamonds, diamonds);
    EXPECT_EQ(counter.saves, 1);
    // Index 4 leads to 5, while 9 gives 10 % 10 = 0, the first day again.
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardsState::NEXT_INDEX_KEY), (row.next + 1) % 10);
    EXPECT_EQ(HeaderBoxes(), shownBefore);

    int mostFlying = 0;
    // A log of its own for each row, since the fixture's would add the first row's sounds to the
    // second's.
    SoundLog boxSounds;
    for (int i = 0; i < 300; ++i) {
      game.RunFrames(1);
      boxSounds.Sample();
      mostFlying = std::max(mostFlying, ActiveFlying("Flying Loot Box"));
    }
    EXPECT_EQ(mostFlying, 1);
    EXPECT_EQ(boxSounds.Count(Sound::lootBoxGet), 1);
    EXPECT_EQ(boxSounds.Count(Sound::lootBoxAdd), 1);
    EXPECT_EQ(HeaderBoxes(), std::to_string(std::stoi(shownBefore) + 1));
    EXPECT_EQ(HeaderUI::lootBoxesCountingIn, 0);
    EXPECT_EQ(record->*row.count, boxes + 1);
    EXPECT_EQ(counter.saves, 1);
    EXPECT_FALSE(PanelOpen());
  }
}

TEST_F(DailyCalendar, TheFirstRunOffersDayOneAndStartsTheCalendarAtTheOffer) {
  // Index 6 is stored on purpose: without a claim time it must be ignored and written back as 0.
  Enter(6, "");
  ASSERT_TRUE(PanelOpen());
  EXPECT_EQ(rewards->daily.nextRewardIndex, 0);
  EXPECT_TRUE(Shown(0, 4)) << "day 1 is today";
  EXPECT_EQ(PlayerPrefs::GetString(DailyRewardsState::CLAIM_TIME_KEY), DateTimeText::Format(NOW));
  EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardsState::NEXT_INDEX_KEY), 0);
  EXPECT_FALSE(GlobalManager::Instance->dateTimeLoaded) << "the time is used by the offer";
}

TEST_F(DailyCalendar, AMissedDayStartsAgainAtDayOneAndAClaimToday) {
  struct Row {
    const char* claim;
    bool open;
    int today;
  };
  // Yesterday's claim keeps index 6 and opens the panel. One from three dates back opens it at
  // index 0. One from today keeps 6 and stays closed.
  const Row rows[] = {
      {YESTERDAY, true, 6}, {"2026-12-23 12:00:00", true, 0}, {THIS_MORNING, false, 6}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.claim);
    Enter(6, row.claim);
    EXPECT_EQ(PanelOpen(), row.open);
    EXPECT_EQ(rewards->daily.nextRewardIndex, row.today);
    EXPECT_EQ(GlobalManager::Instance->dateTimeLoaded, !row.open)
        << "a time that offers nothing stays for the next check";
  }
}

TEST_F(DailyCalendar, ThePresentIsOfferedOnlyWhenNoOtherWindowIsOpen) {
  Enter(2, THIS_MORNING);
  ASSERT_FALSE(PanelOpen());
  GlobalManager* global = GlobalManager::Instance.get();
  ASSERT_TRUE(global->dateTimeLoaded);
  // The stored claim becomes yesterday's: the waiting time now brings a present.
  PlayerPrefs::SetString(DailyRewardsState::CLAIM_TIME_KEY, YESTERDAY);
  bool GlobalManager::*flags[] = {
      &GlobalManager::isShopWindowOpened,        &GlobalManager::isLootBoxWindowOpened,
      &GlobalManager::isBoosterWindowOpened,     &GlobalManager::isSettingsWindowOpenend,
      &GlobalManager::isDontEnoughtWindowOpened, &GlobalManager::isLevelUpWindowOpened};
  // Raises one flag at a time, so each window is shown to block the offer by itself.
  for (bool GlobalManager::*flag : flags) {
    global->*flag = true;
    global->CheckForOpenedWindows();
    EXPECT_FALSE(PanelOpen());
    global->*flag = false;
  }
  global->CheckForOpenedWindows();
  EXPECT_TRUE(PanelOpen());
  EXPECT_FALSE(global->dateTimeLoaded);

  TapClaim();
  RunFor(6);
  ASSERT_FALSE(PanelOpen());
  // With the flags down, an open window cannot be what holds back the second offer checked next.
  for (bool GlobalManager::*flag : flags) EXPECT_FALSE(global->*flag);
  global->CheckForOpenedWindows();
  EXPECT_FALSE(PanelOpen()) << "one time, one offer";
  EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardsState::NEXT_INDEX_KEY), 3);
}

TEST_F(DailyCalendar, CancelLeavesThePresentWaitingAndTheKeysClaimIt) {
  Enter(1, YESTERDAY);
  ASSERT_TRUE(PanelOpen());
  // A frame passes after the press and another after the release, so each push is seen as a
  // separate one.
  auto push = [&](const char* control) {
    Input::Press(control);
    game.RunFrames(1);
    Input::Release(control);
    game.RunFrames(1);
  };
  push("Cancel");
  EXPECT_TRUE(PanelOpen()) << "the present must be taken";
  game.RunSeconds(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Hangar") << "Cancel does not reach the hangar's Back";

  const float before = record->diamonds;
  // Stops at the first Submit that starts the delivery, and gives up after three.
  for (int i = 0; i < 3 && !rewards->isDelivering(); ++i) push("Submit");
  EXPECT_TRUE(rewards->isDelivering());
  EXPECT_EQ(record->diamonds, before + Catalogues::Shared().Rewards_DB.GetReward(1).Amount);
}

}  // namespace
