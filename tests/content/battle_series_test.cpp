#include "content/battle_series.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/game_manager_cs.h"
#include "battle/player_tank_movement.h"
#include "platform/core/scene_manager.h"
#include "state/game_state.h"
#include "support/test_game.h"

namespace {

// Seconds that surely cover the wait after a battle's end and the load of the next scene.
constexpr double PAST_END_DELAY = BattleSeries::END_DELAY + 0.5;

std::vector<std::string> StartedScenes(const LogCapture& log) {
  std::vector<std::string> scenes;
  for (const std::string& line : log.lines()) {
    if (line.find("BattleSeries: battle ") == std::string::npos) continue;
    size_t open = line.find('\'');
    size_t close = line.rfind('\'');
    if (open != std::string::npos && close > open)
      scenes.push_back(line.substr(open + 1, close - open - 1));
  }
  return scenes;
}

void KillPlayerTank() {
  GameManagerCS* manager = GameManagerCS::Instance.get();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->selectedTank);
  auto* movement = manager->selectedTank->GetComponentInChildren<PlayerTankMovement>();
  ASSERT_NE(movement, nullptr);
  movement->Damage(movement->health + 1000);
}

}  // namespace

TEST(BattleSeries, PlaysTheBattlesInARowAndQuitsAfterTheLast) {
  TestGame game{{.seed = 5}};
  LogCapture log;
  game.Load("Story Field 1");
  EnableBattleSeries(3, 5);
  ASSERT_TRUE(BattleSeries::Instance);
  EXPECT_EQ(BattleSeries::Instance->battlesStarted, 1);  // the scene already standing
  game.RunSeconds(2);

  // Battle 1 is won: the next one comes END_DELAY game seconds later, not before.
  GameManagerCS::OnEndGame();
  game.RunSeconds(BattleSeries::END_DELAY - 0.5);
  EXPECT_EQ(BattleSeries::Instance->battlesStarted, 1);
  game.RunSeconds(1);
  EXPECT_EQ(BattleSeries::Instance->battlesStarted, 2);
  EXPECT_TRUE(BattleSeries::IsBattleScene(SceneManager::activeSceneName()));
  EXPECT_NE(GameManagerCS::Instance.get(), nullptr);

  // Battle 2 is lost the real way: the player's tank is destroyed.
  game.RunSeconds(2);
  KillPlayerTank();
  game.RunSeconds(PAST_END_DELAY);
  EXPECT_EQ(BattleSeries::Instance->battlesStarted, 3);
  EXPECT_FALSE(Engine::Get().quitRequested());

  // The last one ends: no fourth battle, the engine is asked to quit.
  game.RunSeconds(1);
  GameManagerCS::OnEndGame();
  GameManagerCS::OnEndGame();  // raised twice (won, then hit): still one end
  game.RunSeconds(PAST_END_DELAY);
  EXPECT_TRUE(Engine::Get().quitRequested());
  EXPECT_EQ(BattleSeries::Instance->battlesStarted, 3);

  std::vector<std::string> scenes = StartedScenes(log);
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(scenes[0], "Story Field 1");
  for (const std::string& s : scenes) EXPECT_TRUE(BattleSeries::IsBattleScene(s)) << s;
  EXPECT_TRUE(log.Contains("battle 3 of 3"));
  EXPECT_TRUE(log.Contains("3 battles played"));
  EXPECT_FALSE(log.Contains("RSS 0.0 MB"));  // the memory figure was read
}

TEST(BattleSeries, TheSameSeedPlaysTheSameScenesAndTheRecordsCarryOver) {
  auto play = [](uint64_t seed, float* coinsAfter) {
    TestGame game{{.seed = seed}};
    LogCapture log;
    game.Load("Story Field 1");
    EnableBattleSeries(4, seed);
    game.RunSeconds(1);
    GameManagerCS* first = GameManagerCS::Instance.get();
    if (first && first->Game_DB) first->Game_DB->coins += 1234;
    for (int i = 0; i < 3; ++i) {
      GameManagerCS::OnEndGame();
      game.RunSeconds(PAST_END_DELAY);
    }
    GameManagerCS* last = GameManagerCS::Instance.get();
    *coinsAfter = last && last->Game_DB ? last->Game_DB->coins : -1;
    return StartedScenes(log);
  };
  float coinsA = 0, coinsB = 0, coinsC = 0;
  std::vector<std::string> a = play(21, &coinsA);
  std::vector<std::string> b = play(21, &coinsB);
  std::vector<std::string> c = play(22, &coinsC);
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);  // 55 scenes: three equal draws for another seed would be a fault
  // The coins given in the first battle are still there three battles later.
  EXPECT_GE(coinsA, 1234);
}

TEST(BattleSeries, AnArcadeBattleEndsAtItsTimeCap) {
  TestGame game{{.seed = 3, .frameTime = 1.0 / 30.0}};
  game.Load("Arcade Field");
  EnableBattleSeries(2, 3);
  GameManagerCS* manager = GameManagerCS::Instance.get();
  ASSERT_NE(manager, nullptr);
  // Nobody fights back for the player, yet the tank lives through the cap with this seed:
  // only the cap can end this battle.
  game.RunSeconds(BattleSeries::ARCADE_CAP - 1);
  ASSERT_FALSE(manager->isDead);
  EXPECT_EQ(BattleSeries::Instance->battlesStarted, 1);
  EXPECT_LT(BattleSeries::Instance->endedSeconds, 0);
  game.RunSeconds(1 + PAST_END_DELAY);
  EXPECT_EQ(BattleSeries::Instance->battlesStarted, 2);
}

TEST(BattleSeries, OneBattleOrNoneLeavesTheGameAlone) {
  for (int count : {0, 1}) {
    TestGame game;
    game.Load("Story Field 1");
    EnableBattleSeries(count, 1);
    EXPECT_FALSE(BattleSeries::Instance) << count;
    GameManagerCS::OnEndGame();
    game.RunSeconds(PAST_END_DELAY);
    EXPECT_EQ(SceneManager::activeSceneName(), "Story Field 1") << count;
  }
}

TEST(BattleSeries, AScreenThatIsNoBattleMovesOnToABattle) {
  TestGame game{{.seed = 8}};
  game.Load("TankShowcase");
  ASSERT_EQ(SceneManager::activeSceneName(), "TankShowcase");
  EnableBattleSeries(2, 8);
  EXPECT_EQ(BattleSeries::Instance->battlesStarted, 0);
  game.RunSeconds(BattleSeries::IDLE_DELAY - 0.5);
  EXPECT_EQ(SceneManager::activeSceneName(), "TankShowcase");
  game.RunSeconds(1);
  EXPECT_TRUE(BattleSeries::IsBattleScene(SceneManager::activeSceneName()));
  EXPECT_EQ(BattleSeries::Instance->battlesStarted, 1);
}
