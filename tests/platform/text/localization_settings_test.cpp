/*
 * Checks how the selected language, the table lookup and the live LocalizedString objects work
 * together. The fixture writes a small set of tables to a temporary folder and points
 * LocalizationSettings at it; tests then switch language and watch the returned texts, the change
 * events and the log. LocalizationSettings is static and outlives each test, so its state is reset
 * before and after every case. Tests that write further files set the folder again before they
 * look anything up.
 */
#include "platform/text/localization_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/text/localized_string.h"
#include "support/test_game.h"

namespace {

// Replaces any existing file. The temporary stream closes at the end of the statement, so the text
// is on disk before the caller goes on.
void Write(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

// A small folder of tables, so that the cases do not hang on the game's own wording.
class LocalizationFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Write(dir.file("locales.json"),
          R"({"locales": [{"code": "en", "name": "English"},
                          {"code": "ru", "name": "Russian", "nativeName": "Русский"}]})");
    Write(dir.file("menus.en.json"),
          R"({"play": "Play", "coins": "{0:N0} {0:plural:coin|coins}",
              "only_en": "English only", "level": "Level {level}"})");
    // "only_en" is left out here on purpose of the fallback test, and "coins" has three plural
    // forms against two in English.
    Write(dir.file("menus.ru.json"),
          R"({"play": "Играть", "coins": "{0:N0} {0:plural:монета|монеты|монет}",
              "level": "Уровень {level}"})");
    // Clears the language, tables and folder that an earlier test may have left, and only then
    // selects this test's folder.
    LocalizationSettings::Reset();
    LocalizationSettings::SetLocalesFolder(dir.path());
  }
  void TearDown() override { LocalizationSettings::Reset(); }

  TempDir dir;
};

TEST_F(LocalizationFixture, LocalesListEnglishFirstAndSelectionRaisesOncePerChange) {
  const std::vector<Locale>& list = LocalizationSettings::availableLocales();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].code, "en");
  EXPECT_EQ(list[1].code, "ru");
  EXPECT_EQ(list[1].nativeName, "Русский");
  EXPECT_EQ(list[0].nativeName, "English");  // defaults to the name

  std::vector<std::string> seen;
  // Only the address of this variable matters: it is the key under which the listener is added and
  // later removed. The listener refers to locals, so it must be gone before the test returns.
  int owner = 0;
  LocalizationSettings::SelectedLocaleChanged.Add(&owner,
                                                  [&](const Locale& l) { seen.push_back(l.code); });
  LocalizationSettings::SetSelectedLocale(1);
  LocalizationSettings::SetSelectedLocale(1);   // no change, no event
  LocalizationSettings::SetSelectedLocale(7);   // not listed: ignored
  LocalizationSettings::SetSelectedLocale(-1);  // not listed: ignored
  // Selecting by code reports an unlisted language through its result and, as the event list below
  // shows, leaves the selection alone.
  EXPECT_FALSE(LocalizationSettings::SetSelectedLocale("de"));
  EXPECT_TRUE(LocalizationSettings::SetSelectedLocale("en"));
  LocalizationSettings::SelectedLocaleChanged.Remove(&owner);
  EXPECT_EQ(seen, (std::vector<std::string>{"ru", "en"}));
  EXPECT_EQ(LocalizationSettings::SelectedLocaleIndex(), 0);
}

TEST_F(LocalizationFixture, LookupFallsBackToEnglishThenToTheKeyAndLogsOnce) {
  LocalizationSettings::SetSelectedLocale("ru");
  LogCapture log;
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("menus", "play"), "Играть");
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("menus", "only_en"), "English only");
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("menus", "nowhere"), "nowhere");
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("menus", "nowhere"), "nowhere");
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("no_table", "play"), "play");
  int missingLines = 0;
  // Each line that names the key adds one. The key was looked up twice, so a count of 1 shows that
  // the second miss stayed silent.
  for (const std::string& l : log.lines()) missingLines += l.find("'nowhere'") != l.npos;
  EXPECT_EQ(missingLines, 1);
  EXPECT_TRUE(log.Contains("'only_en'"));
  // Russian is selected and lacks this entry, so HasEntry also accepts one that exists only in
  // English.
  EXPECT_TRUE(LocalizationSettings::HasEntry("menus", "only_en"));
  EXPECT_FALSE(LocalizationSettings::HasEntry("menus", "nowhere"));
}

TEST_F(LocalizationFixture, LocaleSwitchRefreshesALocalizedStringOnce) {
  LocalizedString coins{"menus", "coins"};
  // Set before the listener is added, so this first value does not appear in the recorded texts.
  coins.SetArgument(0, 21);
  std::vector<std::string> texts;
  coins.StringChanged.Add(&coins, [&](const std::string& t) { texts.push_back(t); });
  EXPECT_EQ(coins.GetLocalizedString(), "21 coins");

  LocalizationSettings::SetSelectedLocale(1);
  // Exactly one text also proves that neither adding the listener nor asking for the string raised
  // an event.
  ASSERT_EQ(texts.size(), 1u);
  // 21 ends in 1 and is not 11, so Russian uses the singular where English has "21 coins".
  EXPECT_EQ(texts.back(), "21 монета");

  coins.SetArgument(0, 21);  // same value: nothing to redraw
  EXPECT_EQ(texts.size(), 1u);
  coins.SetArgument(0, 1500);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts.back(), "1\u00A0500 монет");

  // An explicit refresh notifies the listeners even though neither the argument nor the language
  // has changed.
  coins.RefreshString();
  EXPECT_EQ(texts.size(), 3u);
}

TEST_F(LocalizationFixture, NamedArgumentsCopiesAndDestroyedStrings) {
  LocalizationSettings::SetSelectedLocale(1);
  LocalizedString level{"menus", "level"};
  std::string last;
  level.StringChanged.Add(&level, [&](const std::string& t) { last = t; });
  level.SetArgument("level", 3);
  EXPECT_EQ(last, "Уровень 3");

  // A copy follows the language on its own, without the original's listeners.
  LocalizedString copy = level;
  int copyEvents = 0;
  copy.StringChanged.Add(&copy, [&](const std::string&) { ++copyEvents; });
  {
    LocalizedString shortLived{"menus", "play"};
    shortLived.StringChanged.Add(&shortLived, [](const std::string&) {});
  }  // gone before the switch: must not be called
  LocalizationSettings::SetSelectedLocale(0);
  EXPECT_EQ(last, "Level 3");
  // The copy hears the single switch through its own listener, and the text below shows that it
  // also took over the argument 3.
  EXPECT_EQ(copyEvents, 1);
  EXPECT_EQ(copy.GetLocalizedString(), "Level 3");

  // Pointing the string at another entry notifies at once, without a language switch.
  level.SetReference("menus", "play");
  EXPECT_EQ(last, "Play");
  EXPECT_EQ(LocalizedString().GetLocalizedString(), "");
}

// A text change may close a panel and take other texts with it, mid-switch.
TEST_F(LocalizationFixture, TextsDestroyedByAnotherTextsHandlerAreSkipped) {
  auto first = std::make_unique<LocalizedString>("menus", "play");
  auto second = std::make_unique<LocalizedString>("menus", "play");
  int secondEvents = 0;
  // The first string was created and subscribed before the second, so its handler is expected to
  // run first and destroy the second while the switch is still notifying.
  first->StringChanged.Add(first.get(), [&](const std::string&) { second.reset(); });
  second->StringChanged.Add(second.get(), [&](const std::string&) { ++secondEvents; });
  LocalizationSettings::SetSelectedLocale(1);
  // Shows that the first handler really ran; otherwise zero events for the second string would
  // prove nothing.
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(secondEvents, 0);
  first.reset();
  LocalizationSettings::SetSelectedLocale(0);  // nobody left: nothing to call
}

TEST_F(LocalizationFixture, BrokenFilesAreLoggedAndFallBackToEnglish) {
  Write(dir.file("menus.ru.json"), "{ not json");
  // The number is rejected rather than turned into text, while "pause" in the same file stays
  // usable. With no text in either language, "bad" ends up shown as its own key.
  Write(dir.file("hud.en.json"), R"({"pause": "Pause", "bad": 5})");
  Write(dir.file("README.json"), "{}");                        // not <table>.<code>.json
  Write(dir.file("menus.de.json"), R"({"play": "Spielen"})");  // unlisted language
  LocalizationSettings::SetLocalesFolder(dir.path());
  LogCapture log;
  LocalizationSettings::SetSelectedLocale(1);
  // The Russian file cannot be parsed, so every one of its entries is missing and the English text
  // is used, although Russian remains selected.
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("menus", "play"), "Play");
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("hud", "pause"), "Pause");
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("hud", "bad"), "bad");
  EXPECT_TRUE(log.Contains("menus.ru.json is not a JSON object"));
  EXPECT_TRUE(log.Contains("field 'bad' must be a text"));
  EXPECT_TRUE(log.Contains("unlisted language 'de'"));
}

TEST_F(LocalizationFixture, UnusableLocaleListFallsBackToEnglishAndRussian) {
  // In turn: an array instead of an object, a list with Russian first, an empty list, and text
  // that is not JSON. The result is the same pair with English first each time.
  const char* lists[] = {"[1, 2]", R"({"locales": [{"code": "ru"}, {"code": "en"}]})",
                         R"({"locales": []})", "garbage"};
  for (const char* text : lists) {
    SCOPED_TRACE(text);
    Write(dir.file("locales.json"), text);
    // The path is the same in each round, so the case relies on this call dropping the list loaded
    // in the round before.
    LocalizationSettings::SetLocalesFolder(dir.path());
    const std::vector<Locale>& list = LocalizationSettings::availableLocales();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].code, "en");
    EXPECT_EQ(list[1].code, "ru");
  }
}

TEST_F(LocalizationFixture, BadPatternShowsItsPlaceholderAndLogsOnce) {
  Write(dir.file("hud.en.json"), R"({"timer": "{0:plural:second|seconds} {oops}"})");
  LocalizationSettings::SetLocalesFolder(dir.path());
  LogCapture log;
  SmartArguments args{2};
  // The count 2 picks the second form, "seconds". The unknown name does not spoil the rest of the
  // text; its placeholder is kept as written.
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("hud", "timer", args), "seconds {oops}");
  LocalizationSettings::GetLocalizedString("hud", "timer", args);
  int lines = 0;
  for (const std::string& l : log.lines()) lines += l.find("no argument 'oops'") != l.npos;
  EXPECT_EQ(lines, 1);
}

TEST(LocalizationInit, CompletesInTheSecondFrameDrivenByTheEngine) {
  // This test does not use the fixture, so it has to clear the static state itself, before the
  // game starts, to get an operation that has not advanced yet.
  LocalizationSettings::Reset();
  TestGame game;
  auto op = LocalizationSettings::InitializationOperation();
  EXPECT_EQ(LocalizationSettings::InitializationOperation(), op);  // one operation per run
  EXPECT_FALSE(op->isDone);
  // Each frame moves the operation on by half: 0.5 after the first and 1.0, with isDone set, after
  // the second.
  game.RunFrames(1);
  EXPECT_FALSE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 0.5f);
  game.RunFrames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  LocalizationSettings::Reset();
  // A reset ends the run, so the next request must give a new operation instead of the finished
  // one.
  EXPECT_NE(LocalizationSettings::InitializationOperation(), op);
  LocalizationSettings::Reset();
}

}  // namespace
