/*
 * Checks the shared battle report in two ways: first by calling Begin, Finish and Clear directly,
 * then by playing two battles through real scenes. Both tests read the result back through
 * StateDump, whose section shows the current or last battle at the top and the ended ones in a
 * list. The report and the record assets are shared by the whole process, so the fixture resets
 * both before and after each test.
 */
#include "state/battle_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/game_manager_cs.h"
#include "battle/player_tank_movement.h"
#include "platform/core/state_dump.h"
#include "state/enemy_database.h"
#include "state/record_assets.h"
#include "support/test_game.h"

namespace {

struct ReportTest : ::testing::Test {
  void SetUp() override {
    BattleReport::Shared().Clear();
    RecordAssets::ResetToAuthored();
  }
  void TearDown() override {
    BattleReport::Shared().Clear();
    RecordAssets::ResetToAuthored();
  }
};

}  // namespace

TEST_F(ReportTest, EachBattleFinishesOnceAndTheListKeepsTheirOrder) {
  BattleReport& r = BattleReport::Shared();
  // With no battle begun the section is absent from the dump rather than present and empty, so a
  // reader has to test for the key first.
  EXPECT_FALSE(StateDump::Collect().contains(BattleReport::DUMP_SECTION));
  EXPECT_FALSE(r.Finish(BattleReport::Result::Won, 3));  // no battle yet

  r.Begin("Story Field 1");
  r.enemyCount = 2;
  r.diedEnemyCount = 4;
  r.coinsEarned = 36;
  r.experienceEarned = 28;
  // Collect returns the values of this moment. Later changes to the report need a new Collect, as
  // done further down.
  nlohmann::json running = StateDump::Collect()[BattleReport::DUMP_SECTION];
  EXPECT_EQ(running["result"], "running");
  EXPECT_EQ(running["enemyCount"], 2);
  EXPECT_EQ(running["finished"], nlohmann::json::array());

  EXPECT_TRUE(r.Finish(BattleReport::Result::Won, 2));
  // The first end counts: this call returns false, and the list checked below still holds "won"
  // with 2 stars.
  EXPECT_FALSE(r.Finish(BattleReport::Result::Lost, 0));  // a second end of the same battle
  r.Begin("Arcade Desert");
  EXPECT_EQ(r.diedEnemyCount, 0);  // a new battle counts from zero
  EXPECT_EQ(r.result, BattleReport::Result::Running);
  r.diedEnemyCount = 9;
  EXPECT_TRUE(r.Finish(BattleReport::Result::Lost, 0));

  // Finish does not blank the battle's own fields. They keep describing the last battle, while
  // "finished" holds both in the order they were played.
  nlohmann::json dump = StateDump::Collect()[BattleReport::DUMP_SECTION];
  EXPECT_EQ(dump["scene"], "Arcade Desert");
  EXPECT_EQ(dump["result"], "lost");
  EXPECT_EQ(dump["diedEnemyCount"], 9);
  EXPECT_EQ(dump["finished"], nlohmann::json::parse(R"([
      {"scene": "Story Field 1", "result": "won", "stars": 2},
      {"scene": "Arcade Desert", "result": "lost", "stars": 0}])"));

  r.Clear();
  EXPECT_FALSE(StateDump::Collect().contains(BattleReport::DUMP_SECTION));
  EXPECT_TRUE(r.finished.empty());
}

// What --dump-state writes, from battles played through the game's own scenes.
TEST_F(ReportTest, TheDumpFollowsTheBattlesOfTheRun) {
  TestGame game;
  game.Load("Story Field 1");
  game.RunSeconds(1);
  GameManagerCS* manager = GameManagerCS::Instance.get();
  ASSERT_NE(manager, nullptr);
  manager->Animate({0, 0, 0}, 0);  // a kill pays its experience
  // Set after the kill, so the expected 36 holds whatever the kill itself paid.
  manager->coinsCount = 36;
  manager->diedEnemyCount = 4;
  game.RunSeconds(1.1);  // past the kill's end check
  nlohmann::json battle = StateDump::Collect()[BattleReport::DUMP_SECTION];
  EXPECT_EQ(battle["scene"], "Story Field 1");
  EXPECT_EQ(battle["result"], "running");
  EXPECT_EQ(battle["enemyCount"], manager->enemyCount);
  EXPECT_EQ(battle["coinsEarned"], 36);
  EXPECT_EQ(battle["diedEnemyCount"], 4);
  EXPECT_EQ(battle["experienceEarned"], manager->Enemy_DB->enemyTanks[0].experience);

  // Won with 30 % of the health left: two stars.
  manager->enemyCount = 0;
  // Setting the maximum too fixes the share at 60 / 200 = 0.3, whichever tank the scene selected.
  manager->playerMaxHealth = 200;
  manager->playerHealth = 60;
  GameManagerCS::OnEndGame();
  game.RunSeconds(1.6);
  battle = StateDump::Collect()[BattleReport::DUMP_SECTION];
  EXPECT_EQ(battle["result"], "won");
  EXPECT_EQ(battle["stars"], 2);
  EXPECT_EQ(battle["enemyCount"], 0);
  ASSERT_EQ(battle["finished"].size(), 1u);

  // The next battle of the same run is lost (the repair offer already made).
  game.Load("Arcade Field");
  game.RunSeconds(1);
  // Fetched again because the earlier pointer belongs to the scene that was just replaced.
  manager = GameManagerCS::Instance.get();
  ASSERT_NE(manager, nullptr);
  battle = StateDump::Collect()[BattleReport::DUMP_SECTION];
  EXPECT_EQ(battle["scene"], "Arcade Field");
  EXPECT_EQ(battle["result"], "running");
  EXPECT_EQ(battle["coinsEarned"], 0);
  EXPECT_EQ(battle["experienceEarned"], 0);
  manager->isPlayerTankRepaired = true;
  auto* movement = manager->selectedTank->GetComponentInChildren<PlayerTankMovement>();
  ASSERT_NE(movement, nullptr);
  // Scaled from the current health, so the hit exceeds it for whichever tank is selected.
  movement->Damage(movement->health + 1000);
  game.RunSeconds(1.6);
  battle = StateDump::Collect()[BattleReport::DUMP_SECTION];
  EXPECT_EQ(battle["result"], "lost");
  EXPECT_EQ(battle["finished"], nlohmann::json::parse(R"([
      {"scene": "Story Field 1", "result": "won", "stars": 2},
      {"scene": "Arcade Field", "result": "lost", "stars": 0}])"));
}
