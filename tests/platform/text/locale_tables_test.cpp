// Checks the game's own string tables in assets/locales.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "platform/text/localization_settings.h"
#include "platform/text/smart_format.h"
#include "platform/text/string_database.h"

namespace {

// The path is joined from adjacent string literals, so CR_ASSETS_DIR must expand to a literal.
const std::string FOLDER = CR_ASSETS_DIR "/locales";

// The argument names a pattern uses, e.g. {"0", "level"}.
std::set<std::string> Selectors(const std::string& pattern) {
  std::set<std::string> out;
  // A name counts only when a colon or closing brace follows it, so "{0:N0} {0:plural:coin|coins}"
  // yields just "0". The empty {} inside a plural form has no name and is not matched.
  static const std::regex PLACEHOLDER(R"(\{([A-Za-z0-9_]+)[:}])");
  for (std::sregex_iterator it(pattern.begin(), pattern.end(), PLACEHOLDER), end; it != end; ++it)
    out.insert((*it)[1]);
  return out;
}

class LocaleTables : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use the tables without
  // checking the load again.
  void SetUp() override { ASSERT_TRUE(db.Load(FOLDER)); }
  StringDatabase db;
};

TEST_F(LocaleTables, EnglishFirstRussianSecond) {
  ASSERT_EQ(db.locales().size(), 2u);
  EXPECT_EQ(db.locales()[0].code, "en");
  EXPECT_EQ(db.locales()[1].code, "ru");
  EXPECT_EQ(db.locales()[1].nativeName, "Русский");
}

TEST_F(LocaleTables, EveryEntryExistsInBothLanguagesWithTheSameArguments) {
  // With no tables the loops below would run zero times and the test would pass without checking
  // anything.
  ASSERT_FALSE(db.Tables("en").empty());
  EXPECT_EQ(db.Tables("en"), db.Tables("ru"));
  static const std::regex KEY("^[a-z][a-z0-9_]*$");
  for (const std::string& table : db.Tables("en")) {
    std::vector<std::string> en = db.Keys("en", table), ru = db.Keys("ru", table);
    // Compared as sets, because the two files may list their keys in a different order.
    EXPECT_EQ(std::set<std::string>(en.begin(), en.end()),
              std::set<std::string>(ru.begin(), ru.end()))
        << table;
    for (const std::string& key : en) {
      SCOPED_TRACE(table + "/" + key);
      EXPECT_TRUE(std::regex_match(key, KEY));
      const std::string* e = db.Find("en", table, key);
      const std::string* r = db.Find("ru", table, key);
      // The key comparison above does not stop the test, so a key missing in Russian can still get
      // this far. This must stay an ASSERT, as the pointers are dereferenced next.
      ASSERT_TRUE(e && r);
      EXPECT_FALSE(e->empty());
      EXPECT_FALSE(r->empty());
      // Word order and the number of uses may differ between languages, but an argument that is
      // dropped or misspelt in one of them shows up here.
      EXPECT_EQ(Selectors(*e), Selectors(*r));
    }
  }
}

TEST_F(LocaleTables, EveryEntryFormatsCleanlyForManyCounts) {
  for (const char* codeText : {"en", "ru"}) {
    const std::string code = codeText;
    for (const std::string& table : db.Tables(code)) {
      for (const std::string& key : db.Keys(code, table)) {
        // These reach each Russian plural form: 1 and 21 take the first, 2 and 22 the second, the
        // rest the third. 1500 also needs a digit group separator.
        for (int n : {0, 1, 2, 5, 11, 21, 22, 25, 1500}) {
          // Position 0 holds n and position 1 holds n + 1; the names set below are the other
          // arguments on offer. A text that uses a new name needs it added here, or the error
          // check fails.
          SmartArguments args{n, n + 1};
          args.Set("level", n);
          args.Set("playerLevel", n);
          args.Set("day", n);
          std::string error;
          std::string text = SmartFormat::Format(*db.Find(code, table, key), args, code, &error);
          EXPECT_EQ(error, "") << code << " " << table << "/" << key;
          // A placeholder that cannot be filled stays in the text with its braces, so a leftover
          // brace betrays it.
          EXPECT_EQ(text.find('{'), std::string::npos) << code << " " << table << "/" << key;
        }
      }
    }
  }
}

TEST_F(LocaleTables, RussianCountsReadGrammatically) {
  struct Row {
    const char* table;
    const char* key;
    int n;
    const char* text;
  };
  // 12 ends in 2 but takes the third form like the other teens, while 21 goes back to the
  // singular. The booster row needs the accusative "секунду" after its verb, so its forms cannot
  // be copied from a plain count.
  const Row rows[] = {
      {"common", "coins_amount", 1, "1 монета"},
      {"common", "coins_amount", 3, "3 монеты"},
      {"common", "coins_amount", 12, "12 монет"},
      {"common", "diamonds_amount", 21, "21 алмаз"},
      {"common", "diamonds_amount", 24, "24 алмаза"},
      {"progression", "boxes_count", 5, "5 сундуков"},
      {"battle", "stars_earned", 2, "2 звезды"},
      {"hangar", "booster_duration", 1, "Действует 1 секунду"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(SmartFormat::Format(*db.Find("ru", r.table, r.key), SmartArguments{r.n}, "ru"),
              r.text);
  }
  // 12500 takes the third plural form, and its digit groups are split by a no-break space, which
  // an ordinary space in the expected text would not match.
  EXPECT_EQ(
      SmartFormat::Format(*db.Find("ru", "common", "coins_amount"), SmartArguments{12500}, "ru"),
      "12\u00A0500 монет");
  EXPECT_EQ(
      SmartFormat::Format(*db.Find("en", "common", "coins_amount"), SmartArguments{12500}, "en"),
      "12,500 coins");
}

// The catalogues name their texts by key in the "catalogue" table.
TEST_F(LocaleTables, CatalogueKeysHaveTexts) {
  std::vector<std::string> keys;
  // An ASSERT returns only from the function it stands in, here the lambda, and needs that
  // function to return void.
  auto collect = [&](const char* file, const char* list, std::vector<const char*> fields) {
    std::ifstream in(std::string(CR_ASSETS_DIR "/catalogues/") + file);
    // With exceptions turned off, broken or unreadable input gives a discarded value, which the
    // next line reports with the file name.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << file;
    for (const nlohmann::json& e : doc[list])
      for (const char* f : fields) keys.push_back(e.at(f).get<std::string>());
  };
  collect("tanks.json", "tankDataItems", {"localizeTankName"});
  collect("boosters.json", "boosterItems", {"LocalizeBoosterName", "LocalizeBoosterDescription"});
  // A list name absent from the document reads as null and yields no keys, so a minimum count is
  // needed to notice when too little was collected.
  ASSERT_GE(keys.size(), 10u);
  for (const std::string& key : keys) {
    EXPECT_TRUE(db.Find("en", "catalogue", key)) << key;
    EXPECT_TRUE(db.Find("ru", "catalogue", key)) << key;
  }
}

}  // namespace
