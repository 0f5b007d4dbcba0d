#pragma once
// The daily reward calendar (assets/catalogues/rewards.json), one present per day. Read-only.

#include <string>
#include <vector>

/// Days in the calendar; the calendar window shows a medium box on day 5, a large on day 10.
inline constexpr int DAILY_REWARD_DAYS = 10;

struct RewardItem {
  enum class RewardType : int { Diamonds = 0, MediumLootBox = 1, LargeLootBox = 2 };

  RewardType Type = RewardType::Diamonds;
  int Amount = 0;  ///< diamonds for a Diamonds day; boxes otherwise

  /// "Diamonds", "MediumLootBox", "LargeLootBox".
  static std::string TypeName(RewardType type);
};

struct RewardsDatabase {
  std::vector<RewardItem> rewardItems;

  /// Entry index; an index outside the calendar logs and gives a day of no diamonds.
  const RewardItem& GetReward(int index) const;
  int rewardsCount() const { return static_cast<int>(rewardItems.size()); }

  /// Reads and checks the text of rewards.json: ten days, diamonds every day except a medium
  /// box on day 5 and a large box on day 10. "" when good; else the first fault.
  static std::string Parse(const std::string& text, const std::string& file, RewardsDatabase* out);
};
