/*
 * Checks how the daily reward calendar is claimed, stored, reloaded and judged against the clock.
 * Claim pays the current day, advances the index and writes both values to the preferences, Load
 * reads them back, and Decide compares a moment with the last claim. The tests use a fixed ten-day
 * calendar and pass the time in, so results do not depend on the real clock. A TestGame is created
 * before the preferences are touched, so that stored values do not leak from one test or table row
 * into the next.
 */
#include "progression/daily_rewards_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/store/player_prefs.h"
#include "progression/date_time_text.h"
#include "state/catalogues.h"
#include "state/rewards_database.h"
#include "support/test_game.h"

namespace {

using Offer = DailyStreak::Offer;
using Type = RewardItem::RewardType;

// A text that does not parse fails the test but still yields a default DateTime, so the caller can
// carry on.
DateTime At(const char* text) {
  std::optional<DateTime> t = DateTimeText::Parse(text);
  EXPECT_TRUE(t) << text;
  return t.value_or(DateTime{});
}

// Ten days of 10, 20, ... diamonds, with boxes on days 5 and 10.
RewardsDatabase TenDays() {
  RewardsDatabase db;
  for (int i = 0; i < 10; ++i) db.rewardItems.push_back({Type::Diamonds, (i + 1) * 10});
  // Indexes start at 0, so 4 and 9 are days 5 and 10; the boxes replace the 50 and 100 diamonds
  // set by the loop.
  db.rewardItems[4] = {Type::MediumLootBox, 1};
  db.rewardItems[9] = {Type::LargeLootBox, 1};
  return db;
}

TEST(DailyRewardsState, ClaimsGoRoundTheCalendarAndSurviveARestart) {
  TestGame game;  // a fresh preferences file
  const RewardsDatabase db = TenDays();
  DailyRewardsState daily(db);
  daily.Load();
  EXPECT_EQ(daily.nextRewardIndex, 0);
  EXPECT_FALSE(daily.lastClaim);

  DateTime now = At("2026-12-20 09:00:00");
  for (int day = 0; day < 10; ++day) {
    // Claim returns the index it has just paid, not the one that comes next.
    EXPECT_EQ(daily.Claim(now), day);
    // A plain field increment with no carry into the next month. Ten steps from 20 December end on
    // the 30th, so the date stays real.
    now.day += 1;
  }
  EXPECT_EQ(daily.nextRewardIndex, 0) << "day 10 claimed: day 1 comes next";
  EXPECT_EQ(daily.Claim(At("2026-12-30 21:15:07")), 0);

  // The claim is on disk, in the one text form.
  PlayerPrefs::Load();
  // Index 0 was claimed for the second time just above, so the stored next index is 1.
  EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardsState::NEXT_INDEX_KEY), 1);
  EXPECT_EQ(PlayerPrefs::GetString(DailyRewardsState::CLAIM_TIME_KEY), "2026-12-30 21:15:07");
  // A second object stands for the restarted game: whatever it knows must come from the
  // preferences.
  DailyRewardsState again(db);
  again.Load();
  EXPECT_EQ(again.nextRewardIndex, 1);
  ASSERT_TRUE(again.lastClaim);
  EXPECT_EQ(DateTimeText::Format(*again.lastClaim), "2026-12-30 21:15:07");
}

TEST(DailyRewardsState, StoredValuesThatDoNotFitAreReadSafely) {
  struct Row {
    const char* what;
    int index;              // stored "Next_Reward_Index" (when indexText is null)
    const char* indexText;  // or the index stored as text
    const char* claim;      // stored "Reward_Claim_DateTime" (null: none)
    int expectIndex;
    const char* expectClaim;  // null: no claim
    const char* expectLog;    // null: nothing logged
  };
  // An index outside 0..9 wraps into the calendar and is logged: 57 becomes 7, 10 becomes 0 and -3
  // becomes 7, never a negative remainder. An index stored as text reads as 0 without a log line.
  // A claim time that does not parse counts as no claim, yet leaves the index alone; an empty one
  // does the same silently.
  const Row rows[] = {
      {"good values", 3, nullptr, "2026-12-25 18:00:00", 3, "2026-12-25 18:00:00", nullptr},
      {"index past the calendar", 57, nullptr, nullptr, 7, nullptr, "57 is outside the 10 days"},
      {"index of the calendar's length", 10, nullptr, nullptr, 0, nullptr, "10 is outside"},
      {"negative index", -3, nullptr, nullptr, 7, nullptr, "-3 is outside"},
      {"index stored as text", 0, "5", nullptr, 0, nullptr, nullptr},
      {"garbage claim time", 2, nullptr, "garbage", 2, nullptr, "\"garbage\" is not a date"},
      {"impossible claim date", 2, nullptr, "2026-02-30 10:00:00", 2, nullptr, "is not a date"},
      {"claim time in another form", 2, nullptr, "12/25/2026 6:00:00 PM", 2, nullptr,
       "is not a date"},
      {"empty claim time", 2, nullptr, "", 2, nullptr, nullptr},
  };
  const RewardsDatabase db = TenDays();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Created anew for each row, so a row without a claim does not find the one stored by the row
    // before.
    TestGame game;
    if (row.indexText)
      PlayerPrefs::SetString(DailyRewardsState::NEXT_INDEX_KEY, row.indexText);
    else
      PlayerPrefs::SetInt(DailyRewardsState::NEXT_INDEX_KEY, row.index);
    if (row.claim) PlayerPrefs::SetString(DailyRewardsState::CLAIM_TIME_KEY, row.claim);
    // Capturing starts after the values are stored, so the log holds what loading them produced.
    LogCapture log;
    DailyRewardsState daily(db);
    daily.Load();
    EXPECT_EQ(daily.nextRewardIndex, row.expectIndex);
    EXPECT_EQ(daily.lastClaim.has_value(), row.expectClaim != nullptr);
    if (daily.lastClaim && row.expectClaim) {
      EXPECT_EQ(DateTimeText::Format(*daily.lastClaim), row.expectClaim);
    }
    if (row.expectLog) {
      EXPECT_TRUE(log.Contains(row.expectLog));
    } else {
      // gtest evaluates the streamed message only on failure, so front() is not reached on an
      // empty log.
      EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
  }
}

TEST(DailyRewardsState, DecideFollowsTheStreakAndRestartsAtDayOne) {
  TestGame game;
  const RewardsDatabase db = TenDays();
  DailyRewardsState daily(db);
  daily.Load();
  {
    LogCapture log;
    EXPECT_EQ(daily.Decide(At("2026-12-20 09:00:00")), Offer::GoesOn) << "first run";
    // std::find compares whole lines, so the logged line must equal this text exactly.
    EXPECT_NE(std::find(log.lines().begin(), log.lines().end(), "111111"), log.lines().end());
    EXPECT_FALSE(PlayerPrefs::HasKey(DailyRewardsState::CLAIM_TIME_KEY))
        << "only a claim writes the claim time";
  }
  daily.Claim(At("2026-12-20 09:00:00"));
  daily.Claim(At("2026-12-21 09:00:00"));
  daily.Claim(At("2026-12-22 09:00:00"));
  ASSERT_EQ(daily.nextRewardIndex, 3);

  // The last claim was on the 22nd at 09:00. Later the same day offers nothing, while 07:00 the
  // next morning goes on although only 22 hours have passed.
  EXPECT_EQ(daily.Decide(At("2026-12-22 23:00:00")), Offer::Nothing);
  EXPECT_EQ(daily.Decide(At("2026-12-23 07:00:00")), Offer::GoesOn);
  // Offering the next reward does not move the index; that is left to Claim.
  EXPECT_EQ(daily.nextRewardIndex, 3);
  {
    LogCapture log;
    // The 24th is two calendar days after the last claim, so a day was missed.
    EXPECT_EQ(daily.Decide(At("2026-12-24 10:00:00")), Offer::Restart);
    EXPECT_NE(std::find(log.lines().begin(), log.lines().end(), "2"), log.lines().end());
  }
  EXPECT_EQ(daily.nextRewardIndex, 0);
  // The restart is stored at once, without waiting for the next claim.
  EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardsState::NEXT_INDEX_KEY), 0);
}

TEST(DailyRewardsState, AClockSetBackPaysNothingUntilItPassesTheLastClaim) {
  TestGame game;
  const RewardsDatabase db = TenDays();
  DailyRewardsState daily(db);
  daily.Claim(At("2026-12-20 09:00:00"));
  daily.Claim(At("2026-12-21 09:00:00"));
  {
    LogCapture log;
    EXPECT_EQ(daily.Decide(At("2026-11-30 09:00:00")), Offer::Nothing);
    EXPECT_TRUE(log.Contains("before the last claim at 2026-12-21 09:00:00"));
  }
  // One second before the last claim still counts as a clock set back.
  EXPECT_EQ(daily.Decide(At("2026-12-21 08:59:59")), Offer::Nothing);
  EXPECT_EQ(daily.nextRewardIndex, 2) << "the streak is kept, not restarted";
  // The last claim on the 21st still stands, so the 22nd is simply its next day.
  EXPECT_EQ(daily.Decide(At("2026-12-22 08:00:00")), Offer::GoesOn);
}

TEST(DailyRewardsState, PresentsComeFromTheCatalogue) {
  TestGame game;
  const RewardsDatabase db = TenDays();
  DailyRewardsState daily(db);
  EXPECT_EQ(daily.Present(0).Amount, 10);
  EXPECT_EQ(daily.Present(4).Type, Type::MediumLootBox);
  // 57 modulo 10 is 7, and index 7 holds (7 + 1) * 10 = 80 diamonds.
  EXPECT_EQ(daily.Present(57).Amount, 80) << "taken modulo the calendar";
  // -1 wraps round to index 9, the large box of day 10.
  EXPECT_EQ(daily.Present(-1).Type, Type::LargeLootBox);

  // The game's own calendar.
  DailyRewardsState shipped;
  const RewardsDatabase& shared = Catalogues::Shared().Rewards_DB;
  ASSERT_EQ(shipped.daysCount(), DAILY_REWARD_DAYS);
  EXPECT_EQ(shipped.Present(4).Type, Type::MediumLootBox);
  EXPECT_EQ(shipped.Present(9).Type, Type::LargeLootBox);
  // Index 12 wraps to 2, the same reward the shared catalogue gives for index 2.
  EXPECT_EQ(shipped.Present(12).Amount, shared.GetReward(2).Amount);
}

}  // namespace
