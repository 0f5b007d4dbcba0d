#pragma once
// The daily calendar's rule: from the last claim and the current local time, whether the
// streak goes on with the next present, starts again at day 1, or pays nothing today.
//
// The arithmetic runs on the local date-time values themselves, not on time zones: a day is a
// calendar date and an hour is an hour of the wall clock, so a daylight-saving change neither
// adds nor removes a day.

#include "state/date_time.h"

struct DailyStreak {
  enum class Offer {
    /// Claimed the calendar day before (under 48 hours ago): the next present.
    GoesOn,
    /// Two or more calendar days since, or 48 hours or more: day 1 again.
    Restart,
    /// Claimed today already, or the clock reads earlier than the last claim.
    Nothing,
  };

  static Offer Decide(const DateTime& last, const DateTime& now);

  /// now's day of the year minus last's; when that is negative (the year turned), last's
  /// year's days are added.
  static int DayDifference(const DateTime& last, const DateTime& now);
  /// Hours from last to now, fractional; negative when now is earlier.
  static double HoursBetween(const DateTime& last, const DateTime& now);

  /// "GoesOn", "Restart", "Nothing".
  static const char* Name(Offer offer);
};
