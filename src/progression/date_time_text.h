#pragma once
// Calendar arithmetic and the one text form of a local date and time, "yyyy-MM-dd HH:mm:ss",
// used for the stored claim time and for the network time's reply.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/date_time.h"

struct DateTimeText {
  /// "2026-12-26 09:05:00": zero-padded, 24-hour, the same on every device.
  static std::string Format(const DateTime& t);
  /// Exactly the Format form, of a real calendar moment (years 1 to 9999, no 30 February, no
  /// second 60); anything else is nullopt.
  static std::optional<DateTime> Parse(std::string_view text);

  static bool IsLeapYear(int year);
  static int DaysInYear(int year);
  static int DaysInMonth(int year, int month);
  /// Whether every field is in range for a real date and time.
  static bool IsValid(const DateTime& t);
  /// 1 for 1 January, up to 365 or 366 for 31 December.
  static int DayOfYear(const DateTime& t);
  /// Seconds from 1970-01-01 00:00:00 counting the fields as they stand (no time zone).
  static int64_t SecondsSinceEpoch(const DateTime& t);
};
