/*
 * Runs patterns through SmartFormat::Format with a language code and a set of arguments and
 * compares the finished strings. The tests cover filling by position and by name, English and
 * Russian number formats, plural choices, and placeholders that cannot be filled. Tests that check
 * errors start each row with a fresh error string, so nothing carries over from the row before.
 */
#include "platform/text/smart_format.h"

#include <gtest/gtest.h>

namespace {

const std::string NBSP = "\u00A0";

TEST(SmartFormat, FillsPositionalAndNamedArguments) {
  SmartArguments args{12, "Hornet"};
  args.Set("level", 7);
  args.Set("count", std::size_t{3});
  struct Row {
    const char* pattern;
    std::string en;
  };
  const Row rows[] = {
      {"{0} of {1}", "12 of Hornet"},
      {"{1} needs level {level}", "Hornet needs level 7"},
      {"{level}{level}", "77"},
      {"{count} left", "3 left"},
      {"no placeholders", "no placeholders"},
      {"{{literal}} {0}", "{literal} 12"},
      {"", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pattern);
    std::string error;
    EXPECT_EQ(SmartFormat::Format(r.pattern, args, "en", &error), r.en);
    EXPECT_EQ(error, "");
  }
}

TEST(SmartFormat, NumberFormatsFollowTheLanguage) {
  SmartArguments args{12500, 2.5f, 1234.567};
  // D rounds to a whole number and adds no groups: 1234.567 gives 1235, where N2 gives 1,234.57.
  EXPECT_EQ(SmartFormat::Format("{0:N0} / {1} / {2:N2} / {2:F1} / {2:D}", args, "en"),
            "12,500 / 2.5 / 1,234.57 / 1234.6 / 1235");
  EXPECT_EQ(SmartFormat::Format("{0:N0} / {1} / {2:N2} / {2:F1}", args, "ru"),
            "12" + NBSP + "500 / 2,5 / 1" + NBSP + "234,57 / 1234,6");
  // Plain {0} of a whole number has no groups: levels and counts read "1000", not "1,000".
  EXPECT_EQ(SmartFormat::Format("{0}", args, "en"), "12500");
}

TEST(SmartFormat, PluralChoiceMayNestOtherPlaceholders) {
  SmartArguments args{3};
  args.Set("name", "Hornet");
  // Argument 0 picks the branch, and an empty {} inside it stands for that same number.
  EXPECT_EQ(SmartFormat::Format("{0:plural:{name} has {} box|{name} has {:N0} boxes}", args, "en"),
            "Hornet has 3 boxes");
  SmartArguments many{12000};
  // Russian has three forms, and 12000 takes the third.
  EXPECT_EQ(SmartFormat::Format("{0:p:{:N0} монета|{:N0} монеты|{:N0} монет}", many, "ru"),
            "12" + NBSP + "000 монет");
}

TEST(SmartFormat, ProblemsLeaveThePlaceholderVisibleAndReportTheFirst) {
  SmartArguments args{5, "text"};
  struct Row {
    const char* pattern;
    const char* result;
    const char* error;
  };
  // A placeholder that fails is copied as written while the others are still filled. The
  // eleven-digit index is too large for a 32-bit int and has to read as a missing argument, not
  // wrap round to a real one.
  const Row rows[] = {
      {"a {3} b", "a {3} b", "no argument '3'"},
      {"a {who} {0}", "a {who} 5", "no argument 'who'"},
      {"{1:plural:x|y}", "{1:plural:x|y}", "plural choice on text '1'"},
      {"{1:N0}", "{1:N0}", "number format on text '1'"},
      {"{0:X9}", "{0:X9}", "unknown format 'X9'"},
      {"{0} and {0", "5 and {0", "unclosed '{'"},
      {"{99999999999}", "{99999999999}", "no argument '99999999999'"},
      {"{}", "{}", "no argument ''"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pattern);
    std::string error;
    EXPECT_EQ(SmartFormat::Format(r.pattern, args, "en", &error), r.result);
    EXPECT_EQ(error, r.error);
  }
}

}  // namespace
