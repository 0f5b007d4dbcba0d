/*
 * Keeps the calendar's position and last claim in memory and carries them to and from the
 * preferences. Load must run first, or Decide and Claim work from day index 0 with no claim known.
 * Decide leaves the timing rule to DailyStreak and moves the index only on a restart. Claim and
 * BeginCalendar change both values together and save at once.
 */
#include "progression/daily_rewards_state.h"

#include <string>

#include "platform/core/log.h"
#include "platform/store/player_prefs.h"
#include "progression/date_time_text.h"
#include "state/catalogues.h"
#include "state/rewards_database.h"

DailyRewardsState::DailyRewardsState() : rewardsDB(&Catalogues::Shared().Rewards_DB) {}

int DailyRewardsState::daysCount() const {
  return rewardsDB ? rewardsDB->rewardsCount() : 0;
}

int DailyRewardsState::Wrap(int index) const {
  const int days = daysCount();
  if (days <= 0) return 0;
  // C++ keeps the sign of the dividend, so days is added before the second modulo: with 7 days, -1
  // becomes -1 + 7 = 6, and 9 becomes 2.
  return ((index % days) + days) % days;
}

void DailyRewardsState::Load() {
  const int stored = PlayerPrefs::GetInt(NEXT_INDEX_KEY, 0);
  nextRewardIndex = Wrap(stored);
  if (nextRewardIndex != stored) {
    Log::Warning("DailyRewards: ", NEXT_INDEX_KEY, " ", stored, " is outside the ", daysCount(),
                 " days of the calendar; day index ", nextRewardIndex, " is offered next");
  }
  // Cleared before the early return below, so a repeated Load cannot keep an older claim.
  lastClaim.reset();
  const std::string text = PlayerPrefs::GetString(CLAIM_TIME_KEY, "");
  if (text.empty()) return;
  lastClaim = DateTimeText::Parse(text);
  if (!lastClaim) {
    Log::Warning("DailyRewards: ", CLAIM_TIME_KEY, " \"", text,
                 "\" is not a date and time; read as no claim");
  }
}

DailyStreak::Offer DailyRewardsState::Decide(const DateTime& now) {
  using Offer = DailyStreak::Offer;
  if (!lastClaim) {
    Log::Info("111111");
    return Offer::GoesOn;
  }
  const DateTime& last = *lastClaim;
  if (now < last) {
    Log::Warning("DailyRewards: the clock reads ", DateTimeText::Format(now),
                 ", before the last claim at ", DateTimeText::Format(last),
                 "; nothing is offered until it passes it");
    return Offer::Nothing;
  }
  if (DateTimeText::DayOfYear(now) < DateTimeText::DayOfYear(last)) {
    Log::Info("Difference DayOfYear Second: ", DailyStreak::DayDifference(last, now));
  }
  const Offer offer = DailyStreak::Decide(last, now);
  switch (offer) {
    case Offer::GoesOn:
      Log::Info("1");
      break;
    case Offer::Restart:
      Log::Info("2");
      // lastClaim stays as it was, so asking again before the claim still answers Restart. The
      // preference is set here without a Save.
      nextRewardIndex = 0;
      PlayerPrefs::SetInt(NEXT_INDEX_KEY, 0);
      break;
    case Offer::Nothing:
      Log::Info("Desactivate");
      break;
  }
  return offer;
}

void DailyRewardsState::BeginCalendar(const DateTime& now) {
  nextRewardIndex = 0;
  // The index stays at 0 while the time is stored: a Decide later the same day answers Nothing,
  // and the next day offers index 0.
  lastClaim = now;
  PlayerPrefs::SetInt(NEXT_INDEX_KEY, 0);
  PlayerPrefs::SetString(CLAIM_TIME_KEY, DateTimeText::Format(now));
  if (!PlayerPrefs::Save()) Log::Warning("DailyRewards: the calendar's start could not be saved");
}

int DailyRewardsState::Claim(const DateTime& now) {
  // Taken before the index moves, because the caller pays by the returned index. With 7 days,
  // claiming 6 leaves 0 as next.
  const int claimed = nextRewardIndex;
  nextRewardIndex = Wrap(claimed + 1);
  lastClaim = now;
  PlayerPrefs::SetInt(NEXT_INDEX_KEY, nextRewardIndex);
  PlayerPrefs::SetString(CLAIM_TIME_KEY, DateTimeText::Format(now));
  // A crash before the usual save at exit must not hand the same present out twice.
  if (!PlayerPrefs::Save()) Log::Warning("DailyRewards: the claim could not be written to disk");
  return claimed;
}

const RewardItem& DailyRewardsState::Present(int index) const {
  if (!rewardsDB) {
    // Static, so the returned reference stays valid after the call.
    static const RewardItem nothing{};
    return nothing;
  }
  return rewardsDB->GetReward(Wrap(index));
}
