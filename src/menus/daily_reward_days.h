#pragma once
// DailyRewardDays: the day label of one cell of the daily calendar ("Day 3"), a localised text
// whose smart-string argument {day} is the 1-based day number.

#include "platform/core/component.h"
#include "platform/core/object.h"

class LocalizedLabel;

class DailyRewardDays : public Component {
 public:
  /// 1-based day of the calendar.
  int day = 1;
  /// The label on the "progression/day_number" entry.
  Ref<LocalizedLabel> LocalizeDailyRewardDays;

  /// Writes the label again with the current day.
  void UpdateSmartString();
};
