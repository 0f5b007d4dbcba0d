// The header bar on the real menu scenes: numbers and their rounding, the level bar, loot boxes
// taken largest first and saved at once, one loot-box window at a time, no box lost without a
// window, the hint, the buttons locked by full-screen windows, the windows it opens, the store
// page, and the layout of the strip.
#include "menus/header_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menus/loot_boxes.h"
#include "menus/menu_test_support.h"
#include "menus/menu_window.h"
#include "menus/upgrade_tanks.h"
#include "platform/core/game_object.h"
#include "platform/device/application.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/player_level_database.h"
#include "state/record_assets.h"
#include "support/test_game.h"

namespace {

/// Stands in for the loot-box window (the scene's own is switched off while it lives): opens on
/// the header's event and, like the real one, locks the header while open and unlocks it when
/// it closes. It notes what the save on disk held (the total of boxes) when it opened.
class LootBoxWindowStub {
 public:
  // Has to be built after the scene is open, since it looks there for the real window. With that
  // one disabled, the stub answers the header alone. The save handler notes the box total at each
  // save, and the opening handler notes how many saves came before it, which together prove the
  // order of save and open.
  LootBoxWindowStub() {
    if (LootBoxes* real = FindInScene<LootBoxes>()) real->SetEnabled(false);
    LootBoxes::OnOpenLootBoxesWindow.Add(this, [this](int size) {
      opened.push_back(size);
      savesBeforeOpening.push_back(saves);
      HeaderUI::OnHeaderButtonsDesactive();
    });
    GameDataManager::OnSaveData.Add(this, [this] {
      const Game_Database& g = RecordAssets::Game();
      ++saves;
      savedTotals.push_back(g.smallLootBoxCount + g.mediumLootBoxCount + g.largeLootBoxCount);
    });
  }
  // Both handlers capture this object and are keyed by its address, so they have to go before it
  // does. The real window is not switched on again.
  ~LootBoxWindowStub() {
    LootBoxes::OnOpenLootBoxesWindow.Remove(this);
    GameDataManager::OnSaveData.Remove(this);
  }
  // The handlers are registered for this object's address, so a copy would hear no events.
  LootBoxWindowStub(const LootBoxWindowStub&) = delete;
  LootBoxWindowStub& operator=(const LootBoxWindowStub&) = delete;
  // Only unlocks the header; the notes are kept. Tests call it between two boxes, because the
  // header opens no further one while it believes a window is open.
  void Close() { HeaderUI::OnHeaderButtonsActive(); }

  std::vector<int> opened;
  // One entry per opening: the number of saves seen up to then.
  std::vector<int> savesBeforeOpening;
  // One entry per save: the boxes of all sizes in the record at that moment.
  std::vector<int> savedTotals;
  int saves = 0;
};

/// A window that writes down what it was asked, and shows and hides as the default one does.
class RecordingWindow : public MenuWindow {
 public:
  // An empty page is written down as "open " with the space still there, and the tests expect
  // exactly that. The call is then passed on, so IsOpen() answers as for a real window.
  void Open(const std::string& page) override {
    calls.push_back("open " + page);
    MenuWindow::Open(page);
  }
  void Close() override {
    calls.push_back("close");
    MenuWindow::Close();
  }
  std::vector<std::string> calls;
};

int Total(const Game_Database& g) {
  return g.smallLootBoxCount + g.mediumLootBoxCount + g.largeLootBoxCount;
}

// The record is put back to its authored values before and after each test. Tests fill it through
// Game() and SetBoxes(), then call Open(), and only then build a LootBoxWindowStub or replace the
// header's windows, since those steps need the scene.
class Header : public ::testing::Test {
 protected:
  TestGame game;
  // Null until Open(), and found anew by each call, as another scene has its own header.
  HeaderUI* header = nullptr;

  void SetUp() override { RecordAssets::ResetToAuthored(); }
  void TearDown() override { RecordAssets::ResetToAuthored(); }
  Game_Database& Game() { return RecordAssets::Game(); }

  /// Builds a menu scene and waits until it takes touches.
  void Open(const std::string& scene = "Hangar") {
    game.Load(scene);
    game.RunSeconds(1.5);
    header = FindInScene<HeaderUI>();
    ASSERT_NE(header, nullptr);
  }
  void TapOn(const Component* c) {
    ASSERT_NE(c, nullptr);
    Tap(game, RectOf(c));
  }
  void SetBoxes(int small, int medium, int large) {
    Game().smallLootBoxCount = small;
    Game().mediumLootBoxCount = medium;
    Game().largeLootBoxCount = large;
  }
  bool HintShown() const {
    // Asks for active in the hierarchy, so a hint under a hidden parent does not count as shown.
    return header->openLootBoxTrain && header->openLootBoxTrain->activeInHierarchy();
  }
  /// A recording window on an object of its own, hidden, in the scene.
  RecordingWindow* NewWindow(const char* name) {
    // Nothing uses the window until a test assigns it to one of the header's fields. It is hidden
    // after the component is added, so it starts out closed.
    GameObject* go = GameObject::Create(name);
    auto* w = go->AddComponent<RecordingWindow>();
    go->SetActive(false);
    return w;
  }
};

TEST(HeaderBalanceText, RoundsToTheNearestWholeNumberWithHalvesToEven) {
  struct Case {
    float value;
    const char* shown;
  };
  // Halves go to the even neighbour: 12.5 falls to 12 but 13.5 rises to 14, and 99999.5 rises to
  // 100000 because 99999 is odd. Just off the half, 12.49 and 12.51 go to the nearer side. Each
  // half here is exact in a float, so these are true ties.
  const Case cases[] = {{12.5f, "12"}, {13.5f, "14"},       {2.5f, "2"},
                        {3.5f, "4"},   {12.49f, "12"},      {12.51f, "13"},
                        {0, "0"},      {0.5f, "0"},         {1234567, "1234567"},
                        {-2.5f, "-2"}, {99999.5f, "100000"}};
  for (const Case& c : cases) EXPECT_EQ(HeaderUI::BalanceText(c.value), c.shown) << c.value;
}

TEST(HeaderLevelProgress, IsTheShareOfTheLevelsExperienceAndFullAtTheLastLevel) {
  PlayerLevel_Database levels;
  // A small table made for the test, each row a level and the experience needed to leave it, so
  // the shares do not depend on the game's own catalogue.
  levels.playerLevelsItem = {{1, 100}, {2, 160}, {3, 220}};
  struct Case {
    int level;
    float experience, experienceAdd, share;
  };
  // Both kinds of experience are added before dividing: (60 + 20) / 100 gives 0.8, and 40 / 160
  // gives 0.25. The share is held between 0 and 1, so 200 / 160 gives 1 and -10 gives 0. The last
  // level and levels past the table are full whatever the experience; level 0, below the table, is
  // empty.
  const Case cases[] = {
      {1, 0, 0, 0},   {1, 50, 0, 0.5f}, {1, 60, 20, 0.8f}, {2, 40, 0, 0.25f},
      {2, 200, 0, 1}, {2, 0, 400, 1},   {3, 0, 0, 1},      {3, 500, 0, 1},
      {7, 0, 0, 1},   {0, 50, 0, 0},    {1, -10, 0, 0},
  };
  for (const Case& c : cases) {
    Game_Database game;
    game.playerLevel = c.level;
    game.experience = c.experience;
    game.experienceAdd = c.experienceAdd;
    EXPECT_FLOAT_EQ(HeaderUI::LevelProgress(game, levels), c.share)
        << "level " << c.level << " experience " << c.experience << " + " << c.experienceAdd;
  }
}

TEST_F(Header, ShowsTheRecordAndRedrawsOnItsEvents) {
  Game().playerLevel = 2;
  Game().experience = 40;
  Game().coins = 12.5f;
  Game().diamonds = 13.5f;
  SetBoxes(1, 0, 2);
  Open();
  EXPECT_EQ(header->textPlayerLevel->text, "2");
  // The list starts at index 0 for level 1, so level 2 is levels[1].
  const auto& levels = Catalogues::Shared().PlayerLevel_DB.playerLevelsItem;
  EXPECT_FLOAT_EQ(header->imagePlayerLevelProgress->fillAmount,
                  40.0f / static_cast<float>(levels[1].ExpToNextLevel));
  EXPECT_EQ(header->textCoins->text, "12");
  EXPECT_EQ(header->textDiamonds->text, "14");
  EXPECT_EQ(header->textLootBoxes->text, "3");

  Game().coins = 250;
  Game().playerLevel = 3;
  Game().experience = 0;
  HeaderUI::OnChangeValueHeaderUI();
  EXPECT_EQ(header->textCoins->text, "250");
  EXPECT_EQ(header->textPlayerLevel->text, "3");
  EXPECT_FLOAT_EQ(header->imagePlayerLevelProgress->fillAmount, 0);
  Game().mediumLootBoxCount = 4;
  // Writing to the record does not redraw anything; the label still shows 1 + 0 + 2 until the
  // event comes, and then 1 + 4 + 2.
  EXPECT_EQ(header->textLootBoxes->text, "3");
  HeaderUI::OnChangeLootBoxHeaderUI();
  EXPECT_EQ(header->textLootBoxes->text, "7");
}

TEST_F(Header, NumbersFitTheirBoxesAndAWideOneIsDrawnSmaller) {
  Game().coins = 7;
  Open();
  Text* coins = header->textCoins.get();
  // The box is as wide as the number needs, so it grows and shrinks with the text.
  float narrow = coins->rectTransform()->sizeDelta.x;
  EXPECT_FLOAT_EQ(narrow, coins->preferredWidth());
  int fullSize = coins->fontSize;

  Game().coins = 123456789;
  HeaderUI::OnChangeValueHeaderUI();
  float wide = coins->rectTransform()->sizeDelta.x;
  EXPECT_GT(wide, narrow);
  // Nine digits would not fit at full size, so the header lowers the font size as well as widening
  // the box.
  EXPECT_LT(coins->fontSize, fullSize);
  // Never past the "+" beside it.
  Rect number = coins->rectTransform()->worldRect();
  Rect plus = RectOf(header->buttonOpenShopCoins.get())->worldRect();
  // The right edge of the number against the left edge of the button.
  EXPECT_LE(number.x + number.width, plus.x);

  // One digit again, to show that the shrinking is undone by a short number and does not build up
  // from redraw to redraw. The width matches the earlier one because 7 and 8 are equally wide in
  // this font.
  Game().coins = 8;
  HeaderUI::OnChangeValueHeaderUI();
  EXPECT_EQ(coins->fontSize, fullSize);
  EXPECT_FLOAT_EQ(coins->rectTransform()->sizeDelta.x, narrow);
}

TEST_F(Header, BoxesOpenLargestFirstEachSavedAtOnceThenNothing) {
  SetBoxes(2, 0, 1);
  Open();
  LootBoxWindowStub window;
  // Four presses for three boxes; the last finds none and must open nothing.
  for (int press = 0; press < 4; ++press) {
    TapOn(header->buttonOpenLootBox.get());
    window.Close();
  }
  // Sizes are 0 for small, 1 for medium and 2 for large, so one large and two small boxes come out
  // as 2, 0, 0.
  EXPECT_EQ(window.opened, (std::vector<int>{2, 0, 0}));
  EXPECT_EQ(Total(Game()), 0);
  EXPECT_EQ(header->textLootBoxes->text, "0");
  // Each box was on disk as taken before its window opened.
  EXPECT_EQ(window.savedTotals, (std::vector<int>{2, 1, 0}));
  // One, two and three saves before the successive openings: each box is saved exactly once, and
  // before its window opens.
  EXPECT_EQ(window.savesBeforeOpening, (std::vector<int>{1, 2, 3}));

  // Covers the medium size, which the first round had none of.
  SetBoxes(0, 1, 0);
  header->OpenLootBox();
  EXPECT_EQ(window.opened.back(), 1);
}

TEST_F(Header, ASecondBoxWaitsUntilTheOpenWindowCloses) {
  SetBoxes(3, 0, 0);
  Open();
  LootBoxWindowStub window;
  header->OpenLootBox();
  EXPECT_TRUE(header->lootBoxWindowOpen());
  // The gift-box advert calls the header directly, past the locked button.
  header->OpenLootBox();
  header->OpenLootBox();
  EXPECT_EQ(window.opened.size(), 1u);
  // Three calls took one box, from 3 to 2: a refused call must leave the count alone.
  EXPECT_EQ(Game().smallLootBoxCount, 2);

  window.Close();
  EXPECT_FALSE(header->lootBoxWindowOpen());
  header->OpenLootBox();
  EXPECT_EQ(window.opened.size(), 2u);
  EXPECT_EQ(Game().smallLootBoxCount, 1);
}

TEST_F(Header, WithoutALootBoxWindowTheBoxIsKept) {
  SetBoxes(1, 1, 1);
  Open();
  ASSERT_NE(FindInScene<LootBoxes>(), nullptr);
  FindInScene<LootBoxes>()->SetEnabled(false);
  int saves = 0;
  // The counter's own address serves as the key, as it does for the removal before the checks.
  GameDataManager::OnSaveData.Add(&saves, [&saves] { ++saves; });
  TapOn(header->buttonOpenLootBox.get());
  GameDataManager::OnSaveData.Remove(&saves);
  EXPECT_EQ(Total(Game()), 3);
  // A press that opened no box must not count as training, or the hint would vanish before the
  // player has seen a box open.
  EXPECT_FALSE(Game().lootBoxTrained);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(header->textLootBoxes->text, "3");
  EXPECT_TRUE(HintShown());
  ASSERT_TRUE(header->lootBoxesStandIn);
  EXPECT_TRUE(header->lootBoxesStandIn->IsOpen());
  EXPECT_FALSE(header->lootBoxWindowOpen());
}

TEST_F(Header, TheHintGoesAfterTheFirstBoxOpenedHereAndNeverReturns) {
  SetBoxes(0, 0, 0);
  Game().lootBoxTrained = false;
  Open();
  // An untrained player without boxes gets no hint, as there is nothing to open.
  EXPECT_FALSE(HintShown());
  Game().smallLootBoxCount = 1;
  HeaderUI::OnChangeLootBoxHeaderUI();
  EXPECT_TRUE(HintShown());

  LootBoxWindowStub window;
  header->OpenLootBox();
  window.Close();
  // The flag is kept in the record and not in the header, which is how the hint stays away in the
  // next scene with its new header.
  EXPECT_TRUE(Game().lootBoxTrained);
  EXPECT_FALSE(HintShown());
  // Boxes are there again, so only the flag can be holding the hint back.
  SetBoxes(2, 1, 1);
  HeaderUI::OnChangeLootBoxHeaderUI();
  EXPECT_FALSE(HintShown());

  // Nor in the next menu scene.
  Open("MainMenu");
  EXPECT_FALSE(HintShown());
}

TEST_F(Header, AFullScreenWindowLocksAllButTheLeaderboard) {
  SetBoxes(1, 0, 0);
  Open();
  // These replace the scene's own windows, so each call the header makes is written down.
  auto* rating = NewWindow("Rating");
  auto* settings = NewWindow("Settings Window");
  header->ratingScreen = rating;
  header->settingsUI = settings;

  // The event alone does the locking; no window has to be open for it.
  HeaderUI::OnHeaderButtonsDesactive();
  for (Button* b : {header->buttonOpenSettings.get(), header->buttonOpenShopCoins.get(),
                    header->buttonOpenShopLootBoxes.get(), header->buttonOpenLootBox.get()}) {
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->interactable) << b->gameObject()->name;
  }
  EXPECT_TRUE(header->buttonLeaderboard->interactable);
  TapOn(header->buttonOpenSettings.get());
  TapOn(header->buttonOpenLootBox.get());
  // Checks the effect and not just the flag: a tap on a locked button must reach neither the
  // window nor the box count.
  EXPECT_TRUE(settings->calls.empty());
  EXPECT_EQ(Total(Game()), 1);
  TapOn(header->buttonLeaderboard.get());
  EXPECT_TRUE(rating->IsOpen());

  // Unlocking has to bring back all four buttons, not just the one whose window was closed.
  HeaderUI::OnHeaderButtonsActive();
  for (Button* b : {header->buttonOpenSettings.get(), header->buttonOpenShopCoins.get(),
                    header->buttonOpenShopLootBoxes.get(), header->buttonOpenLootBox.get()})
    EXPECT_TRUE(b->interactable) << b->gameObject()->name;
}

TEST_F(Header, ButtonsOpenTheirWindowAndCloseTheOthers) {
  Open();
  auto* settings = NewWindow("Settings Window");
  auto* shop = NewWindow("Shop Window");
  auto* rating = NewWindow("Rating");
  header->settingsUI = settings;
  header->shop = shop;
  header->ratingScreen = rating;
  struct Case {
    const char* name;
    Button* button;
    std::vector<std::string> settings, shop, rating;
  };
  // The lists are the exact calls each window should get from one tap. The leaderboard button
  // closes both other windows, while the settings and shop buttons send nothing to the rating
  // window. The two shop buttons differ only in the page they ask for.
  const Case cases[] = {
      {"settings", header->buttonOpenSettings.get(), {"open "}, {"close"}, {}},
      {"shop coins", header->buttonOpenShopCoins.get(), {"close"}, {"open Coins"}, {}},
      {"shop boxes", header->buttonOpenShopLootBoxes.get(), {"close"}, {"open Loot Boxes"}, {}},
      {"leaderboard", header->buttonLeaderboard.get(), {"close"}, {"close"}, {"open "}},
  };
  for (const Case& c : cases) {
    for (RecordingWindow* w : {settings, shop, rating}) {
      // Each row starts with empty lists and hidden windows, so calls from the row before are not
      // counted again.
      w->calls.clear();
      w->gameObject()->SetActive(false);
    }
    TapOn(c.button);
    EXPECT_EQ(settings->calls, c.settings) << c.name;
    EXPECT_EQ(shop->calls, c.shop) << c.name;
    EXPECT_EQ(rating->calls, c.rating) << c.name;
  }
}

TEST_F(Header, OneWindowStandingForSeveralStaysOpen) {
  Open();
  header->ratingScreen = header->lootBoxesStandIn;
  header->shop = header->ratingScreen;
  MenuWindow* shared = header->shop.get();
  ASSERT_NE(shared, nullptr);
  ASSERT_EQ(header->ratingScreen.get(), shared);
  for (Button* b : {header->buttonOpenShopCoins.get(), header->buttonOpenShopLootBoxes.get(),
                    header->buttonLeaderboard.get()}) {
    // Closed first, so that an open window afterwards is the work of this tap.
    shared->Close();
    TapOn(b);
    EXPECT_TRUE(shared->IsOpen()) << b->gameObject()->name;
  }
  // Its Close button hides it and the screen below takes touches again.
  Transform* close = shared->transform()->Find("Window/Coming Soon Close");
  ASSERT_NE(close, nullptr);
  TapOn(close->GetComponent<Button>());
  EXPECT_FALSE(shared->IsOpen());
}

TEST_F(Header, DisabledItListensToNothingAndEnabledAgainOpensOnce) {
  Open();
  auto* settings = NewWindow("Settings Window");
  header->settingsUI = settings;
  GameObject* strip = header->gameObject();
  // Switching the strip off has to take the header off its events, or the next line would still
  // redraw it.
  strip->SetActive(false);
  Game().coins = 999;
  HeaderUI::OnChangeValueHeaderUI();
  EXPECT_NE(header->textCoins->text, "999");

  strip->SetActive(true);
  header->buttonOpenSettings->Press();
  // Exactly one call: had enabling again added a second listener to the button, there would be
  // two.
  EXPECT_EQ(settings->calls, std::vector<std::string>{"open "});
  // The change made while the strip was off becomes visible at the latest with this event.
  HeaderUI::OnChangeValueHeaderUI();
  EXPECT_EQ(header->textCoins->text, "999");
}

TEST_F(Header, ACoinChangeElsewhereRedrawsIt) {
  Game().coins = 1000;
  Game().selectedTank = 0;
  // The first tank is made owned and not yet upgraded, so its power upgrade can be bought with the
  // 1000 coins.
  Game().tankItems[0].isPurchased = true;
  Game().tankItems[0].unlockPower = 0;
  Open();
  EXPECT_EQ(header->textCoins->text, "1000");
  auto* upgrades = FindInScene<UpgradeTanks>();
  ASSERT_NE(upgrades, nullptr);
  TapOn(upgrades->buttonPowerUpgrade.get());
  // Makes sure the purchase went through; without it the coins would not have changed and the
  // checks below would say nothing.
  ASSERT_EQ(Game().tankItems[0].unlockPower, 1);
  // The test raises no header event itself, so the new number has to come from the upgrade
  // screen's own notice.
  EXPECT_EQ(header->textCoins->text, HeaderUI::BalanceText(Game().coins));
  EXPECT_NE(header->textCoins->text, "1000");
}

TEST_F(Header, RateUsOpensTheStorePageAndRemembersIt) {
  // A value left from an earlier run would satisfy the check below, so the key goes first.
  PlayerPrefs::DeleteKey(StorePage::RATE_US_KEY);
  std::vector<std::vector<std::string>> started;
  // Takes the place of the real process start, so no browser opens; it keeps the arguments and
  // reports success.
  Application::SetSpawner([&started](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  Open();
  header->RateUs();
  // Put back before the checks, since the lambda refers to a local list and a failed ASSERT would
  // leave the test early.
  Application::SetSpawner({});
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], Application::OpenUrlCommand(StorePage::URL));
  EXPECT_EQ(PlayerPrefs::GetInt(StorePage::RATE_US_KEY), 1);
  PlayerPrefs::DeleteKey(StorePage::RATE_US_KEY);
}

/// The strip's parts on the reference canvas, y down from the top.
struct Box {
  std::string name;
  float left, top, right, bottom;
};

// worldRect counts y upwards from the bottom, so edges are turned over with the canvas height of
// 1080. A part at y 980 and 80 high gets top 1080 - 1060 = 20 and bottom 1080 - 980 = 100.
std::vector<Box> Parts(HeaderUI* header) {
  std::vector<Box> boxes;
  Transform* strip = header->transform();
  for (int i = 0; i < strip->childCount(); ++i) {
    auto* rt = dynamic_cast<RectTransform*>(strip->GetChild(i));
    if (!rt) continue;
    Rect r = rt->worldRect();
    boxes.push_back(
        {rt->gameObject()->name, r.x, 1080 - (r.y + r.height), r.x + r.width, 1080 - r.y});
  }
  return boxes;
}

TEST_F(Header, TheStripLeavesTheBackButtonItsCornerAndNothingOverlaps) {
  // A box in hand makes the untrained player's hint appear, so the hint is measured along with the
  // other parts.
  SetBoxes(1, 0, 0);
  for (const char* scene : {"Hangar", "MainMenu"}) {
    Open(scene);
    ASSERT_TRUE(HintShown());
    // Brings the layout up to date before any rectangle is read.
    header->gameObject()->GetComponentInParent<Canvas>()->rootCanvas()->Refresh();
    std::vector<Box> parts = Parts(header);
    // Fixes the number of parts, so that a new one added to the strip has to be considered here
    // too.
    ASSERT_EQ(parts.size(), 7u);
    for (const Box& b : parts) {
      // The first 170 units are kept for the screen's Back button, which is checked against the
      // same limit at the end; the strip itself is 120 high.
      EXPECT_GE(b.left, 170) << scene << ": " << b.name;
      EXPECT_LE(b.right, 1920) << scene << ": " << b.name;
      EXPECT_GE(b.top, 0) << scene << ": " << b.name;
      EXPECT_LE(b.bottom, 120) << scene << ": " << b.name;
    }
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t j = i + 1; j < parts.size(); ++j) {
        const Box &a = parts[i], &b = parts[j];
        // The parts stand in one row, so each pair has to be apart sideways; being one above the
        // other does not count. Edges that just touch are allowed.
        EXPECT_TRUE(a.right <= b.left || b.right <= a.left)
            << scene << ": " << a.name << " and " << b.name;
      }
    // The screen's own Back button stays in the corner left to it.
    Transform* back = header->transform()->parent()->Find("Back");
    ASSERT_NE(back, nullptr) << scene;
    Rect r = dynamic_cast<RectTransform*>(back)->worldRect();
    EXPECT_LE(r.x + r.width, 170) << scene;
  }
}

}  // namespace
