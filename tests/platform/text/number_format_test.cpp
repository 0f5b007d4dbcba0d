/*
 * Pins down how numbers are written in English and Russian: digit groups, decimal marks, rounding,
 * and the text shown for values that are not finite.
 */
#include "platform/text/number_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Kept as a std::string so that "1" + NBSP + "000" compiles; two plain literals cannot be added.
const std::string NBSP = "\u00A0";

TEST(NumberFormat, DigitGroupsPerLanguage) {
  struct Row {
    long long v;
    std::string en, ru;
  };
  const Row rows[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {1000, "1,000", "1" + NBSP + "000"},
      {12500, "12,500", "12" + NBSP + "500"},
      {1234567, "1,234,567", "1" + NBSP + "234" + NBSP + "567"},
      {-1500, "-1,500", "-1" + NBSP + "500"},
      {100000, "100,000", "100" + NBSP + "000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.v);
    EXPECT_EQ(NumberFormat::Grouped(r.v, "en"), r.en);
    EXPECT_EQ(NumberFormat::Grouped(r.v, "ru"), r.ru);
  }
}

TEST(NumberFormat, FixedDecimalsRoundAndUseTheLanguagesMark) {
  EXPECT_EQ(NumberFormat::Format(1234.5, 2, true, "en"), "1,234.50");
  EXPECT_EQ(NumberFormat::Format(1234.5, 2, true, "ru"), "1" + NBSP + "234,50");
  EXPECT_EQ(NumberFormat::Format(1234.5, 1, false, "ru"), "1234,5");
  // With no decimals the mark disappears as well, and 2.675 rounds up to a bare 3.
  EXPECT_EQ(NumberFormat::Format(2.675, 0, true, "en"), "3");
  EXPECT_EQ(NumberFormat::Format(0.125, 2, false, "en"), "0.12");  // 0.125 is exact: ties to even
  EXPECT_EQ(NumberFormat::Format(999.996, 2, true, "en"), "1,000.00");  // carry into a new group
  EXPECT_EQ(NumberFormat::Format(-0.001, 2, true, "en"), "0.00");       // no minus on a zero
}

TEST(NumberFormat, BrokenNumbersShowAsZero) {
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<double>::quiet_NaN(), 0, true, "en"), "0");
  // The zero still follows the requested format: one decimal and the Russian comma give "0,0".
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<double>::infinity(), 1, true, "ru"), "0,0");
  EXPECT_EQ(NumberFormat::Plain(std::numeric_limits<double>::infinity(), false, "en"), "0");
}

TEST(NumberFormat, PlainIsShortestWithoutGroups) {
  // Widened to double, 0.1f is about 0.100000001. The flag asks for the shortest digits that
  // identify the value as a float, which gives 0.1.
  EXPECT_EQ(NumberFormat::Plain(0.1f, true, "en"), "0.1");
  EXPECT_EQ(NumberFormat::Plain(2.5, false, "ru"), "2,5");
  EXPECT_EQ(NumberFormat::Plain(40000, false, "en"), "40000");
  // Negative zero compares equal to zero but carries a sign bit, which must not show up as "-0".
  EXPECT_EQ(NumberFormat::Plain(-0.0, false, "en"), "0");
}

}  // namespace
