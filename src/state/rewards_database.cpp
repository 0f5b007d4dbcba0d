/*
 * Turns the calendar's JSON text into one item per day and hands the items out by zero-based
 * index. Parse fills a local calendar through CataloguesReader and moves it into *out only when no
 * check has failed, so a bad text leaves the caller's calendar as it was. GetReward answers a bad
 * index with an empty item, so its callers need no null check.
 */
#include "state/rewards_database.h"

#include <cstddef>

#include "platform/core/log.h"
#include "state/catalogues_reader.h"

using nlohmann::json;
using B = CataloguesBound;

namespace {

// What each day must hold, because the calendar draws days 5 and 10 as boxes whatever the
// data says.
RewardItem::RewardType DayType(std::size_t i) {
  // Indices count from 0 while the calendar and the fault messages count from 1: 4 is day 5 and 9
  // is day 10.
  if (i == 4) return RewardItem::RewardType::MediumLootBox;
  if (i == 9) return RewardItem::RewardType::LargeLootBox;
  return RewardItem::RewardType::Diamonds;
}

}  // namespace

std::string RewardItem::TypeName(RewardType type) {
  switch (type) {
    case RewardType::Diamonds:
      return "Diamonds";
    case RewardType::MediumLootBox:
      return "MediumLootBox";
    case RewardType::LargeLootBox:
      return "LargeLootBox";
  }
  return "";
}

const RewardItem& RewardsDatabase::GetReward(int index) const {
  // Static because a reference to it is returned and has to outlive the call.
  static const RewardItem nothing{};
  if (index < 0 || index >= rewardsCount()) {
    Log::Warning("RewardsDatabase: no reward for day index ", index, " of ", rewardsCount());
    return nothing;
  }
  return rewardItems[static_cast<std::size_t>(index)];
}

std::string RewardsDatabase::Parse(const std::string& text, const std::string& file,
                                   RewardsDatabase* out) {
  CataloguesReader r(file);
  json doc;
  if (!r.ParseDocument(text, &doc)) return r.error();
  RewardsDatabase data;
  auto read = [&](const json& e, const std::string& at, std::size_t i) {
    RewardItem item;
    const std::string typeName = r.String(e, at, "Type");
    item.Amount = r.Int(e, at, "Amount", B::PositiveAmount());
    if (!r.ok()) return;
    const std::string typeField = CataloguesReader::Join(at, "Type");
    const std::vector<std::string> types = {"Diamonds", "MediumLootBox", "LargeLootBox"};
    if (!r.OneOf(typeField, typeName, types)) return;
    // The position in types doubles as the enum value: "LargeLootBox" at position 2 becomes
    // LargeLootBox = 2. The list must therefore keep the order of RewardType.
    for (std::size_t t = 0; t < types.size(); ++t) {
      if (types[t] == typeName) item.Type = static_cast<RewardItem::RewardType>(t);
    }
    if (item.Type != DayType(i)) {
      r.Fail(typeField, "must be \"" + RewardItem::TypeName(DayType(i)) + "\" on day " +
                            std::to_string(i + 1));
    }
    data.rewardItems.push_back(item);
  };
  r.ForEachEntry(doc, "", "rewardItems", read, DAILY_REWARD_DAYS, "one per calendar day");
  if (!r.ok()) return r.error();
  *out = std::move(data);
  return {};
}
