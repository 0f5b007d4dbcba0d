/*
 * Turns date-time fields into fixed-width text and back, and counts days and seconds between
 * dates. Parse checks the separators, then the digits, then IsValid, so a DateTime it returns is a
 * real moment. DayOfYear and SecondsSinceEpoch both count through DaysFromCivil and so share its
 * leap-year handling.
 */
#include "progression/date_time_text.h"

#include <cstdio>

namespace {

// Reads `count` decimal digits at text[at]; false when any is not a digit.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int* out) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  *out = value;
  return true;
}

// Days from 1970-01-01 to the given proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The year is counted from March, which puts the leap day last; January and February belong to
  // the year before.
  y -= m <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are shifted to round down: -1 gives -400 /
  // 400 = -1.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 =
  // 0.
  return era * 146097 + doe - 719468;
}

}  // namespace

std::string DateTimeText::Format(const DateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

std::optional<DateTime> DateTimeText::Parse(std::string_view text) {
  // yyyy-MM-dd HH:mm:ss
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  DateTime t;
  if (!Digits(text, 0, 4, &t.year) || !Digits(text, 5, 2, &t.month) ||
      !Digits(text, 8, 2, &t.day) || !Digits(text, 11, 2, &t.hour) ||
      !Digits(text, 14, 2, &t.minute) || !Digits(text, 17, 2, &t.second))
    return std::nullopt;
  if (!IsValid(t)) return std::nullopt;
  return t;
}

bool DateTimeText::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTimeText::DaysInYear(int year) {
  return IsLeapYear(year) ? 366 : 365;
}

int DateTimeText::DaysInMonth(int year, int month) {
  static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Guards the array index below; the 0 also makes IsValid reject every day of such a month.
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return DAYS[month - 1];
}

bool DateTimeText::IsValid(const DateTime& t) {
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour < 24 && t.minute >= 0 &&
         t.minute < 60 && t.second >= 0 && t.second < 60;
}

int DateTimeText::DayOfYear(const DateTime& t) {
  // 1 March is day 60 in a common year and 61 in a leap year.
  return static_cast<int>(DaysFromCivil(t.year, t.month, t.day) - DaysFromCivil(t.year, 1, 1)) + 1;
}

int64_t DateTimeText::SecondsSinceEpoch(const DateTime& t) {
  // The 64-bit day count widens the sum: 1970-01-02 01:00:00 gives 86400 + 3600 = 90000.
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}
