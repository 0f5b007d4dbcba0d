/*
 * Tests the date rules behind the daily reward streak: the offer for a pair of moments, the
 * wall-clock hours between them, and the text form in which moments are stored. Most inputs are
 * written as text and parsed, so the streak tests also depend on the parser tested further down.
 * The tables gather the awkward cases, such as year turns, leap days, daylight-saving changes and
 * a clock set back.
 */
#include "progression/daily_streak.h"

#include <gtest/gtest.h>

#include "progression/date_time_text.h"

namespace {

using Offer = DailyStreak::Offer;

// Reports an unreadable text as a failure and returns a default DateTime so that the test can
// continue.
DateTime At(const char* text) {
  std::optional<DateTime> t = DateTimeText::Parse(text);
  EXPECT_TRUE(t) << text;
  return t.value_or(DateTime{});
}

TEST(DailyStreak, DecidesFromTheLastClaimAndNow) {
  struct Row {
    const char* what;
    const char* last;
    const char* now;
    Offer offer;
    // When the plain difference is negative, the length of the last claim's year is added. From 31
    // December 2025 (day 365) to 1 January it is 1 - 365 + 365 = 1; from 12 to 10 March 2026 it is
    // 69 - 71 + 365 = 363.
    int days;  // the day-of-year difference, year turn included
  };
  // Daylight-saving rows use the European dates of 2026 (forward 29 March, back 25 October):
  // the wall-clock values are all that count.
  const Row rows[] = {
      {"same day", "2026-03-10 08:00:00", "2026-03-10 22:00:00", Offer::Nothing, 0},
      {"same second", "2026-03-10 08:00:00", "2026-03-10 08:00:00", Offer::Nothing, 0},
      {"next day", "2026-03-10 08:00:00", "2026-03-11 20:00:00", Offer::GoesOn, 1},
      {"next day, two seconds via midnight", "2026-03-10 23:59:59", "2026-03-11 00:00:01",
       Offer::GoesOn, 1},
      {"next day, as far apart as it gets", "2026-03-10 00:00:00", "2026-03-11 23:59:59",
       Offer::GoesOn, 1},
      {"two days later, only 25.5 hours", "2026-03-10 23:00:00", "2026-03-12 00:30:00",
       Offer::Restart, 2},
      {"48 hours exactly", "2026-03-10 12:00:00", "2026-03-12 12:00:00", Offer::Restart, 2},
      {"a week later", "2026-03-10 12:00:00", "2026-03-17 09:00:00", Offer::Restart, 7},
      {"a year and a day later", "2025-03-10 12:00:00", "2026-03-11 11:00:00", Offer::Restart, 1},
      {"a year later to the day", "2025-03-10 12:00:00", "2026-03-10 12:00:00", Offer::Restart, 0},
      {"31 December to 1 January", "2025-12-31 22:00:00", "2026-01-01 09:00:00", Offer::GoesOn, 1},
      {"31 December of a leap year (day 366) to 1 January", "2024-12-31 23:00:00",
       "2025-01-01 00:30:00", Offer::GoesOn, 1},
      {"30 December of a leap year to 1 January", "2024-12-30 23:00:00", "2025-01-01 00:30:00",
       Offer::Restart, 2},
      {"31 December to 2 January", "2025-12-31 22:00:00", "2026-01-02 09:00:00", Offer::Restart, 2},
      {"28 February to 1 March, leap year", "2024-02-28 20:00:00", "2024-03-01 08:00:00",
       Offer::Restart, 2},
      {"28 February to 1 March", "2026-02-28 20:00:00", "2026-03-01 08:00:00", Offer::GoesOn, 1},
      {"over the spring change", "2026-03-28 21:00:00", "2026-03-29 21:00:00", Offer::GoesOn, 1},
      {"over the autumn change, 48.7 real hours", "2026-10-24 00:10:00", "2026-10-25 23:50:00",
       Offer::GoesOn, 1},
      {"the autumn change's repeated hour", "2026-10-25 02:30:00", "2026-10-25 02:10:00",
       Offer::Nothing, 0},
      {"clock back two days", "2026-03-12 10:00:00", "2026-03-10 10:00:00", Offer::Nothing, 363},
      {"clock back an hour", "2026-03-10 10:00:00", "2026-03-10 09:00:00", Offer::Nothing, 0},
      {"clock back over New Year", "2027-01-02 10:00:00", "2026-12-30 10:00:00", Offer::Nothing,
       362},
  };
  // The day difference alone does not settle the offer. A year and a day later it is 1 and the
  // streak still restarts, and with the clock set back two days it is 363 and nothing is offered.
  // The order of the moments and the real distance between them count too.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const DateTime last = At(row.last);
    const DateTime now = At(row.now);
    // Comparing names instead of enum values makes a failure print which offer was given.
    EXPECT_STREQ(DailyStreak::Name(DailyStreak::Decide(last, now)), DailyStreak::Name(row.offer));
    EXPECT_EQ(DailyStreak::DayDifference(last, now), row.days);
  }
}

TEST(DailyStreak, HoursCountTheWallClock) {
  EXPECT_DOUBLE_EQ(DailyStreak::HoursBetween(At("2026-03-10 23:30:00"), At("2026-03-11 00:00:00")),
                   0.5);
  EXPECT_DOUBLE_EQ(DailyStreak::HoursBetween(At("2024-12-31 00:00:00"), At("2025-01-01 00:00:00")),
                   24);
  // 29 February 2024 lies between the two, which makes it two full days.
  EXPECT_DOUBLE_EQ(DailyStreak::HoursBetween(At("2024-02-28 12:00:00"), At("2024-03-01 12:00:00")),
                   48);
  // An earlier second moment gives a negative result, not an absolute distance.
  EXPECT_DOUBLE_EQ(DailyStreak::HoursBetween(At("2026-03-10 10:00:00"), At("2026-03-10 09:00:00")),
                   -1);
}

TEST(DateTimeText, ReadsBackOnlyItsOwnFormOfARealMoment) {
  struct Row {
    const char* text;
    bool reads;
  };
  // The parser must reject near misses as well as nonsense. "2026-1-26 09:05:000" and "+026-12-26
  // 09:05:00" have the right length of 19 characters, so a length check alone would let them
  // through. The last rows have the right shape but name no real date or time, such as 31 April or
  // second 60.
  const Row rows[] = {
      {"2026-12-26 09:05:00", true},
      {"2024-02-29 23:59:59", true},
      {"0001-01-01 00:00:00", true},
      {"9999-12-31 23:59:59", true},
      {"", false},
      {"garbage", false},
      {"2026-12-26T09:05:00", false},
      {"2026-12-26 09:05", false},
      {" 2026-12-26 09:05:00", false},
      {"2026-12-26 09:05:00 ", false},
      {"12/26/2026 9:05:00 AM", false},
      {"2026-1-26 09:05:000", false},
      {"+026-12-26 09:05:00", false},
      {"0000-12-26 09:05:00", false},
      {"2026-02-29 10:00:00", false},
      {"2026-04-31 10:00:00", false},
      {"2026-13-01 10:00:00", false},
      {"2026-00-01 10:00:00", false},
      {"2026-12-00 10:00:00", false},
      {"2026-12-26 24:00:00", false},
      {"2026-12-26 23:60:00", false},
      {"2026-12-26 23:59:60", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::optional<DateTime> t = DateTimeText::Parse(row.text);
    ASSERT_EQ(t.has_value(), row.reads);
    if (t) {
      // Whatever is read must be written back to the identical text, so the stored form has one
      // spelling per moment.
      EXPECT_EQ(DateTimeText::Format(*t), row.text);
    }
  }
  // Each field is padded with zeros to its fixed width.
  EXPECT_EQ(DateTimeText::Format(DateTime{2026, 1, 2, 3, 4, 5}), "2026-01-02 03:04:05");
}

TEST(DateTimeText, DaysOfTheYear) {
  EXPECT_EQ(DateTimeText::DayOfYear(At("2026-01-01 00:00:00")), 1);
  // 31 + 28 + 1 = 60; the leap day makes it 61 in 2024.
  EXPECT_EQ(DateTimeText::DayOfYear(At("2026-03-01 00:00:00")), 60);
  EXPECT_EQ(DateTimeText::DayOfYear(At("2024-03-01 00:00:00")), 61);
  EXPECT_EQ(DateTimeText::DayOfYear(At("2026-12-31 00:00:00")), 365);
  EXPECT_EQ(DateTimeText::DayOfYear(At("2024-12-31 00:00:00")), 366);
  // 1900 divides by 100 but not by 400 and is a common year; 2000 divides by 400 and is a leap
  // year.
  EXPECT_EQ(DateTimeText::DaysInYear(1900), 365);
  EXPECT_EQ(DateTimeText::DaysInYear(2000), 366);
}

}  // namespace
