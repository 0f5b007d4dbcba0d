#include "state/battle_report.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/state_dump.h"
#include "state/record_assets.h"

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
  EXPECT_FALSE(StateDump::Collect().contains(BattleReport::DUMP_SECTION));
  EXPECT_FALSE(r.Finish(BattleReport::Result::Won, 3));  // no battle yet

  r.Begin("Story Field 1");
  r.enemyCount = 2;
  r.diedEnemyCount = 4;
  r.coinsEarned = 36;
  r.experienceEarned = 28;
  nlohmann::json running = StateDump::Collect()[BattleReport::DUMP_SECTION];
  EXPECT_EQ(running["result"], "running");
  EXPECT_EQ(running["enemyCount"], 2);
  EXPECT_EQ(running["finished"], nlohmann::json::array());

  EXPECT_TRUE(r.Finish(BattleReport::Result::Won, 2));
  EXPECT_FALSE(r.Finish(BattleReport::Result::Lost, 0));  // a second end of the same battle
  r.Begin("Arcade Desert");
  EXPECT_EQ(r.diedEnemyCount, 0);  // a new battle counts from zero
  EXPECT_EQ(r.result, BattleReport::Result::Running);
  r.diedEnemyCount = 9;
  EXPECT_TRUE(r.Finish(BattleReport::Result::Lost, 0));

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
