// The computer player in the menus: what it picks on the story map, and the road it takes from
// the loading scene through the menus into a battle and back.
#include "menus/menu_pilot.h"

#include <gtest/gtest.h>

#include "support/test_game.h"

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
#include "platform/ui/button.h"
#include "state/battle_report.h"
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

// Two tanks as a catalogue: a starter and a second one that opens for 10 diamonds and sells for
// 600 coins; each with three-step tracks and the battle pilot's boosters plus one more.
Tank_Data TwoTanks() {
  Tank_Data db;
  for (int t = 0; t < 2; ++t) {
    TankDataItem data;
    data.openPrice = t == 0 ? 0 : 10;
    data.buyPrice = t == 0 ? 0 : 600;
    int scale = t + 1;
    for (int price : {0, 100, 220})
      data.tankPowerItems.push_back(
          {price * scale, 20.0f * static_cast<float>(scale) + static_cast<float>(price) / 10, 1,
           100});
    for (int price : {0, 80, 180}) data.tankEngineItems.push_back({price * scale, 1, 1, 1});
    for (int price : {0, 90, 200})
      data.tankArmorItems.push_back(
          {price * scale, 200.0f * static_cast<float>(scale) + static_cast<float>(price)});
    for (auto [name, price] :
         {std::pair{"Shield", 10}, {"Repair Kit", 8}, {"Fast Reload", 10}, {"Air Strike", 15}}) {
      TankBoosterData booster{name, price, {{0}, {150}, {300}}};
      data.tankBoosterDatas.push_back(booster);
    }
    db.tankDataItems.push_back(data);
  }
  return db;
}

Game_Database RecordFor(const Tank_Data& tanks) {
  Game_Database game;
  for (const TankDataItem& data : tanks.tankDataItems) {
    TankItem tank;
    for (const TankBoosterData& booster : data.tankBoosterDatas)
      tank.tankBoosters.push_back({booster.name, false, 0});
    game.tankItems.push_back(tank);
  }
  game.tankItems[0].isOpened = game.tankItems[0].isPurchased = true;
  return game;
}

TEST(MenuPilot, TheHangarPolicyPicksOnePurchaseAtATime) {
  TestGame game;  // the shared catalogues: the shop's coin packs
  using Kind = MenuPilot::Purchase::Kind;
  using Track = MenuPilot::Track;
  const Tank_Data tanks = TwoTanks();
  // Booster indices of the fixture: 0 Shield, 1 Repair Kit, 2 Fast Reload, 3 Air Strike.
  struct Case {
    const char* name;
    float coins, diamonds;
    bool secondOpened, secondOwned;
    /// Boosters owned on the newest tank, the level of its three tracks, and its boosters at
    /// their top too.
    std::vector<int> ownedBoosters;
    int trackLevel;
    bool boostersAtTop;
    bool lastWon, shop;
    MenuPilot::Purchase want;
  };
  using P = MenuPilot::Purchase;
  // clang-format off
  const Case cases[] = {
      // The new player: the second tank can be opened, so coins are saved for it and only the
      // diamonds beyond its opening price go on a booster.
      {"a new player", 500, 20, false, false, {}, 0, false, true, true, P{Kind::BuyBooster, 0, 1}},
      {"the open price kept", 500, 17, false, false, {}, 0, false, true, true, P{}},
      {"coins and diamonds for the tank", 600, 10, false, false, {}, 0, false, true, true,
       P{Kind::OpenTank, 1}},
      {"an opened tank bought", 600, 0, true, false, {}, 0, false, true, true, P{Kind::BuyTank, 1}},
      {"an opened tank too dear: the shop", 100, 25, true, false, {1, 0, 3}, 0, false, true, true,
       P{Kind::Shop, -1, -1, Track::None, 1}},
      {"the largest pack paid for", 100, 120, true, false, {1, 0, 3}, 0, false, true, true,
       P{Kind::Shop, -1, -1, Track::None, 3}},
      {"no shop: nothing", 100, 120, true, false, {1, 0, 3}, 0, false, true, false, P{}},
      // After a defeat the upgrades come before the tank.
      {"a defeat: the cheapest step", 100, 0, true, false, {}, 0, false, false, true,
       P{Kind::UpgradeTank, 0, -1, Track::Engine}},
      {"a booster step cheaper than the tracks", 160, 0, false, false, {1}, 1, false, false, true,
       P{Kind::UpgradeBooster, 0, 1}},
      {"nothing affordable, no diamonds", 50, 0, false, false, {}, 0, false, false, true, P{}},
      {"short of the cheapest step: the shop", 50, 30, false, false, {1, 0, 3}, 0, false, false,
       true, P{Kind::Shop, -1, -1, Track::None, 1}},
      // A tank whose tracks are all at their top cannot be made to win: coins go to the next.
      {"a defeat, the tracks at their top", 400, 0, true, false, {1, 0, 3}, 2, false, false, true,
       P{}},
      {"a defeat, the tracks at their top, the next tank affordable", 600, 0, true, false,
       {1, 0, 3}, 2, false, false, true, P{Kind::BuyTank, 1}},
      // With both tanks owned the second one is invested in; Fast Reload is never bought.
      {"the newest tank's boosters", 1000, 30, true, true, {}, 0, false, true, true,
       P{Kind::BuyBooster, 1, 1}},
      {"the newest tank's cheapest step", 1000, 0, true, true, {1, 0, 3}, 0, false, true, true,
       P{Kind::UpgradeBooster, 1, 1}},
      {"the newest tank's tracks", 1000, 0, true, true, {}, 0, false, true, true,
       P{Kind::UpgradeTank, 1, -1, Track::Engine}},
      {"everything at its top", 100000, 0, true, true, {1, 0, 3}, 2, true, true, true, P{}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game_Database game = RecordFor(tanks);
    game.coins = c.coins;
    game.diamonds = c.diamonds;
    game.tankItems[1].isOpened = c.secondOpened || c.secondOwned;
    game.tankItems[1].isPurchased = c.secondOwned;
    TankItem& newest = game.tankItems[c.secondOwned ? 1 : 0];
    for (int j : c.ownedBoosters) newest.tankBoosters[static_cast<size_t>(j)].isPurchased = true;
    newest.unlockPower = newest.unlockEngine = newest.unlockArmor = c.trackLevel;
    for (TankBooster& booster : newest.tankBoosters) booster.upgradeLVL = c.boostersAtTop ? 2 : 0;
    MenuPilot::Purchase p = MenuPilot::NextPurchase(game, tanks, c.lastWon, c.shop);
    EXPECT_EQ(p.kind, c.want.kind);
    EXPECT_EQ(p.tank, c.want.tank);
    EXPECT_EQ(p.booster, c.want.booster);
    EXPECT_EQ(p.track, c.want.track);
    EXPECT_EQ(p.pack, c.want.pack);
  }
}

TEST(MenuPilot, TheStrongestOwnedTankGoesIntoBattle) {
  const Tank_Data tanks = TwoTanks();
  Game_Database game = RecordFor(tanks);
  EXPECT_EQ(MenuPilot::StrongestOwned(game, tanks), 0);
  game.tankItems[1].isOpened = game.tankItems[1].isPurchased = true;
  EXPECT_EQ(MenuPilot::StrongestOwned(game, tanks), 1);
  EXPECT_EQ(MenuPilot::NewestOwned(game), 1);
  // A fully upgraded starter outguns the second tank at its base.
  game.tankItems[0].unlockPower = game.tankItems[0].unlockArmor = 2;
  EXPECT_GT(MenuPilot::Strength(game, tanks, 0), MenuPilot::Strength(game, tanks, 1));
  EXPECT_EQ(MenuPilot::StrongestOwned(game, tanks), 0);
  EXPECT_EQ(MenuPilot::Strength(game, tanks, 7), 0);
}

TEST(MenuPilot, PressesOnlyAShownInteractableButtonOfThatName) {
  TestGame game;
  game.Load("MainMenu");
  GameObject* root = GameObject::Create("Pilot Buttons");
  int clicks = 0;
  auto make = [&](const char* name, bool active, bool interactable) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(root->transform());
    auto* button = go->AddComponent<Button>();
    button->interactable = interactable;
    button->onClick.AddListener([&clicks] { ++clicks; });
    go->SetActive(active);
  };
  make("Hidden", false, true);
  make("Greyed", true, false);
  make("Claim Today", true, true);
  EXPECT_FALSE(MenuPilot::PressButton("Hidden"));
  EXPECT_FALSE(MenuPilot::PressButton("Greyed"));
  EXPECT_FALSE(MenuPilot::PressButton("Shop Close"));
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(MenuPilot::PressButton("Claim Today"));
  EXPECT_EQ(clicks, 1);
}

// With autoplay on, the game boots and plays on by itself.
class AutoplayRoad : public ::testing::Test {
 protected:
  TestGame game;
  std::vector<std::string> loaded;
  std::vector<double> at;  // seconds since the start, per scene

  void SetUp() override {
    RecordAssets::ResetToAuthored();
    BattleReport::Shared().Clear();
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
  // The new player saves its 500 coins for the second tank, which its 20 diamonds would open;
  // the 10 spare diamonds buy the Repair Kit, which goes into the first cell.
  const Game_Database& game_db = RecordAssets::Game();
  const TankItem& tank = game_db.tankItems[static_cast<size_t>(game_db.selectedTank)];
  EXPECT_EQ(game_db.selectedTank, 0);
  EXPECT_EQ(tank.unlockPower + tank.unlockEngine + tank.unlockArmor, 0);
  EXPECT_FLOAT_EQ(game_db.coins, 500);
  EXPECT_FLOAT_EQ(game_db.diamonds, 12);
  EXPECT_EQ(tank.selectedBooster[0], "Repair Kit");
  // The purchase, the booster window opened and the booster placed, each looked at.
  EXPECT_NEAR(StayIn(2), MenuPilot::THINK_SECONDS + 3 * MenuPilot::UPGRADE_SECONDS + 0.5, 0.3);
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
