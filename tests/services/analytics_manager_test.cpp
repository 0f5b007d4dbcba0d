/*
 * Drives the analytics component and its static file interface: which level the reports name, what
 * becomes of a second component, and which lines end up in the JSON file. A file test opens a path
 * in the test game's data folder, sends reports and reads the lines back through ReadLines.
 * Reports are held in memory until the scene changes or the file is closed, so a test has to do
 * one of these before it reads. The open file is static state shared by the tests, so those that
 * open one also close it.
 */
#include "services/analytics_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/analytics/analytics_sdk.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "services/applovin_manager.h"
#include "state/global_manager.h"
#include "support/test_game.h"

namespace {

// Parsing runs with exceptions off, so a malformed line becomes a discarded value and fails the
// object check with its raw text in the message. It is still added, which keeps indexes and counts
// equal to the lines in the file. A file that cannot be opened gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  std::string line;
  while (std::getline(in, line)) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    EXPECT_TRUE(j.is_object()) << line;
    lines.push_back(j);
  }
  return lines;
}

// The location and level set here are what the reports put together: Jungle and 4 appear as
// "Jungle 4". The returned pointer is borrowed, as the game object owns the component.
GlobalManager* Select(GlobalManager::Location location, int level) {
  auto* global = GameObject::Create("Global")->AddComponent<GlobalManager>();
  global->selectLocation = location;
  global->selectLevel = level;
  return global;
}

}  // namespace

TEST(AnalyticsManager, ReportsNameTheSelectedLevelAndSecondCopyGoes) {
  TestGame game;
  AnalyticsSdk::Reset();
  Select(GlobalManager::Location::Jungle, 4);
  // Ref handles are used because they test false once their component is destroyed, which a raw
  // pointer could not show.
  Ref<AnalyticsManager> first = GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
  Ref<AnalyticsManager> second = GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
  game.RunFrames(1);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(AnalyticsManager::instance.get(), first.get());
  EXPECT_TRUE(AnalyticsSdk::initialized());

  LogCapture log;
  first->SendToAppmetricaLevelStart();
  first->SendToAppmetricaLevelFinish();
  int lines = 0;
  // Each match adds 1 and each miss 0, so this counts log lines that name the level. The two
  // reports must give exactly 2.
  for (auto& l : log.lines()) lines += l.find("Jungle 4") != std::string::npos;
  EXPECT_EQ(lines, 2);
}

TEST(AnalyticsManager, EveryReportIsOneJsonLineOfTheFile) {
  TestGame game;
  std::string path = game.dataDir() + "/analytics.jsonl";
  std::string error;
  ASSERT_TRUE(AnalyticsManager::OpenFile(path, &error)) << error;
  Select(GlobalManager::Location::Desert, 3);
  auto* analytics = GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
  // The scene builds nothing; only its name matters, as the "scene" member of each line is
  // compared with it.
  SceneManager::RegisterScene("Analytics Scene", [](const std::string&) {});
  game.Load("Analytics Scene");
  game.RunSeconds(1);

  analytics->SendToAppmetricaLevelStart();
  analytics->SendToAppmetricaLevelFinish();
  analytics->SendToAppmetricaLevelFail();
  // Four reports test the extra fields: a proper object, text without its closing brace, valid
  // JSON that is an array, and an object that tries to replace the line's own "scene".
  AnalyticsManager::Report("rewarded_shown", R"({"placement": 5, "network": "house"})");
  AnalyticsManager::Report("bad_fields", "{\"placement\": 5");
  AnalyticsManager::Report("not_an_object", "[1, 2]");
  AnalyticsManager::Report("own_members", R"({"scene": "elsewhere", "kept": true})");
  AnalyticsManager::CloseFile();
  AnalyticsManager::Report("after_close", "{}");

  std::vector<nlohmann::json> lines = ReadLines(path);
  // Three level reports and four direct ones make seven; the report after the close must not add
  // an eighth. This is an ASSERT because the checks below index the lines.
  ASSERT_EQ(lines.size(), 7u);
  const char* levelEvents[] = {"SendToAppmetricaLevelStart", "SendToAppmetricaLevelFinish",
                               "SendToAppmetricaLevelFail"};
  for (const nlohmann::json& line : lines) {
    SCOPED_TRACE(line.dump());
    ASSERT_TRUE(line["time"].is_number());
    ASSERT_TRUE(line["real"].is_number());
    EXPECT_EQ(line["scene"], "Analytics Scene");
    EXPECT_TRUE(line["event"].is_string());
    // One second of the headless clock after the load; game and real time run together here.
    EXPECT_GT(line["real"].get<double>(), 1.0);
    EXPECT_NEAR(line["time"].get<double>(), line["real"].get<double>(), 1e-6);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[i]["event"], levelEvents[i]);
    EXPECT_EQ(lines[i]["level"], "Desert 3");
    EXPECT_EQ(lines[i]["selectLocation"], "Desert");
    EXPECT_EQ(lines[i]["selectLevel"], 3);
  }
  EXPECT_EQ(lines[3]["placement"], 5);
  EXPECT_EQ(lines[3]["network"], "house");
  // Fields that are not a JSON object are written as none; a field never hides a line member.
  EXPECT_EQ(lines[4].size(), 4u);
  // The four members are time, real, scene and event, so neither the broken text nor the array
  // left anything behind.
  EXPECT_EQ(lines[5].size(), 4u);
  EXPECT_EQ(lines[6]["scene"], "Analytics Scene");
  EXPECT_EQ(lines[6]["kept"], true);

  // The file is appended to: a second run's lines follow the first's.
  ASSERT_TRUE(AnalyticsManager::OpenFile(path, &error)) << error;
  AnalyticsManager::Report("second_run");
  AnalyticsManager::CloseFile();
  lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[7]["event"], "second_run");
}

TEST(AnalyticsManager, LinesReachTheFileAtEachSceneChange) {
  TestGame game;
  std::string path = game.dataDir() + "/analytics.jsonl";
  std::string error;
  ASSERT_TRUE(AnalyticsManager::OpenFile(path, &error)) << error;
  AnalyticsManager::Report("before_the_change");
  EXPECT_TRUE(ReadLines(path).empty());  // still gathered in memory
  SceneManager::RegisterScene("Analytics Next Scene", [](const std::string&) {});
  game.Load("Analytics Next Scene");
  // The file is still open here, so the line can only have been written by the scene change and
  // not by CloseFile.
  std::vector<nlohmann::json> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "before_the_change");
  AnalyticsManager::CloseFile();
}

TEST(AnalyticsManager, EveryAdvertisingEventIsALineToo) {
  TestGame game;
  std::string path = game.dataDir() + "/analytics.jsonl";
  std::string error;
  ASSERT_TRUE(AnalyticsManager::OpenFile(path, &error)) << error;
  // The event is raised by hand with no component of either manager in the game, so the forwarding
  // has to work from the static event alone.
  ApplovinManager::OnAdEvent("rewardedReceivedReward", R"({"placement":5})");
  AnalyticsManager::CloseFile();
  ApplovinManager::OnAdEvent("interstitialHidden", "{}");  // after the close: nowhere
  std::vector<nlohmann::json> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "rewardedReceivedReward");
  EXPECT_EQ(lines[0]["placement"], 5);
}

TEST(AnalyticsManager, AFileThatCannotBeOpenedIsAnErrorAndReportsGoNowhere) {
  TestGame game;
  std::string error;
  EXPECT_FALSE(AnalyticsManager::OpenFile(game.dataDir() + "/no/such/folder/a.jsonl", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(AnalyticsManager::fileOpen());
  AnalyticsManager::Report("nowhere", R"({"a": 1})");                // does nothing, says nothing
  EXPECT_FALSE(AnalyticsManager::OpenFile(game.dataDir(), &error));  // a folder
}
