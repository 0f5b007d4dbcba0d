/*
 * Feeds command lines to ParseOptions and checks both the verdict and the fields it fills in. The
 * tests go through Parse, which turns a list of strings into the argc and argv that a main
 * function would get, with a fresh AppOptions for each line. The table test looks at the verdict
 * alone; the later tests read the values, including those that stay when an option is absent.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// args is a copy that dies on return, so whatever ParseOptions keeps in out must not point into
// argv. The pointers are taken after the insert, which may move the strings, and no null pointer
// ends argv, so its length has to come from argc.
ParseResult Parse(std::vector<std::string> args, AppOptions* out) {
  args.insert(args.begin(), "cannon-ridge");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(Options, ValuesAreReadAndCheckedTable) {
  struct Case {
    std::vector<std::string> args;
    ParseResult result;
  };
  const Case cases[] = {
      {{"--tank", "3", "--upgrades", "2", "--battles", "200"}, ParseResult::Run},
      {{"--upgrades", "max"}, ParseResult::Run},
      {{"--tank", "-1"}, ParseResult::Error},
      {{"--tank", "3x"}, ParseResult::Error},
      {{"--tank"}, ParseResult::Error},
      {{"--upgrades", "most"}, ParseResult::Error},
      {{"--boosters", "Shield,Air Strike,Repair Kit"}, ParseResult::Run},
      {{"--boosters", "A,B,C,D"}, ParseResult::Error},
      {{"--boosters", ""}, ParseResult::Error},
      {{"--battles", "0"}, ParseResult::Error},
      {{"--seconds", "-2"}, ParseResult::Error},
      {{"--window", "100x100"}, ParseResult::Error},
      {{"--lang", "de"}, ParseResult::Error},
      {{"--open-settings", "display"}, ParseResult::Run},
      {{"--open-settings", "controls"}, ParseResult::Run},
      {{"--open-settings", "sound"}, ParseResult::Error},
      {{"--open-settings"}, ParseResult::Error},
      {{"--seed", "12a"}, ParseResult::Error},
      {{"--board", "http://127.0.0.1:8123"}, ParseResult::Run},
      {{"--board", "127.0.0.1:8123"}, ParseResult::Error},
      {{"--board"}, ParseResult::Error},
      {{"--bogus"}, ParseResult::Error},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    // Keeps the messages of rejected lines out of the test output; a capture has to be ended
    // before the next round can start one.
    testing::internal::CaptureStderr();
    AppOptions o;
    EXPECT_EQ(Parse(c.args, &o), c.result);
    testing::internal::GetCapturedStderr();
  }
}

TEST(Options, ABoardAddressLosesItsTrailingSlashes) {
  AppOptions o;
  ASSERT_EQ(Parse({"--board", "https://board.example:8443//"}, &o), ParseResult::Run);
  EXPECT_EQ(o.board, "https://board.example:8443");
  AppOptions none;
  ASSERT_EQ(Parse({}, &none), ParseResult::Run);
  EXPECT_EQ(none.board, "");
}

TEST(Options, OnlyAGivenWindowOrModeCountsAsGiven) {
  AppOptions none;
  ASSERT_EQ(Parse({}, &none), ParseResult::Run);
  EXPECT_FALSE(none.windowGiven);
  EXPECT_FALSE(none.fullscreenGiven);
  AppOptions both;
  ASSERT_EQ(Parse({"--window", "1600x900", "--fullscreen", "--open-settings", "general"}, &both),
            ParseResult::Run);
  EXPECT_TRUE(both.windowGiven);
  EXPECT_TRUE(both.fullscreenGiven);
  EXPECT_EQ(both.windowWidth, 1600);
  EXPECT_EQ(both.openSettings, "general");
}

TEST(Options, LoadoutAndSeriesReachTheirFields) {
  AppOptions o;
  ASSERT_EQ(Parse({"--tank", "5", "--upgrades", "max", "--battles", "7"}, &o), ParseResult::Run);
  EXPECT_EQ(o.tank, 5);
  EXPECT_EQ(o.upgrades, AppOptions::MAX_UPGRADES);
  EXPECT_EQ(o.battles, 7);
  AppOptions b;
  // An empty entry between commas keeps its place, so three slots come back with the middle one
  // empty, although a wholly empty list is an error.
  ASSERT_EQ(Parse({"--boosters", "Shield,,Air Strike"}, &b), ParseResult::Run);
  EXPECT_EQ(b.boosters, (std::vector<std::string>{"Shield", "", "Air Strike"}));
  AppOptions defaults;
  ASSERT_EQ(Parse({}, &defaults), ParseResult::Run);
  // -1 here and 0 for battles can stand for "not given", because the table above has --tank -1 and
  // --battles 0 rejected.
  EXPECT_EQ(defaults.tank, -1);
  EXPECT_EQ(defaults.upgrades, -1);
  EXPECT_EQ(defaults.battles, 0);
  EXPECT_FALSE(defaults.devKeys);
  AppOptions dev;
  ASSERT_EQ(Parse({"--dev-keys"}, &dev), ParseResult::Run);
  EXPECT_TRUE(dev.devKeys);
}

}  // namespace
