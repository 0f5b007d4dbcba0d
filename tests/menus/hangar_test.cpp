// The hangar's free rewards (coins and diamonds for a video, the gift box every second visit),
// the development coin key, the tank standing on the garage floor and the two ways out, on the
// game's own Hangar scene.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "menu_test_support.h"
#include "menus/hangar_manager.h"
#include "menus/hangar_tank_stand.h"
#include "menus/header_ui.h"
#include "menus/loot_boxes.h"
#include "menus/scroll_tanks.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/applovin_manager.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

namespace {

// A null object, or one whose transform is not a RectTransform, gives null, so a GameObject::Find
// that found nothing does not crash in here.
RectTransform* RectOf(GameObject* go) {
  return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

RectTransform* RectOf(Button* b) {
  return b ? RectOf(b->gameObject()) : nullptr;
}

// Looks at direct children only, not deeper ones; each comparison adds 0 or 1 to the count.
int ChildrenNamed(Transform* t, const std::string& name) {
  int n = 0;
  for (int i = 0; i < t->childCount(); ++i) n += t->GetChild(i)->gameObject()->name == name;
  return n;
}

// The tests write to the shared record first, then call Visit() to load the scene, then PayOut()
// to act as the ad network. As that record outlives each test, SetUp keeps a copy and TearDown
// writes it back.
class HangarTest : public ::testing::Test {
 protected:
  TestGame game;
  Game_Database& record = RecordAssets::Game();
  // Null until Visit() has run, and fetched again by each visit, so a pointer copied before a new
  // visit must not be used after it.
  HangarManager* hangar = nullptr;
  int saves = 0;
  int headerRedraws = 0;

  void SetUp() override {
    // Only a copy is taken here, nothing is reset, so a test sets for itself the record fields its
    // numbers depend on.
    kept_ = record;
    Params::Reset();
    // The fixture's address is the key under which TearDown removes the handler. Left registered,
    // it would count into a fixture that no longer exists.
    GameDataManager::OnSaveData.Add(this, [this] { ++saves; });
    HeaderUI::OnChangeValueHeaderUI.Add(this, [this] { ++headerRedraws; });
  }
  void TearDown() override {
    record = kept_;
    Params::Reset();
    GameDataManager::OnSaveData.Remove(this);
    HeaderUI::OnChangeValueHeaderUI.Remove(this);
  }

  /// One hangar visit, its entering fade over; a video is ready when asked.
  void Visit(bool videoReady = true) {
    // Readiness is set after the load, which gives the scene its ad manager, and before any frames
    // are run here, so those frames already see the chosen value.
    game.Load("Hangar");
    ApplovinManager::instance->rewardedReady = videoReady;
    game.RunSeconds(0.7);
    hangar = HangarManager::Instance.get();
    // A fatal assertion leaves only this helper; the test body would go on with a null hangar.
    ASSERT_NE(hangar, nullptr);
  }
  ApplovinManager& Ads() { return *ApplovinManager::instance; }
  /// The network's word that the video for this placement paid out.
  void PayOut(int placement) {
    // ReciveReward takes no argument, so the placement has to be in Params before it is called.
    Params::adsPlacement(placement);
    Ads().ReciveReward();
  }
  /// The record as the save file holds it now.
  Game_Database Saved() {
    // Points the saver at a scratch copy, loads into that, then points it back, so the live record
    // is not overwritten by the reading.
    Game_Database copy = record;
    GameDataManager& saver = *GameDataManager::Instance;
    Game_Database* live = saver.Game_DB;
    saver.Game_DB = &copy;
    // No test here expects -1, so a load that brought neither balance back shows up as a mismatch
    // instead of passing on the copied live values.
    copy.coins = copy.diamonds = -1;
    saver.LoadGameData();
    // The copy is a local, so the saver must not go on pointing at it once this method returns.
    saver.Game_DB = live;
    return copy;
  }

 private:
  Game_Database kept_;
};

TEST_F(HangarTest, CoinsVideoShowsItsRewardAndCreditsItWholeAtThePayoutTable) {
  struct Case {
    int playerLevel;
    const char* shown;
    float reward;
  };
  // The rows fit 12 + 3 × level: level 1 gives 15, level 2 gives 18 and level 10 gives 42.
  const Case cases[] = {{1, "+15", 15}, {2, "+18", 18}, {10, "+42", 42}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerLevel);
    // Level and balance go in before the visit, so the scene is built from them.
    record.playerLevel = c.playerLevel;
    record.coins = 500;
    Visit();
    EXPECT_EQ(hangar->coinsForAd->text, c.shown);
    Tap(game, RectOf(hangar->buttonGetCoins.get()));
    // The tap only names the placement; the coins come later, with PayOut.
    EXPECT_EQ(Params::adsPlacement(), HangarManager::PLACEMENT_COINS);

    // Cleared after the visit and the tap, so that only saves made by the payout are counted.
    saves = 0;
    PayOut(HangarManager::PLACEMENT_COINS);
    // Credited and saved at the payout; the label still shows the old balance.
    EXPECT_EQ(record.coins, 500 + c.reward);
    EXPECT_GE(saves, 1);
    EXPECT_EQ(Saved().coins, 500 + c.reward);
    EXPECT_EQ(hangar->ShownCoins(), 500);

    // The count-up only ever climbs, towards the record and never past it, and ends on it.
    float last = hangar->ShownCoins();
    HeaderUI* bar = FindInScene<HeaderUI>();
    ASSERT_NE(bar, nullptr);
    // Credited at once, shown as it counts in.
    EXPECT_EQ(bar->textCoins->text, HeaderUI::BalanceText(last));
    int redrawsBefore = headerRedraws;
    // Runs frame by frame so that a dip or an overshoot in the middle of the count-up is caught,
    // which a check at the end alone would miss.
    for (int frame = 0; frame < 120; ++frame) {
      game.RunFrames(1);
      float shown = hangar->ShownCoins();
      EXPECT_GE(shown, last);
      EXPECT_LE(shown, record.coins);
      last = shown;
    }
    EXPECT_EQ(hangar->ShownCoins(), 500 + c.reward);
    EXPECT_EQ(record.coins, 500 + c.reward);
    // Equal to its own rounding means the record holds a whole number, with no fraction left by
    // the counting steps.
    EXPECT_EQ(record.coins, std::rint(record.coins));
    // A lower bound, since the handler counts every redraw, whatever caused it: the count-up has
    // to redraw the header at least once per step.
    EXPECT_GE(headerRedraws - redrawsBefore, HangarManager::COIN_STEPS);
    // The header bar counted in with it and shows the full balance.
    HeaderUI* header = FindInScene<HeaderUI>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->textCoins->text, std::to_string(500 + static_cast<int>(c.reward)));
  }
}

TEST_F(HangarTest, DiamondsCountUpInTenHalvesWhileTheRecordHasThemAtOnce) {
  record.diamonds = 20;
  Visit();
  PayOut(HangarManager::PLACEMENT_DIAMONDS);
  EXPECT_EQ(record.diamonds, 25);
  EXPECT_EQ(Saved().diamonds, 25);

  std::vector<float> shown{hangar->ShownDiamonds()};
  for (int frame = 0; frame < 120; ++frame) {
    game.RunFrames(1);
    // Only changes are noted, so frames between two steps add nothing. Two steps falling in one
    // frame would leave the list short of its eleven entries.
    if (hangar->ShownDiamonds() != shown.back()) shown.push_back(hangar->ShownDiamonds());
  }
  ASSERT_EQ(shown.size(), 11u);
  // Five diamonds in ten steps of 0.5, from 20, 20.5 and 21 up to 25, make eleven values with the
  // starting one. Halves are exact in a float, so plain equality holds.
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], 20 + 0.5f * i);
  EXPECT_EQ(record.diamonds, 25);
}

TEST_F(HangarTest, FlyingIconsStartAroundTheButtonAndEndAtTheCounter) {
  Visit();
  PayOut(HangarManager::PLACEMENT_COINS);
  Transform* button = hangar->buttonGetCoins->transform();
  RectTransform* rect = RectOf(hangar->buttonGetCoins.get());
  rect->SyncChain();
  Rect box = rect->worldRect();
  Vector3 centre{box.x + box.width / 2, box.y + box.height / 2, 0};
  // The icons may appear some frames after the payout. Stepping singly, for at most 30 frames,
  // catches them close to where they start.
  int frames = 0;
  while (ChildrenNamed(button, "Flying Coin") == 0 && frames++ < 30) game.RunFrames(1);
  // There is one icon for each coin of the reward.
  ASSERT_EQ(ChildrenNamed(button, "Flying Coin"), hangar->CoinReward());
  for (int i = 0; i < button->childCount(); ++i) {
    Transform* icon = button->GetChild(i);
    // The button has children besides the icons, so those are passed over.
    if (icon->gameObject()->name != "Flying Coin") continue;
    Vector3 d = icon->position() - centre;
    // Up to 49 on each axis, and a frame's worth of the first pull-back.
    EXPECT_LE(std::fabs(d.x), 49 + 8) << i;
    EXPECT_LE(std::fabs(d.y), 49 + 8) << i;
  }
  game.RunSeconds(1.0);
  // The icons have to be gone from the button after their flight, not left lying under it.
  EXPECT_EQ(ChildrenNamed(button, "Flying Coin"), 0);
}

TEST_F(HangarTest, LeavingDuringTheAnimationKeepsTheRewardSaved) {
  struct Case {
    const char* exit;
    const char* scene;
  };
  const Case cases[] = {{"Back", "MainMenu"}, {"Play", "SceneLoader"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exit);
    // Set again for each exit, because the first round leaves 115 coins and 15 diamonds behind.
    record.coins = 100;
    record.diamonds = 10;
    record.playerLevel = 1;
    Visit();
    PayOut(HangarManager::PLACEMENT_COINS);
    PayOut(HangarManager::PLACEMENT_DIAMONDS);
    game.RunSeconds(0.3);  // icons in the air, nothing counted yet
    EXPECT_LT(hangar->ShownCoins(), 115);
    Tap(game, RectOf(GameObject::Find(c.exit)));
    RunUntilScene(game, c.scene, 2);
    // Checked apart from the wait, so a scene that never arrived stops the test here.
    ASSERT_EQ(SceneManager::activeSceneName(), c.scene);
    // The count-up was cut short by leaving, so 100 + 15 coins and 10 + 5 diamonds can only come
    // from the credit made at the payout. The hangar pointer belongs to the scene just left and is
    // not used from here on.
    EXPECT_EQ(record.coins, 115);
    EXPECT_EQ(record.diamonds, 15);
    Game_Database saved = Saved();
    EXPECT_EQ(saved.coins, 115);
    EXPECT_EQ(saved.diamonds, 15);
  }
}

TEST_F(HangarTest, GiftBoxIsOfferedOnEverySecondVisit) {
  // Visits 1 to 5 in order. The first makes no offer, which is why the other gift-box tests call
  // Visit() twice before they look for the button.
  const bool offered[] = {false, true, false, true, false};
  for (size_t visit = 0; visit < std::size(offered); ++visit) {
    SCOPED_TRACE(visit + 1);
    Visit();
    EXPECT_EQ(hangar->offerBoxButton->activeSelf(), offered[visit]);
    EXPECT_FALSE(hangar->offerBoxScreen->activeSelf());
  }
}

TEST_F(HangarTest, GiftBoxGivesASmallBoxAndTheHeaderOpensTheLargestHeld) {
  Visit();
  Visit();
  ASSERT_TRUE(hangar->offerBoxButton->activeSelf());
  Tap(game, RectOf(hangar->offerBoxButton.get()));
  ASSERT_TRUE(hangar->offerBoxScreen->activeSelf());
  Tap(game, RectOf(GameObject::Find("Watch")));
  EXPECT_EQ(Params::adsPlacement(), HangarManager::PLACEMENT_GIFT_BOX);

  // With the loot-box window switched off nobody listens: the box is counted, saved and waits.
  LootBoxes* window = FindInScene<LootBoxes>();
  ASSERT_NE(window, nullptr);
  window->SetEnabled(false);
  int small = record.smallLootBoxCount;
  // One large box is put in the record so that, later on, the header has something bigger to
  // choose than the gift.
  int large = record.largeLootBoxCount = 1;
  saves = 0;
  PayOut(HangarManager::PLACEMENT_GIFT_BOX);
  EXPECT_EQ(record.smallLootBoxCount, small + 1);
  EXPECT_EQ(record.largeLootBoxCount, large);
  EXPECT_GE(saves, 1);
  EXPECT_EQ(Saved().smallLootBoxCount, small + 1);
  EXPECT_FALSE(hangar->offerBoxScreen->activeSelf());
  EXPECT_FALSE(hangar->offerBoxButton->activeSelf());

  // With the window listening, the header opens the largest box held and takes it from the
  // counts; the gift's small box stays counted, never had twice.
  window->SetEnabled(true);
  std::vector<int> asked;
  LootBoxes::OnOpenLootBoxesWindow.Add(this, [&asked](int size) { asked.push_back(size); });
  // The payout is sent straight in, so it does not matter that the offer button is hidden by now.
  PayOut(HangarManager::PLACEMENT_GIFT_BOX);
  // Removed before the checks, because the handler holds a reference to the local list.
  LootBoxes::OnOpenLootBoxesWindow.Remove(this);
  // Size 2 is the large box. The gift raised the small count to small + 2, while the large count
  // fell from 1 to 0.
  EXPECT_EQ(asked, std::vector<int>{2});
  EXPECT_EQ(record.smallLootBoxCount, small + 2);
  EXPECT_EQ(record.largeLootBoxCount, large - 1);
  EXPECT_EQ(Saved().largeLootBoxCount, large - 1);
}

TEST_F(HangarTest, CloseHidesTheOfferAndOtherPlacementsPayNothingHere) {
  Visit();
  Visit();
  Tap(game, RectOf(hangar->offerBoxButton.get()));
  Tap(game, RectOf(GameObject::Find("Close")));
  EXPECT_FALSE(hangar->offerBoxScreen->activeSelf());
  EXPECT_TRUE(hangar->offerBoxButton->activeSelf());

  Game_Database before = record;
  // None of these numbers is one of the hangar's own placements, so its payout handling has to
  // ignore them.
  for (int placement : {0, 1, 2, 3, 7}) PayOut(placement);
  // Leaves time for a count-up to run its course, had one been started by mistake.
  game.RunSeconds(1.5);
  // Compares the stored fields of the whole record, so a stray box or diamond would show as well
  // as coins.
  EXPECT_TRUE(record.SameStoredFields(before));
}

TEST_F(HangarTest, WithoutAVideoTheVideoButtonsCannotBePressedAndPayNothing) {
  record.coins = 300;
  record.diamonds = 30;
  Visit(/*videoReady=*/false);
  for (Button* b : {hangar->buttonGetCoins.get(), hangar->buttonGetDiamonds.get()}) {
    SCOPED_TRACE(b->gameObject()->name);
    EXPECT_FALSE(b->interactable);
    EXPECT_FALSE(b->transform()->GetChild(0)->gameObject()->activeSelf());  // the video badge
    Tap(game, RectOf(b));
    b->onClick.Invoke();  // even a press that gets through asks for nothing
  }
  game.RunSeconds(1.5);
  // Still the value from before the taps: no placement was named, so a later payout could not be
  // taken for one of these buttons.
  EXPECT_EQ(Params::adsPlacement(), 0);
  EXPECT_EQ(Ads().rewardedRequests, 0);
  EXPECT_EQ(record.coins, 300);
  EXPECT_EQ(record.diamonds, 30);

  // With a video ready they can, and after a payout the badge follows readiness again.
  Visit(/*videoReady=*/true);
  EXPECT_TRUE(hangar->buttonGetDiamonds->interactable);
  EXPECT_TRUE(hangar->buttonGetDiamonds->transform()->GetChild(0)->gameObject()->activeSelf());
  // Readiness is dropped before the payout, so that the refresh following it finds no video.
  Ads().rewardedReady = false;
  PayOut(HangarManager::PLACEMENT_DIAMONDS);
  EXPECT_FALSE(hangar->buttonGetDiamonds->interactable);
  EXPECT_FALSE(hangar->buttonGetDiamonds->transform()->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(HangarTest, TheHKeyPaysCoinsOnlyWithTheDevelopmentKeys) {
  record.coins = 40;
  record.playerLevel = 1;
  Visit(/*videoReady=*/false);
  ASSERT_FALSE(HangarManager::devKeys);
  game.Press("Key:H");
  // The key is held over two frames, so that a frame can see it down before the release.
  game.RunFrames(2);
  game.Release("Key:H");
  game.RunSeconds(1.5);
  EXPECT_EQ(record.coins, 40);

  HangarManager::devKeys = true;
  game.Press("Key:H");
  game.RunFrames(2);
  game.Release("Key:H");
  // The flag is static and would stay on for later tests, so it goes off as soon as the key has
  // been handled.
  HangarManager::devKeys = false;
  // 40 + 15 at level 1, credited although no video is ready: the key does not go through an
  // advert.
  EXPECT_EQ(record.coins, 55);
  game.RunSeconds(1.5);
  EXPECT_EQ(hangar->ShownCoins(), 55);
}

// Uses no fixture, because each seed needs a game of its own. With fixed seeds the ten draws are
// the same on every run.
TEST(HangarPlay, ArcadeDrawsOnlyFromTheFirstThreeLocations) {
  std::set<GlobalManager::Location> drawn;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    TestGame game{{.seed = seed}};
    game.Load("Hangar");
    game.RunSeconds(0.7);
    GlobalManager& global = *GlobalManager::Instance;
    global.selectGameMode = GlobalManager::GameMode::Arcade;
    // Starts from a location that must not be drawn, so if ButtonPlay left the choice alone,
    // Mountain would land in the set and fail below.
    global.selectLocation = GlobalManager::Location::Mountain;
    HangarManager::Instance->ButtonPlay();
    ASSERT_TRUE(HangarManager::Instance->asyncOperation);
    drawn.insert(global.selectLocation);
    EXPECT_EQ(global.levelToLoad, GlobalManager::BattleSceneName(GlobalManager::GameMode::Arcade,
                                                                 global.selectLocation, 1));
  }
  for (GlobalManager::Location l : drawn) {
    EXPECT_NE(l, GlobalManager::Location::Jungle);
    EXPECT_NE(l, GlobalManager::Location::Mountain);
  }
  // A draw that gave the same location every time would leave a single entry.
  EXPECT_GE(drawn.size(), 2u);
}

TEST_F(HangarTest, PlayPressedTwiceStartsOneLoad) {
  Visit();
  SceneLoadCounter loads;
  RectTransform* play = RectOf(GameObject::Find("Play"));
  Tap(game, play);
  // Kept so that the later presses can be shown to leave this very operation in place, not swap in
  // another.
  auto first = hangar->asyncOperation;
  ASSERT_TRUE(first);
  Tap(game, play);
  // Called directly as well, so the guard is tested in the methods and not only through the
  // buttons.
  hangar->ButtonPlay();
  hangar->ButtonBack();
  EXPECT_EQ(hangar->asyncOperation, first);
  RunUntilScene(game, "SceneLoader", 2);
  // Gives a second load, had one been queued, time to show in the counter.
  game.RunFrames(5);
  EXPECT_EQ(loads["SceneLoader"], 1);
  EXPECT_EQ(loads["MainMenu"], 0);
}

TEST_F(HangarTest, TheSelectedTankStandsOnTheFloorAndChangesWithTheRoster) {
  const auto& tanks = Catalogues::Shared().Tank_DB.tankDataItems;
  // Index 2 is used below, so the catalogue needs at least three tanks.
  ASSERT_GE(tanks.size(), 3u);
  record.selectedTank = 0;
  Visit();
  HangarTankStand* stand = FindInScene<HangarTankStand>();
  ASSERT_NE(stand, nullptr);
  ASSERT_TRUE(stand->tank);
  EXPECT_EQ(stand->tank->name, tanks[0].name);

  record.selectedTank = 2;
  // Raised by hand, as the test writes the record directly and does not go through the roster.
  ScrollTanks::OnTankChanged();
  game.RunSeconds(1.5);
  ASSERT_TRUE(stand->tank);
  EXPECT_EQ(stand->shownTank, 2);
  EXPECT_EQ(stand->tank->name, tanks[2].name);
  // The stand swaps its tank in place; a second stand must not be left in the scene.
  EXPECT_EQ(game.Count<HangarTankStand>(), 1);
  // It rests on the floor: still, upright, not fallen through.
  auto* hull = stand->tank->GetComponent<Rigidbody2D>();
  ASSERT_NE(hull, nullptr);
  EXPECT_LT(std::fabs(hull->velocity().y), 0.05f);
  EXPECT_LT(std::fabs(stand->tank->transform()->eulerAngles().z), 3.0f);
  // The lower bound catches a tank that fell through the floor, the upper one a tank left hanging
  // above it.
  EXPECT_GT(stand->tank->transform()->position().y, 0.5f);
  EXPECT_LT(stand->tank->transform()->position().y, 2.5f);
}

}  // namespace
