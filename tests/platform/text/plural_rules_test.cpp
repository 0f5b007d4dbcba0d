#include "platform/text/plural_rules.h"

#include <gtest/gtest.h>

#include "platform/text/smart_format.h"

namespace {

struct PluralCase {
  double count;
  int english;  // one|other
  int russian;  // one|few|many
};

// Forms worked out from the grammar: Russian takes "one" for 1 and x1 except 11, "few" for
// 2-4 and x2-x4 except 12-14, "many" for the rest; English has "one" only for exactly 1.
const PluralCase CASES[] = {
    {0, 1, 2},   {1, 0, 0},    {2, 1, 1},  {4, 1, 1},   {5, 1, 2},   {11, 1, 2},  {12, 1, 2},
    {14, 1, 2},  {21, 1, 0},   {22, 1, 1}, {25, 1, 2},  {101, 1, 0}, {111, 1, 2}, {112, 1, 2},
    {122, 1, 1}, {1001, 1, 0}, {-1, 0, 0}, {-22, 1, 1}, {1.5, 1, 1}, {0.5, 1, 1},
};

TEST(PluralRules, FormIndexInEnglishAndRussian) {
  for (const PluralCase& c : CASES) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(PluralRules::FormIndex("en", c.count, 2), c.english);
    EXPECT_EQ(PluralRules::FormIndex("ru", c.count, 3), c.russian);
  }
}

TEST(PluralRules, FewerFormsThanTheLanguageHasAreClamped) {
  EXPECT_EQ(PluralRules::FormIndex("ru", 5, 2), 1);  // many -> the second of two forms
  EXPECT_EQ(PluralRules::FormIndex("ru", 3, 2), 1);
  EXPECT_EQ(PluralRules::FormIndex("en", 7, 1), 0);
  EXPECT_EQ(PluralRules::FormIndex("en", 7, 0), 0);
  EXPECT_EQ(PluralRules::FormIndex("de", 1, 2), 0);  // unknown languages follow English
  EXPECT_EQ(PluralRules::FormIndex("de", 2, 2), 1);
}

TEST(PluralRules, CoinWordsThroughThePlaceholder) {
  struct Row {
    int n;
    const char* en;
    const char* ru;
  };
  const Row rows[] = {{1, "1 coin", "1 монета"},     {2, "2 coins", "2 монеты"},
                      {5, "5 coins", "5 монет"},     {11, "11 coins", "11 монет"},
                      {21, "21 coins", "21 монета"}, {22, "22 coins", "22 монеты"},
                      {25, "25 coins", "25 монет"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    SmartArguments args{r.n};
    EXPECT_EQ(SmartFormat::Format("{0} {0:plural:coin|coins}", args, "en"), r.en);
    EXPECT_EQ(SmartFormat::Format("{0:plural:{} монета|{} монеты|{} монет}", args, "ru"), r.ru);
  }
}

}  // namespace
