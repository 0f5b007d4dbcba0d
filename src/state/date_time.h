#pragma once
// A local calendar date and time to the second, as the network time service reports it.

#include <compare>

struct DateTime {
  int year = 1;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;

  auto operator<=>(const DateTime&) const = default;
};
