/*
 * Draws the contents of a loot box and applies them to the player record. RandomOpenLootBox runs
 * the steps in a fixed order: flags from the record, card count from the flags, rolls until that
 * many different kinds are drawn, then Credit. The record is not changed until Credit, so the
 * flags stay true for the whole draw. Kinds and payload texts sit in two static lists, matched by
 * position and shared by all LootRandom objects. Payloads travel as text: Encode writes them and
 * Decode reads them back.
 */
#include "progression/loot_random.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/record_assets.h"

namespace {

using Kind = LootRandom::LootItemTables;

struct Range {
  int min;
  int max;
};
// By box size: small, medium, large.
constexpr std::array<Range, 3> COIN_RANGES = {{{30, 50}, {200, 400}, {500, 800}}};
constexpr std::array<Range, 3> DIAMOND_RANGES = {{{3, 5}, {10, 20}, {20, 30}}};

bool ValidTank(const Game_Database* game, int tank) {
  return tank >= 0 && static_cast<std::size_t>(tank) < game->tankItems.size();
}

}  // namespace

LootRandom::LootRandom()
    : LootRandom(&RecordAssets::Game(), &Catalogues::Shared().Tank_DB,
                 &Catalogues::Shared().Booster_DB) {}

LootRandom::LootRandom(Game_Database* game, const Tank_Data* tanks,
                       const Booster_Database* boosters)
    : Game_DB(game), Tank_DB(tanks), Booster_DB(boosters) {}

// Answers 0 for a tank or slot the catalogue lacks. The count is returned as int so that callers
// can subtract 1 and get -1 rather than a huge unsigned number.
int LootRandom::BoosterUpgradeCount(int tank, int slot) const {
  if (tank < 0 || static_cast<std::size_t>(tank) >= Tank_DB->tankDataItems.size()) return 0;
  const auto& datas = Tank_DB->tankDataItems[static_cast<std::size_t>(tank)].tankBoosterDatas;
  if (slot < 0 || static_cast<std::size_t>(slot) >= datas.size()) return 0;
  return static_cast<int>(datas[static_cast<std::size_t>(slot)].upgradeBoosters.size());
}

void LootRandom::ComputeFlags() {
  canUpgradeTank = canUpgradeBooster = canGetBooster = canGetTank = false;
  for (std::size_t i = 0; i < Game_DB->tankItems.size(); ++i) {
    const TankItem& t = Game_DB->tankItems[i];
    if (!t.isPurchased) {
      canGetTank = true;
      // The parts and boosters of a tank not yet owned cannot be won, so they must not raise the
      // other flags.
      continue;
    }
    if (t.unlockPower < LOOT_PART_LEVEL_CAP || t.unlockEngine < LOOT_PART_LEVEL_CAP ||
        t.unlockArmor < LOOT_PART_LEVEL_CAP) {
      canUpgradeTank = true;
    }
    for (std::size_t j = 0; j < t.tankBoosters.size(); ++j) {
      const TankBooster& b = t.tankBoosters[j];
      if (!b.isPurchased) {
        canGetBooster = true;
      } else if (b.upgradeLVL < BoosterUpgradeCount(static_cast<int>(i), static_cast<int>(j)) - 1) {
        canUpgradeBooster = true;
      }
    }
  }
  if (canUpgradeBooster) Log::Info("CAN UPGRADE BOOSTER");
  if (canGetBooster) Log::Info("CAN GET BOOSTER");
  if (canGetTank) Log::Info("CAN GET TANK");
}

int LootRandom::RandomOpenLootBox(int index) {
  // The clamped size later indexes the three-entry range tables, so it must stay within 0 to 2.
  lootBoxIndex = std::clamp(index, 0, 2);
  ComputeFlags();
  const int tank = canUpgradeTank ? 1 : 0;
  const int upBooster = canUpgradeBooster ? 1 : 0;
  const int getBooster = canGetBooster ? 1 : 0;
  const int getTank = canGetTank ? 1 : 0;
  // Fill stops once the list holds itemsCount kinds, so entries left from an earlier box would cut
  // this draw short.
  ClearDrawn();
  switch (lootBoxIndex) {
    case 0:
      // Coins and diamonds can always be drawn, hence the 2. Only kinds in this box's table raise
      // the upper bound; a larger count than there are winnable kinds would keep Fill looping
      // forever. With both flags set the range is 2 to 4.
      itemsCount = Random::RangeInclusive(2, 2 + tank + getBooster);
      Log::Info("items Count: ", itemsCount);
      OpenSmallLootBox();
      break;
    case 1:
      itemsCount = Random::RangeInclusive(2, 2 + tank + upBooster + getBooster);
      Log::Info("items Count: ", itemsCount);
      OpenMediumLootBox();
      break;
    default:
      // With no flag set the sum is 1, and max keeps the upper bound from falling below the lower
      // one. With all four set the range is 2 to 5.
      itemsCount =
          Random::RangeInclusive(2, std::max(2, 1 + tank + upBooster + getBooster + getTank));
      Log::Info("items Count: ", itemsCount);
      OpenLargeLootBox();
      break;
  }
  Credit();
  return itemsCount;
}

void LootRandom::OpenSmallLootBox() {
  Fill(smallTables);
}
void LootRandom::OpenMediumLootBox() {
  Fill(mediumTables);
}
void LootRandom::OpenLargeLootBox() {
  Fill(largeTables);
}

LootRandom::LootItemTables LootRandom::KindForRoll(const std::vector<int>& table, int roll) {
  int t = 0;
  for (std::size_t k = 0; k < table.size(); ++k) {
    const int w = table[k];
    // With the small table, a roll of 15 satisfies 0 <= 15 <= 15 and gives Coins; 16 fails that
    // and falls in 15 to 30, giving Diamonds.
    if (t <= roll && roll <= t + w) return static_cast<Kind>(k);
    t += w;
  }
  // Weights that add up to less than the roll: the last kind takes the rest.
  return static_cast<Kind>(table.empty() ? 0 : table.size() - 1);
}

void LootRandom::Fill(const std::vector<int>& table) {
  // Rejected and repeated kinds add nothing, so the loop counts list entries and not rolls. The
  // default tables give each of their kinds some weight, so every winnable kind can come up in the
  // end.
  while (static_cast<int>(_lootTables.size()) < itemsCount) {
    randomNumber = Random::RangeInclusive(0, 100);
    const Kind kind = KindForRoll(table, randomNumber);
    if (kind == Kind::UpgradeTank && !canUpgradeTank) {
      Log::Info("Can't upgrade Tank");
      continue;
    }
    if (kind == Kind::Booster && !canGetBooster) {
      Log::Info("Can't Get Booster");
      continue;
    }
    if (kind == Kind::UpgradeBooster && !canUpgradeBooster) {
      Log::Info("Can't upgrade Booster");
      continue;
    }
    if (kind == Kind::Tank && !canGetTank) continue;
    OpenLootBox(kind);  // an already drawn kind leaves the slot to be rolled again
  }
}

bool LootRandom::OpenLootBox(LootItemTables kind) {
  if (std::find(_lootTables.begin(), _lootTables.end(), kind) != _lootTables.end()) return true;
  // Both lists grow together; Credit pairs them by index.
  _lootTables.push_back(kind);
  _loots.push_back(DrawPayload(kind));
  return false;
}

std::string LootRandom::DrawPayload(LootItemTables kind) {
  const auto size = static_cast<std::size_t>(lootBoxIndex);
  std::vector<Payload> candidates;
  switch (kind) {
    case Kind::Coins: {
      const int coins = Random::RangeInclusive(COIN_RANGES[size].min, COIN_RANGES[size].max);
      Log::Info(coins);
      return std::to_string(coins);
    }
    case Kind::Diamonds:
      return std::to_string(
          Random::RangeInclusive(DIAMOND_RANGES[size].min, DIAMOND_RANGES[size].max));
    case Kind::Tank:
      // Not a random pick: the lowest-numbered tank not yet owned is the one won.
      for (std::size_t i = 0; i < Game_DB->tankItems.size(); ++i) {
        if (!Game_DB->tankItems[i].isPurchased) return std::to_string(i);
      }
      return "0";
    case Kind::UpgradeTank:
      for (std::size_t i = 0; i < Game_DB->tankItems.size(); ++i) {
        const TankItem& t = Game_DB->tankItems[i];
        if (!t.isPurchased) continue;
        const int tank = static_cast<int>(i);
        // Each part below the cap is its own candidate, so a tank with three such parts is three
        // times as likely as a tank with one.
        if (t.unlockPower < LOOT_PART_LEVEL_CAP) candidates.push_back({tank, PART_POWER});
        if (t.unlockEngine < LOOT_PART_LEVEL_CAP) candidates.push_back({tank, PART_ENGINE});
        if (t.unlockArmor < LOOT_PART_LEVEL_CAP) candidates.push_back({tank, PART_ARMOR});
      }
      break;
    case Kind::Booster:
    case Kind::UpgradeBooster:
      for (std::size_t i = 0; i < Game_DB->tankItems.size(); ++i) {
        const TankItem& t = Game_DB->tankItems[i];
        if (!t.isPurchased) continue;
        for (std::size_t j = 0; j < t.tankBoosters.size(); ++j) {
          const TankBooster& b = t.tankBoosters[j];
          const int tank = static_cast<int>(i);
          const int slot = static_cast<int>(j);
          // The same tests as in ComputeFlags. If the two drifted apart, a raised flag could meet
          // an empty candidate list.
          const bool fits =
              kind == Kind::Booster
                  ? !b.isPurchased
                  : b.isPurchased && b.upgradeLVL < BoosterUpgradeCount(tank, slot) - 1;
          if (fits) candidates.push_back({tank, slot});
        }
      }
      break;
  }
  if (candidates.empty()) return Encode(0, 0);  // the flags rule this out
  const Payload p = candidates[static_cast<std::size_t>(
      Random::RangeExclusive(0, static_cast<int>(candidates.size())))];
  return Encode(p.tank, p.part);
}

std::string LootRandom::Encode(int tank, int part) {
  // The part takes a single decimal digit, so it must lie within 0 to 9; a part of 10 would read
  // back as the next tank. Tank 2 with part 3 gives "2.3".
  const float value = static_cast<float>(tank) + static_cast<float>(part) * 0.1f;
  std::array<char, 32> buf{};
  // The shortest text that reads back as the same float, written without regard to the locale.
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  return std::string(buf.data(), r.ptr);
}

LootRandom::Payload LootRandom::Decode(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  // The whole text must be one finite number, zero or above; from_chars itself would accept "inf"
  // and "nan".
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(value) || value < 0) {
    return {-1, -1};
  }
  // The text is a float's: 1.3f reads back as 1.29999995, whose tenths would truncate to 2.
  const long long tenths = std::llround(value * 10.0);
  return {static_cast<int>(tenths / 10), static_cast<int>(tenths % 10)};
}

void LootRandom::ClearDrawn() {
  _lootTables.clear();
  _loots.clear();
}

void LootRandom::Credit() {
  credited = Credited{};
  for (std::size_t i = 0; i < _lootTables.size() && i < _loots.size(); ++i) {
    const Kind kind = _lootTables[i];
    const Payload p = Decode(_loots[i]);
    switch (kind) {
      case Kind::Coins:
        credited.coinsCount = p.tank;
        Game_DB->AddCoins(static_cast<float>(p.tank));
        // Continues the for loop, not the switch: for coins and diamonds p.tank is an amount and
        // must not reach the tank check below.
        continue;
      case Kind::Diamonds:
        credited.diamondsCount = p.tank;
        Game_DB->AddDiamonds(static_cast<float>(p.tank));
        continue;
      default:
        break;
    }
    if (!ValidTank(Game_DB, p.tank)) {
      Log::Error("LootRandom: payload \"", _loots[i], "\" names no tank");
      continue;
    }
    TankItem& t = Game_DB->tankItems[static_cast<std::size_t>(p.tank)];
    const bool validSlot = p.part >= 0 && static_cast<std::size_t>(p.part) < t.tankBoosters.size();
    switch (kind) {
      case Kind::UpgradeTank:
        Log::Info(p.tank, " UPGRADE Tank ");
        // DrawPayload offered only parts below the cap and a kind comes once per box, so one step
        // cannot pass the cap.
        if (p.part == PART_POWER) ++t.unlockPower;
        if (p.part == PART_ENGINE) ++t.unlockEngine;
        if (p.part == PART_ARMOR) ++t.unlockArmor;
        credited.tankUpgraded = true;
        break;
      case Kind::UpgradeBooster:
        if (validSlot) ++t.tankBoosters[static_cast<std::size_t>(p.part)].upgradeLVL;
        break;
      case Kind::Booster:
        if (validSlot) t.tankBoosters[static_cast<std::size_t>(p.part)].isPurchased = true;
        // boosterTrain leaves 0 only once here, so firstBoosterWon is reported for a single box.
        if (Game_DB->boosterTrain == 0) {
          Game_DB->boosterTrain = 1;
          credited.firstBoosterWon = true;
        }
        break;
      case Kind::Tank:
        t.isOpened = true;
        t.isPurchased = true;
        credited.newTank = p.tank;
        break;
      default:
        break;
    }
  }
  // After the loop, so the save covers the whole box.
  GameDataManager::OnSaveData();
}
