// The computer player in the menus: what it picks on the story map, and the road it takes from
// the loading scene through the menus into a battle and back.
#include "menus/menu_pilot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/hud/auto_player.h"
#include "battle/hud/ui_manager.h"
#include "content/autoplay.h"
#include "content/battle_series.h"
#include "content/menu_scenes.h"
#include "menu_test_support.h"
#include "menus/hangar_manager.h"
#include "menus/menu_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"
#include "state/tank_data.h"

namespace {

using Mode = GlobalManager::GameMode;

// Level records written as one string per location: o opened, p passed (and opened), - locked;
// an empty string is a locked location.
Levels_Database Records(const std::vector<std::string>& locations, bool arcade = false) {
  Levels_Database db;
  db.arcadeModeOpened = arcade;
  db.locations.resize(Levels_Database::LOCATION_COUNT);
  for (size_t i = 0; i < locations.size(); ++i) {
    db.locations[i].opened = !locations[i].empty();
    std::vector<StoryLevel>* list = db.LevelsOf(static_cast<int>(i));
    for (char c : locations[i]) {
      StoryLevel level;
      level.opened = c != '-';
      level.passed = c == 'p';
      list->push_back(level);
    }
  }
  return db;
}

TEST(MenuPilot, PicksTheFirstOpenedStoryLevelNotYetPassed) {
  struct Case {
    const char* name;
    std::vector<std::string> locations;
    bool arcadeOpened;
    bool arcade;
    int location, level;
  };
  const std::string allPassed(10, 'p');
  const Case cases[] = {
      {"a new player", {"o---------"}, false, false, 0, 1},
      {"on the way through Field", {"pppo------"}, false, false, 0, 4},
      {"Field done, Desert opened", {allPassed, "o---------"}, false, false, 1, 1},
      // An earlier location with a level left unwon comes before a later one.
      {"a gap in Field", {"ppop------", "po--------"}, false, false, 0, 3},
      {"the last of Mountain",
       {allPassed, allPassed, allPassed, allPassed, "pppppppppo"},
       true,
       false,
       4,
       10},
      {"the story done", {allPassed, allPassed, allPassed, allPassed, allPassed}, true, true, 0, 0},
      // Done, but the arcade is locked: the last level is played again.
      {"done, no arcade", {allPassed, "pppp------"}, false, false, 1, 4},
      {"nothing opened", {}, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuPilot::Choice choice = MenuPilot::Choose(Records(c.locations, c.arcadeOpened));
    EXPECT_EQ(choice.arcade, c.arcade);
    EXPECT_EQ(choice.location, c.location);
    EXPECT_EQ(choice.level, c.level);
  }
}

TEST(MenuPilot, BuysTheCheapestAffordableUpgradeStepFirst) {
  using Track = MenuPilot::Track;
  TankDataItem data;
  for (int price : {0, 100, 220}) data.tankPowerItems.push_back({price, 0, 0, 0});
  for (int price : {0, 80, 180}) data.tankEngineItems.push_back({price, 0, 0});
  for (int price : {0, 90, 200}) data.tankArmorItems.push_back({price, 0});
  struct Case {
    const char* name;
    int power, engine, armor;
    float coins;
    bool owned;
    Track track;
  };
  const Case cases[] = {
      {"all at the bottom", 0, 0, 0, 500, true, Track::Engine},
      {"the cheapest is too dear", 0, 0, 0, 79, true, Track::None},
      {"exactly the price", 0, 0, 0, 80, true, Track::Engine},
      {"engine a step up", 0, 1, 0, 500, true, Track::Armor},
      {"only power affordable", 0, 1, 1, 150, true, Track::Power},
      {"each a step up", 1, 1, 1, 1000, true, Track::Engine},
      {"engine at its top", 1, 2, 1, 1000, true, Track::Armor},
      {"every track at its top", 2, 2, 2, 5000, true, Track::None},
      {"a stored level past the top", 7, 2, 2, 5000, true, Track::None},
      {"not owned", 0, 0, 0, 500, false, Track::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TankItem tank;
    tank.isOpened = tank.isPurchased = c.owned;
    tank.unlockPower = c.power;
    tank.unlockEngine = c.engine;
    tank.unlockArmor = c.armor;
    EXPECT_EQ(MenuPilot::CheapestUpgrade(tank, data, c.coins), c.track);
  }
}

// With autoplay on, the game boots and plays on by itself.
class AutoplayRoad : public ::testing::Test {
 protected:
  TestGame game;
  std::vector<std::string> loaded;
  std::vector<double> at;  // seconds since the start, per scene

  void SetUp() override {
    RecordAssets::ResetToAuthored();
    EnableAutoplay(true);
    SceneManager::OnSceneLoaded.Add(this, [this](std::string name) {
      loaded.push_back(name);
      at.push_back(Time::realtimeExact);
    });
  }
  void TearDown() override {
    SceneManager::OnSceneLoaded.Remove(this);
    RecordAssets::ResetToAuthored();
  }
  double StayIn(size_t scene) const { return at[scene + 1] - at[scene]; }
};

TEST_F(AutoplayRoad, FromTheBootThroughTheMenusIntoTheFirstLevel) {
  game.Load(LOADING_SCENE);
  RunUntilScene(game, "Story Field 1", 15);
  ASSERT_EQ(loaded, (std::vector<std::string>{LOADING_SCENE, "MainMenu", "Hangar", "SceneLoader",
                                              "Story Field 1"}));
  // Each menu is looked at for the pilot's time, then left behind the leaving fade.
  EXPECT_NEAR(StayIn(1), MenuPilot::THINK_SECONDS + 0.5, 0.1);
  // The new player's 500 coins buy four steps of the starting tank, cheapest first: engine 80,
  // armour 90, power 100, engine 180; the rest stays.
  const Game_Database& game_db = RecordAssets::Game();
  const TankItem& tank = game_db.tankItems[static_cast<size_t>(game_db.selectedTank)];
  EXPECT_EQ(tank.unlockPower, 1);
  EXPECT_EQ(tank.unlockEngine, 2);
  EXPECT_EQ(tank.unlockArmor, 1);
  EXPECT_FLOAT_EQ(game_db.coins, 50);
  EXPECT_NEAR(StayIn(2), MenuPilot::THINK_SECONDS + 4 * MenuPilot::UPGRADE_SECONDS + 0.5, 0.1);
  EXPECT_EQ(GlobalManager::Instance->selectGameMode, Mode::Story);
  game.RunSeconds(3);
  EXPECT_EQ(game.Count<AutoPlayer>(), 1);
}

TEST_F(AutoplayRoad, BackInTheMainMenuTheNextLevelToWinIsPicked) {
  game.Load("Story Field 1");
  // Won the first two levels of Field (as the end panel records them), left for the menu.
  Levels_Database& levels = RecordAssets::Levels();
  ASSERT_TRUE(levels.WinLevel(0, 1, 3));
  ASSERT_TRUE(levels.WinLevel(0, 2, 1));
  game.RunSeconds(2);
  FindInScene<UIManager>()->GoToMainMenu();
  RunUntilScene(game, "Story Field 3", 8);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Story Field 1", "MainMenu", "Hangar", "SceneLoader",
                                              "Story Field 3"}));
}

TEST_F(AutoplayRoad, ABattleSeriesKeepsTheMenusToItself) {
  EnableBattleSeries(2, 3);
  game.Load("MainMenu");
  game.RunSeconds(MenuPilot::THINK_SECONDS + 0.1);
  EXPECT_EQ(game.Count<MenuPilot>(), 0);
  ASSERT_TRUE(MenuManager::Instance);
  EXPECT_FALSE(MenuManager::Instance->asyncOperation);
  game.RunSeconds(BattleSeries::IDLE_DELAY - MenuPilot::THINK_SECONDS + 0.1);
  EXPECT_EQ(loaded.size(), 2u);  // the menu, then the series' battle
  EXPECT_TRUE(BattleSeries::IsBattleScene(SceneManager::activeSceneName()));
  EnableBattleSeries(0, 0);
}

}  // namespace
