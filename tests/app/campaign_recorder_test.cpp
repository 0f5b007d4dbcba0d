// The books of an autoplay run: what each change of the record is put down to, and a short
// campaign from a new record through the real menus and battles.
#include "app/campaign_recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/autoplay.h"
#include "content/menu_scenes.h"
#include "menus/hangar_manager.h"
#include "menus/menu_pilot.h"
#include "state/battle_report.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "support/test_game.h"

namespace {

// Expects one JSON value per line; parse throws on a malformed or cut-off line, which fails the
// calling test.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) lines.push_back(nlohmann::json::parse(text));
  return lines;
}

// The record and the battle report are shared by the whole process, so each test starts from the
// authored record and puts it back afterwards.
class CampaignBooks : public ::testing::Test {
 protected:
  TestGame game;
  std::string path;

  void SetUp() override {
    RecordAssets::ResetToAuthored();
    BattleReport::Shared().Clear();
    path = game.dataDir() + "/campaign.jsonl";
  }
  void TearDown() override {
    // Stopped before the reset, so no recorder is active while the record is put back. The
    // campaign test has already stopped it by then, so a second stop has to be harmless.
    StopCampaignRecorder();
    RecordAssets::ResetToAuthored();
  }
};

// Changes the record by hand and runs a frame after each batch, so that the batch is booked to the
// source named before it.
TEST_F(CampaignBooks, EachChangeGoesToItsSource) {
  game.Load("MainMenu");
  std::string error;
  ASSERT_TRUE(StartCampaignRecorder(path, &error)) << error;
  CampaignRecorder& books = *ActiveCampaignRecorder();
  Game_Database& record = RecordAssets::Game();

  record.coins += 100;  // nobody named it
  game.RunFrames(1);
  MenuPilot::OnActing("shop");
  record.coins += 1000;
  record.diamonds -= 25;
  game.RunFrames(1);
  MenuPilot::OnActing("loot box");
  record.smallLootBoxCount += 2;
  game.RunFrames(1);
  // Taken in a frame of its own: together with the gain of 2 it would leave a net change of +1,
  // and no opening could be seen.
  record.smallLootBoxCount -= 1;
  game.RunFrames(1);
  MenuPilot::OnActing("");
  record.coins -= 30;
  // Called after the coins have already dropped, which shows that the order inside one frame does
  // not matter: the 30 still count as spent under "video".
  HangarManager::OnRewardedDiamonds();
  record.diamonds += 5;
  game.RunFrames(1);

  EXPECT_DOUBLE_EQ(books.coins().at("other").earned, 100);
  EXPECT_DOUBLE_EQ(books.coins().at("shop").earned, 1000);
  EXPECT_DOUBLE_EQ(books.diamonds().at("shop").spent, 25);
  // The video's frame takes the frame's changes.
  EXPECT_DOUBLE_EQ(books.coins().at("video").spent, 30);
  EXPECT_DOUBLE_EQ(books.diamonds().at("video").earned, 5);
  // Only the drop from 2 to 1 counts as an opening; the gain of 2 is booked separately under
  // boxesGainedBy.
  EXPECT_EQ(books.boxesOpened(), 1);
  nlohmann::ordered_json line = books.Line("tick");
  EXPECT_EQ(line["boxesGainedBy"]["loot box"], 2);
  EXPECT_EQ(line["coins"], record.coins);
}

TEST_F(CampaignBooks, NoFileNoBooks) {
  std::string error;
  EXPECT_FALSE(StartCampaignRecorder(game.dataDir() + "/no/such/folder/log.jsonl", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
  // A failed start must not leave a half-made recorder active.
  EXPECT_EQ(ActiveCampaignRecorder(), nullptr);
}

TEST_F(CampaignBooks, AShortCampaignFromANewRecordPassesTheFirstLevel) {
  EnableAutoplay(true);
  std::string error;
  ASSERT_TRUE(StartCampaignRecorder(path, &error)) << error;
  game.Load(LOADING_SCENE);
  game.RunSeconds(4 * 60);
  // Stopped before the file is read, since the last line is expected to be the "end" event.
  StopCampaignRecorder();

  std::vector<nlohmann::json> lines = ReadLines(path);
  // Room for the start, the end and at least one line between them.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front()["event"], "start");
  EXPECT_EQ(lines.back()["event"], "end");
  const nlohmann::json& last = lines.back();
  EXPECT_GE(last["levelsPassed"].get<int>(), 1);
  EXPECT_EQ(last["levelsTotal"], 50);
  EXPECT_GE(last["won"].get<int>(), 1);
  // The kills paid, and what the pilot bought is on its own line of the books.
  EXPECT_GT(last["coinsBy"]["battle"]["earned"].get<double>(), 0);
  // An exact amount, so a change to booster prices or to what the pilot buys in these four minutes
  // will show up here.
  EXPECT_DOUBLE_EQ(last["diamondsBy"]["booster"]["spent"].get<double>(), 8);
  // Below any real time, so a first line at 0 passes. Equal times are allowed; only going back
  // fails.
  double t = -1;
  bool battleLine = false;
  for (const nlohmann::json& line : lines) {
    EXPECT_GE(line["t"].get<double>(), t);
    t = line["t"].get<double>();
    if (line["event"] == "battle") {
      battleLine = true;
      // rfind with position 0 tests for a prefix: the result is 0 only if the name starts with it.
      EXPECT_EQ(line["battle"].get<std::string>().rfind("Story Field ", 0), 0u);
    }
  }
  EXPECT_TRUE(battleLine);
  // The books agree with the record: the start's balance and every flow.
  double coins = 500;
  // The 500 has to match the coins of the authored new record. With 300 earned and 120 spent over
  // all sources, the final balance would have to be 680.
  for (auto& [source, flow] : last["coinsBy"].items())
    coins += flow["earned"].get<double>() - flow["spent"].get<double>();
  EXPECT_NEAR(coins, last["coins"].get<double>(), 0.01);
}

}  // namespace
