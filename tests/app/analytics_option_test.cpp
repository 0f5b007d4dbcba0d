/*
 * Checks the --analytics option at two levels: ParseOptions alone, then whole headless runs
 * through RunApp. The runs show that a file that cannot be opened changes the exit code without
 * stopping the game, and that a writable one gives a normal exit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "platform/core/log.h"
#include "support/test_game.h"

namespace {

// The argv pointers refer to the strings in args, so the program name is inserted before they are
// taken; args, a copy, outlives the RunApp call.
int RunGame(std::vector<std::string> args) {
  args.insert(args.begin(), "cannon-ridge");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return RunApp(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(AnalyticsOption, IsReadWithItsFile) {
  AppOptions o;
  std::string args[] = {"cannon-ridge", "--analytics", "/tmp/a.jsonl"};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data()};
  ASSERT_EQ(ParseOptions(3, argv, &o), ParseResult::Run);
  EXPECT_EQ(o.analytics, "/tmp/a.jsonl");
  char* missing[] = {args[0].data(), args[1].data()};
  // Keeps what the expected failure prints to stderr out of the test's own output.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ParseOptions(2, missing, &o), ParseResult::Error);
  testing::internal::GetCapturedStderr();
}

TEST(AnalyticsOption, AnUnwritableFileIsReportedAtStartAndTheRunFails) {
  TempDir dir;
  std::string missing = dir.file("missing/analytics.jsonl");
  Log::SetStderr(false);
  int code = 0;
  {
    LogCapture log;
    code = RunGame({"--headless", "--scene", "MainMenu", "--seconds", "0.5", "--data-dir",
                    dir.path(), "--dump-state", dir.file("dump.json"), "--analytics", missing});
    EXPECT_TRUE(log.Contains("Analytics file " + missing + " not opened"));
  }
  EXPECT_EQ(code, 1);
  // The game played on: it reached the end of the run and wrote its dump.
  EXPECT_TRUE(std::filesystem::exists(dir.file("dump.json")));

  // The same scene, duration and data folder with a writable path: exit code 0 ties the earlier 1
  // to the analytics file.
  code = RunGame({"--headless", "--scene", "MainMenu", "--seconds", "0.5", "--data-dir", dir.path(),
                  "--analytics", dir.file("analytics.jsonl")});
  Log::SetStderr(true);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::filesystem::exists(dir.file("analytics.jsonl")));
}
