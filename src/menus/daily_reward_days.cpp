/*
 * Sets the label's "day" argument and then refreshes its text, so the new number is the one shown.
 */
#include "menus/daily_reward_days.h"

#include "menus/localized_label.h"

void DailyRewardDays::UpdateSmartString() {
  LocalizedLabel* label = LocalizeDailyRewardDays.get();
  if (!label) return;
  label->entry.SetArgument("day", day);
  label->entry.RefreshString();
}
