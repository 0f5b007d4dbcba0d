// The level-up window on the real menu scenes: one level and several at once with the carried
// experience, the full-bar rule, the last level, the presents (the box, the tank, a level with
// no tank), every grant saved before its show, leaving mid-show, the header locked and its box
// counter, and the rate-us screen shown once and closed on its own.
#include "menus/level_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menus/header_ui.h"
#include "menus/menu_test_support.h"
#include "menus/scroll_tanks.h"
#include "platform/core/game_object.h"
#include "platform/device/application.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/store_page.h"
#include "state/catalogues.h"
#include "state/daily_rewards_events.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/player_level_database.h"
#include "state/record_assets.h"
#include "support/test_game.h"

namespace {

/// What the player record held at one save.
struct Saved {
  int level;
  float experience, experienceAdd;
  int smallBoxes;
  std::vector<bool> opened;
  bool operator==(const Saved&) const = default;
};

Saved Snapshot(const Game_Database& g) {
  Saved s{g.playerLevel, g.experience, g.experienceAdd, g.smallLootBoxCount, {}};
  for (const TankItem& t : g.tankItems) s.opened.push_back(t.isOpened);
  return s;
}

class LevelUpWindow : public ::testing::Test {
 protected:
  TestGame game;
  LevelUp* levelUp = nullptr;
  HeaderUI* header = nullptr;
  PlayerLevel_Database authoredLevels;
  std::vector<Saved> saves;
  int tankChanges = 0;

  void SetUp() override {
    RecordAssets::ResetToAuthored();
    authoredLevels = Catalogues::Shared().PlayerLevel_DB;
    PlayerPrefs::DeleteKey(StorePage::RATE_US_KEY);
    for (TankItem& t : Game().tankItems) t.isOpened = false;
    Game().tankItems[0].isOpened = true;
    GameDataManager::OnSaveData.Add(this, [this] { saves.push_back(Snapshot(Game())); });
    ScrollTanks::OnTankChanged.Add(this, [this] { ++tankChanges; });
  }
  void TearDown() override {
    GameDataManager::OnSaveData.Remove(this);
    ScrollTanks::OnTankChanged.Remove(this);
    Catalogues::Shared().PlayerLevel_DB = authoredLevels;
    PlayerPrefs::DeleteKey(StorePage::RATE_US_KEY);
    RecordAssets::ResetToAuthored();
  }
  Game_Database& Game() { return RecordAssets::Game(); }

  /// The experience that completes each level, from level 1.
  static void SetLevels(const std::vector<int>& thresholds) {
    PlayerLevel_Database& db = Catalogues::Shared().PlayerLevel_DB;
    db.playerLevelsItem.clear();
    for (size_t i = 0; i < thresholds.size(); ++i)
      db.playerLevelsItem.push_back({static_cast<int>(i) + 1, thresholds[i]});
  }
  void SetPlayer(int level, float experience, float experienceAdd) {
    Game().playerLevel = level;
    Game().experience = experience;
    Game().experienceAdd = experienceAdd;
    Game().smallLootBoxCount = 0;
    Game().mediumLootBoxCount = 0;
    Game().largeLootBoxCount = 0;
  }
  void Open(const std::string& scene = "MainMenu") {
    saves.clear();
    game.Load(scene);
    game.RunFrames(1);
    levelUp = FindInScene<LevelUp>();
    header = FindInScene<HeaderUI>();
    ASSERT_NE(levelUp, nullptr);
    ASSERT_NE(header, nullptr);
  }
  /// Runs until the window has closed; false when it is still open after the limit.
  bool RunUntilClosed(double limit = 40) {
    for (double t = 0; levelUp->IsOpen() && t < limit; t += 1.0 / 60) game.RunFrames(1);
    return !levelUp->IsOpen();
  }
  bool Shown(const Ref<GameObject>& go) const { return go && go->activeInHierarchy(); }
  bool RateUsShown() const { return Shown(levelUp->screenRateUs); }
  bool PanelShown() const { return Shown(levelUp->levelUpPanel); }
  bool HeaderLocked() const { return !header->buttonOpenSettings->interactable; }
  void PressCancel() {
    Input::Press("Cancel");
    game.RunFrames(1);
    Input::Release("Cancel");
    game.RunFrames(1);
  }
};

TEST_F(LevelUpWindow, OneLevelFillsTheBarGrantsThePresentsAndReleasesTheHeader) {
  SetLevels({100, 150, 200, 260});
  SetPlayer(1, 40, 70);
  Open();
  EXPECT_TRUE(levelUp->IsOpen());
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(GlobalManager::Instance->isLevelUpWindowOpened);
  EXPECT_TRUE(HeaderLocked());
  EXPECT_EQ(levelUp->textCurrentLevel->text, "1");
  EXPECT_EQ(levelUp->textNextLevel->text, "2");
  // The bar starts at the experience counted before the battles and waits its lead-in.
  EXPECT_FLOAT_EQ(levelUp->imageFillExp->fillAmount, 0.4f);
  EXPECT_FLOAT_EQ(levelUp->fillAmount, 1.1f);
  game.RunSeconds(0.9);
  EXPECT_FLOAT_EQ(levelUp->imageFillExp->fillAmount, 0.4f);
  // Cancel does not cut the window short.
  PressCancel();
  EXPECT_TRUE(levelUp->IsOpen());
  // 1 s of lead-in, then 41 waits of 0.0325 s (1.33 s) before the level completes.
  game.RunSeconds(1.2);
  EXPECT_EQ(Game().playerLevel, 1);
  game.RunSeconds(0.4);
  EXPECT_EQ(Game().playerLevel, 2);

  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(Game().playerLevel, 2);
  EXPECT_FLOAT_EQ(Game().experience, 10);
  EXPECT_FLOAT_EQ(Game().experienceAdd, 0);
  EXPECT_EQ(Game().smallLootBoxCount, 1);
  EXPECT_TRUE(Game().tankItems[1].isOpened);
  EXPECT_FALSE(Game().tankItems[2].isOpened);
  EXPECT_EQ(tankChanges, 1);
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(GlobalManager::Instance->isLevelUpWindowOpened);
  EXPECT_FALSE(HeaderLocked());
  EXPECT_EQ(header->textPlayerLevel->text, "2");
  EXPECT_EQ(header->textLootBoxes->text, "1");
  EXPECT_EQ(HeaderUI::lootBoxesCountingIn, 0);
}

TEST_F(LevelUpWindow, SeveralLevelsAtOnceCarryTheRestAndSaveEachGrant) {
  // Level 1 asks 100, level 2 asks 150: 40 + 250 makes level 2 with 190 over, then level 3
  // with 40 over, which 200 does not complete.
  SetLevels({100, 150, 200, 260});
  SetPlayer(1, 40, 250);
  Open();
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(Game().playerLevel, 3);
  EXPECT_FLOAT_EQ(Game().experience, 40);
  EXPECT_FLOAT_EQ(Game().experienceAdd, 0);
  EXPECT_EQ(Game().smallLootBoxCount, 2);
  EXPECT_TRUE(Game().tankItems[1].isOpened);
  EXPECT_TRUE(Game().tankItems[2].isOpened);
  EXPECT_EQ(tankChanges, 2);
  EXPECT_FLOAT_EQ(levelUp->imageFillExp->fillAmount, 0.2f);

  std::vector<bool> opened(Game().tankItems.size(), false);
  opened[0] = opened[1] = true;
  const Saved level2{2, 40, 150, 1, opened};
  opened[2] = true;
  const Saved level3{3, 40, 0, 2, opened};
  // One save per level, then the fold at the end.
  ASSERT_EQ(saves.size(), 3u);
  EXPECT_EQ(saves[0], level2);
  EXPECT_EQ(saves[1], level3);
  EXPECT_EQ(saves[2], level3);
}

TEST_F(LevelUpWindow, OnlyAFullBarCompletesALevel) {
  SetLevels({100, 150, 200});
  struct Case {
    float experienceAdd;
    int level;
    float experience;
    int boxes;
  };
  const Case cases[] = {
      {100 + 147, 2, 147, 1},  // 98 % of level 2: it stays, nothing goes below zero
      {100 + 149, 2, 149, 1},
      {100 + 150, 3, 0, 2},  // exactly full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.experienceAdd);
    SetPlayer(1, 0, c.experienceAdd);
    Open();
    ASSERT_TRUE(RunUntilClosed());
    EXPECT_EQ(Game().playerLevel, c.level);
    EXPECT_FLOAT_EQ(Game().experience, c.experience);
    EXPECT_FLOAT_EQ(Game().experienceAdd, 0);
    EXPECT_EQ(Game().smallLootBoxCount, c.boxes);
  }
}

TEST_F(LevelUpWindow, TheLastLevelGivesNoLevelUp) {
  SetLevels({100, 150, 200});
  // At the last level the window stays shut and the experience keeps collecting.
  SetPlayer(3, 10, 100000);
  Open();
  EXPECT_FALSE(levelUp->IsOpen());
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(HeaderLocked());
  game.RunSeconds(3);
  EXPECT_EQ(Game().playerLevel, 3);
  EXPECT_FLOAT_EQ(Game().experienceAdd, 100000);
  EXPECT_TRUE(saves.empty());

  // Reaching it during the window stops there and folds the rest.
  SetPlayer(2, 0, 150 + 5000);
  Open();
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(Game().playerLevel, 3);
  EXPECT_FLOAT_EQ(Game().experience, 5000);
  EXPECT_FLOAT_EQ(Game().experienceAdd, 0);
  EXPECT_EQ(Game().smallLootBoxCount, 1);
}

TEST_F(LevelUpWindow, ThePresentsAreABoxAndTheLevelsTankWhenItIsClosed) {
  const int tanks = static_cast<int>(Game().tankItems.size());
  ASSERT_EQ(tanks, static_cast<int>(Catalogues::Shared().Tank_DB.tankDataItems.size()));
  SetLevels(std::vector<int>(static_cast<size_t>(tanks) + 2, 0));
  for (size_t i = 0; i < Catalogues::Shared().PlayerLevel_DB.playerLevelsItem.size(); ++i)
    Catalogues::Shared().PlayerLevel_DB.playerLevelsItem[i].ExpToNextLevel =
        100 + 10 * static_cast<int>(i);
  struct Case {
    const char* what;
    int fromLevel;
    bool alreadyOpened;
    bool tankShown;
  };
  const Case cases[] = {
      {"a closed tank opens", 1, false, true},
      {"an opened tank is not shown again", 1, true, false},
      {"the level's tank lies past the tank list", tanks, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int tank = c.fromLevel;  // the tank of level fromLevel + 1
    if (tank < tanks) Game().tankItems[static_cast<size_t>(tank)].isOpened = c.alreadyOpened;
    float threshold = static_cast<float>(100 + 10 * (c.fromLevel - 1));
    SetPlayer(c.fromLevel, 0, threshold);
    tankChanges = 0;
    LogCapture log;
    Open();
    bool modelSeen = false;
    for (double t = 0; levelUp->IsOpen() && t < 40; t += 1.0 / 60) {
      game.RunFrames(1);
      modelSeen = modelSeen || (levelUp->newTank && Shown(levelUp->newTankParent));
    }
    ASSERT_FALSE(levelUp->IsOpen());
    EXPECT_EQ(Game().playerLevel, c.fromLevel + 1);
    EXPECT_EQ(Game().smallLootBoxCount, 1);
    EXPECT_EQ(modelSeen, c.tankShown);
    EXPECT_EQ(tankChanges, c.tankShown ? 1 : 0);
    if (tank < tanks) {
      EXPECT_TRUE(Game().tankItems[static_cast<size_t>(tank)].isOpened);
    }
    EXPECT_EQ(log.Contains("has no tank to open"), tank >= tanks);
    EXPECT_FALSE(levelUp->newTank);
  }
}

TEST_F(LevelUpWindow, EveryGrantIsSavedBeforeItsShow) {
  SetLevels({100, 150, 200});
  SetPlayer(1, 0, 100 + 30);
  Open();
  // Run to the first frame of the presents show.
  for (double t = 0; Shown(levelUp->LevelUpWindow) && t < 10; t += 1.0 / 60) game.RunFrames(1);
  ASSERT_FALSE(Shown(levelUp->LevelUpWindow));
  ASSERT_TRUE(levelUp->IsOpen());
  const Saved granted = Snapshot(Game());
  EXPECT_EQ(granted.level, 2);
  EXPECT_EQ(granted.smallBoxes, 1);
  EXPECT_TRUE(granted.opened[1]);
  EXPECT_FLOAT_EQ(granted.experience + granted.experienceAdd, 30);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0], granted);
  // The header counts the box in when it lands.
  EXPECT_EQ(header->textLootBoxes->text, "0");
  EXPECT_EQ(header->textPlayerLevel->text, "2");
  for (double t = 0; header->textLootBoxes->text == "0" && t < 5; t += 1.0 / 60) game.RunFrames(1);
  EXPECT_EQ(header->textLootBoxes->text, "1");
  EXPECT_TRUE(levelUp->IsOpen());
  // The show only displays: nothing more is saved until the rest is folded in.
  EXPECT_EQ(saves.size(), 1u);

  // Leaving during a show keeps what was granted and clears the window's marks.
  SetPlayer(1, 0, 100 + 30);
  Game().tankItems[1].isOpened = false;
  Open();
  for (double t = 0; Shown(levelUp->LevelUpWindow) && t < 10; t += 1.0 / 60) game.RunFrames(1);
  ASSERT_TRUE(levelUp->IsOpen());
  game.Load("Hangar");
  game.RunFrames(2);
  EXPECT_FALSE(GlobalManager::Instance->isLevelUpWindowOpened);
  EXPECT_EQ(HeaderUI::lootBoxesCountingIn, 0);
  EXPECT_EQ(Game().playerLevel, 2);
  EXPECT_EQ(Game().smallLootBoxCount, 1);
  EXPECT_TRUE(Game().tankItems[1].isOpened);
}

TEST_F(LevelUpWindow, TheRateUsScreenOutlivesTheWindowAndClosesOnItsOwn) {
  SetLevels({100, 150, 200, 260});
  int calendarChecks = 0;
  DailyRewardsEvents::OnTimeFromServerLoaded.Add(this, [&calendarChecks] { ++calendarChecks; });

  SetPlayer(1, 0, 120);
  Open();
  // The network time is in, so the calendar may open as soon as no window covers the screen.
  GlobalManager::Instance->dateTimeLoaded = true;
  int checksAtOpen = calendarChecks;
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(RateUsShown());
  EXPECT_FALSE(HeaderLocked());
  // The daily calendar waits for the rate-us screen.
  EXPECT_EQ(calendarChecks, checksAtOpen);
  GameObject* close = FindIn(levelUp->screenRateUs.get(), "Rate Us Close");
  ASSERT_NE(close, nullptr);
  Tap(game, dynamic_cast<RectTransform*>(close->transform()));
  EXPECT_FALSE(RateUsShown());
  EXPECT_EQ(calendarChecks, checksAtOpen + 1);

  // Cancel closes it as well.
  SetPlayer(2, 0, 160);
  Open();
  ASSERT_TRUE(RunUntilClosed());
  ASSERT_TRUE(RateUsShown());
  PressCancel();
  EXPECT_FALSE(RateUsShown());
  EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");

  // Rating sends the player to the store page once, and the question is never asked again.
  std::vector<std::vector<std::string>> started;
  Application::SetSpawner([&started](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  SetPlayer(3, 0, 210);
  Open();
  ASSERT_TRUE(RunUntilClosed());
  ASSERT_TRUE(RateUsShown());
  GameObject* rate = FindIn(levelUp->screenRateUs.get(), "Rate Us Rate");
  ASSERT_NE(rate, nullptr);
  Tap(game, dynamic_cast<RectTransform*>(rate->transform()));
  Application::SetSpawner({});
  EXPECT_FALSE(RateUsShown());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], Application::OpenUrlCommand(StorePage::URL));
  EXPECT_EQ(PlayerPrefs::GetInt(StorePage::RATE_US_KEY), 1);

  SetLevels({100, 150, 200, 260, 330});
  SetPlayer(4, 0, 270);
  Open("Hangar");
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(Game().playerLevel, 5);
  EXPECT_FALSE(RateUsShown());
  DailyRewardsEvents::OnTimeFromServerLoaded.Remove(this);
  GlobalManager::Instance->dateTimeLoaded = false;
}

}  // namespace
