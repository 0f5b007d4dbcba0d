/*
 * Judges a streak from two local times, weighing the calendar-day step against the hours elapsed.
 */
#include "progression/daily_streak.h"

#include "progression/date_time_text.h"

DailyStreak::Offer DailyStreak::Decide(const DateTime& last, const DateTime& now) {
  // A clock set back must not turn into a missed day and a fresh day 1.
  if (now < last) return Offer::Nothing;
  const int days = DayDifference(last, now);
  const double hours = HoursBetween(last, now);
  if (days == 1 && hours < 48) return Offer::GoesOn;
  // Day numbers repeat each year, so the hours catch long gaps: the same date a year later gives 0
  // days but 8760 hours, and restarts.
  if (days >= 2 || hours >= 48) return Offer::Restart;
  return Offer::Nothing;
}

int DailyStreak::DayDifference(const DateTime& last, const DateTime& now) {
  int days = DateTimeText::DayOfYear(now) - DateTimeText::DayOfYear(last);
  // From 31 December 2025 to 1 January 2026: 1 - 365 = -364, and adding 365 gives 1.
  if (days < 0) days += DateTimeText::DaysInYear(last.year);
  return days;
}

double DailyStreak::HoursBetween(const DateTime& last, const DateTime& now) {
  const auto seconds = DateTimeText::SecondsSinceEpoch(now) - DateTimeText::SecondsSinceEpoch(last);
  return static_cast<double>(seconds) / 3600.0;
}

const char* DailyStreak::Name(Offer offer) {
  switch (offer) {
    case Offer::GoesOn:
      return "GoesOn";
    case Offer::Restart:
      return "Restart";
    case Offer::Nothing:
      return "Nothing";
  }
  return "?";
}
