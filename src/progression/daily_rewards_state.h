#pragma once
// What the daily calendar remembers between runs, in the preferences store: the present offered
// next and the time of the last claim. The calendar window reads it, asks it what today brings
// and claims through it; paying the present is the window's.
//
//   DailyRewardsState daily;
//   daily.Load();
//   if (daily.Decide(now) != DailyStreak::Offer::Nothing) { ...offer daily.nextRewardIndex... }
//   int claimed = daily.Claim(now);            // on the claim button
//   const RewardItem& present = daily.Present(claimed);

#include <optional>

#include "progression/daily_streak.h"
#include "state/date_time.h"

struct RewardsDatabase;
struct RewardItem;

class DailyRewardsState {
 public:
  /// int, default 0: index of the present offered next (0 = day 1).
  static constexpr const char* NEXT_INDEX_KEY = "Next_Reward_Index";
  /// string, default empty: time of the last claim in the DateTimeText form.
  static constexpr const char* CLAIM_TIME_KEY = "Reward_Claim_DateTime";

  /// The calendar (the shared catalogue unless set otherwise).
  const RewardsDatabase* rewardsDB = nullptr;
  /// Index of the present offered next, always inside the calendar.
  int nextRewardIndex = 0;
  /// The last claim; nullopt before the first one.
  std::optional<DateTime> lastClaim;

  DailyRewardsState();
  explicit DailyRewardsState(const RewardsDatabase& rewards) : rewardsDB(&rewards) {}

  /// Reads both preferences. An index outside the calendar is taken modulo its length; a claim
  /// time that does not read back is treated as no claim. Both are logged.
  void Load();
  /// What now brings. Without a claim the present at nextRewardIndex is offered (GoesOn); on a
  /// Restart nextRewardIndex and its preference go back to day 1.
  DailyStreak::Offer Decide(const DateTime& now);
  /// The first offer, made without a claim: day 1 is offered and now is stored as the claim
  /// time, so the streak counts from this start. Both preferences are written to disk.
  void BeginCalendar(const DateTime& now);
  /// Takes the present at nextRewardIndex: the index moves on (day 1 after the last day), the
  /// claim time becomes now, and both preferences are written to disk. Returns the index
  /// claimed.
  int Claim(const DateTime& now);
  /// The calendar's entry for a day index, taken modulo the calendar's length.
  const RewardItem& Present(int index) const;
  /// Days in the calendar.
  int daysCount() const;

 private:
  int Wrap(int index) const;
};
