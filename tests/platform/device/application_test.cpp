/*
 * Checks which addresses are handed to another program, how the device language is derived, and
 * that the target frame rate has one home. The fixture replaces the launcher with a recorder, so a
 * test can inspect the argument list a launch would have used. Launcher, batch flag and language
 * override are static and outlast a test, so teardown puts them back. The two tests without the
 * fixture look after themselves: one passes its own variable lookup, the other restores the
 * clock's rate.
 */
#include "platform/device/application.h"

#include <gtest/gtest.h>

#include "support/test_game.h"

namespace {

class ApplicationFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder holds a pointer to this fixture, so it must not stay installed once the test
    // object is gone. Returning true reports a launch that worked.
    Application::SetSpawner([this](const std::vector<std::string>& argv) {
      started.push_back(argv);
      return true;
    });
  }
  void TearDown() override {
    // An empty function takes the recorder out and brings the real launcher back.
    Application::SetSpawner({});
    // One test switches this on; left set, it would make later tests run as if there were no
    // window.
    Application::isBatchMode = false;
    Application::OverrideSystemLanguage(std::nullopt);
  }
  // One entry per launch, each the whole argument list with the program name first.
  std::vector<std::vector<std::string>> started;
};

TEST_F(ApplicationFixture, OpensOnlyWebAndMailAddressesAsOneArgument) {
  struct Row {
    std::string url;
    bool opens;
  };
  const Row rows[] = {
      {"https://play.example.com/store/apps/details?id=cannon.ridge&hl=en", true},
      {"HTTP://example.com", true},
      {"mailto:support@example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"xdg-open", false},
      {"", false},
      {"https://", false},
      {"https:///path", false},
      {"https:example.com", false},
      {"mailto:", false},
      {"https://example.com/a b", false},  // a space would split the address in a shell
      {"https://example.com/\n--help", false},
      {"-https://example.com", false},               // no option can ride in as the scheme
      {"https://example.com/$(reboot);`id`", true},  // harmless: no shell ever sees it
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.url);
    // Without this the second accepted row would find two launches instead of one.
    started.clear();
    EXPECT_EQ(Application::OpenURL(r.url), r.opens);
    if (r.opens) {
      // An assertion that ends the test, because the next line indexes the first entry.
      ASSERT_EQ(started.size(), 1u);
      EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", r.url}));
    } else {
      // A false result is not enough: a refused address must not reach the launcher either.
      EXPECT_TRUE(started.empty());
    }
  }
}

TEST_F(ApplicationFixture, RefusalsAndWindowlessRunsAreLogged) {
  LogCapture log;
  std::string why;
  EXPECT_FALSE(Application::IsOpenableUrl("ftp://example.com", &why));
  EXPECT_EQ(why, "scheme not allowed");
  EXPECT_FALSE(Application::OpenURL("ftp://example.com"));
  EXPECT_TRUE(log.Contains("OpenURL refused 'ftp://example.com': scheme not allowed"));

  // Without a window and with the real spawner, the address is only logged.
  Application::SetSpawner({});
  // The recorder is gone by now, so this flag has to be set before the call to keep the address
  // from the real launcher.
  Application::isBatchMode = true;
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  EXPECT_TRUE(log.Contains("not opened: no window"));
}

// Region, encoding and modifier do not affect the result, nor does letter case: "de_DE@euro" is
// German and "RU_ru" Russian. "C" and "POSIX" count as English, while an empty or unlisted tag
// gives Unknown.
TEST_F(ApplicationFixture, DeviceLanguageFromLocaleTags) {
  struct Row {
    const char* tag;
    SystemLanguage language;
  };
  const Row rows[] = {
      {"ru_RU.UTF-8", SystemLanguage::Russian}, {"ru", SystemLanguage::Russian},
      {"en_GB:en", SystemLanguage::English},    {"de_DE@euro", SystemLanguage::German},
      {"C", SystemLanguage::English},           {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},       {"pt-BR", SystemLanguage::Portuguese},
      {"xx_YY", SystemLanguage::Unknown},       {"", SystemLanguage::Unknown},
      {"RU_ru", SystemLanguage::Russian},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tag);
    EXPECT_EQ(Application::ParseLanguageTag(r.tag), r.language);
  }
  // The override wins over whatever the machine's environment says, which makes the next two
  // checks repeatable.
  Application::OverrideSystemLanguage(SystemLanguage::German);
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::German);
  EXPECT_STREQ(Application::ToString(Application::systemLanguage()), "German");
}

// The first variable that is neither unset nor empty decides, in the order LC_ALL, LC_MESSAGES,
// LANG. So "C" in LC_ALL gives English even with a Russian LANG. With none set the answer is
// English, unlike the Unknown that an empty tag gets from the parser.
TEST(Application, DeviceLanguageFromTheEnvironment) {
  // nullptr: the variable is not set.
  struct Row {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    SystemLanguage language;
  };
  const Row rows[] = {
      {nullptr, nullptr, "ru_RU.UTF-8", SystemLanguage::Russian},
      {nullptr, nullptr, "de_DE", SystemLanguage::German},
      {nullptr, nullptr, "C", SystemLanguage::English},
      {nullptr, nullptr, "POSIX", SystemLanguage::English},
      {nullptr, nullptr, nullptr, SystemLanguage::English},
      {"", "", "", SystemLanguage::English},
      {"", nullptr, "ru_RU.UTF-8", SystemLanguage::Russian},  // empty counts as unset
      {"en_US.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", SystemLanguage::English},
      {nullptr, "ru_RU.UTF-8", "en_GB.UTF-8", SystemLanguage::Russian},
      {"C", nullptr, "ru_RU.UTF-8", SystemLanguage::English},
  };
  for (const Row& r : rows) {
    // The dash keeps an unset variable apart from an empty one in a failure message.
    SCOPED_TRACE(testing::Message()
                 << (r.lcAll ? r.lcAll : "-") << " / " << (r.lcMessages ? r.lcMessages : "-")
                 << " / " << (r.lang ? r.lang : "-"));
    std::vector<std::string> asked;
    auto lookup = [&](const char* name) -> const char* {
      asked.emplace_back(name);
      std::string n = name;
      if (n == "LC_ALL") return r.lcAll;
      if (n == "LC_MESSAGES") return r.lcMessages;
      if (n == "LANG") return r.lang;
      // A real answer instead of null lets a stray lookup disturb the rows that expect English;
      // the recorded names catch it even where the result happens to agree.
      return "ru_RU.UTF-8";  // nothing else is consulted
    };
    EXPECT_EQ(Application::LanguageFromEnvironment(lookup), r.language);
    for (const std::string& name : asked)
      EXPECT_TRUE(name == "LC_ALL" || name == "LC_MESSAGES" || name == "LANG") << name;
  }
}

TEST(Application, TargetFrameRateIsTheClocksOwn) {
  int before = Time::targetFrameRate;
  Application::targetFrameRate = 30;
  EXPECT_EQ(Time::targetFrameRate, 30);
  // Restores the shared rate and also tests the other direction: a write to the clock must show
  // through Application.
  Time::targetFrameRate = before;
  EXPECT_EQ(Application::targetFrameRate, before);
}

}  // namespace
