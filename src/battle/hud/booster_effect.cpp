/*
 * Looks up what a booster needs from the records and which effect belongs to its name. UpgradeOf
 * and PowerLevelOf both start from the selected tank and give null when the records do not reach
 * far enough, so users of the context have to test for it. Find hands out shared effect objects
 * that live until the program ends, so nothing about a single use belongs in them.
 */
#include "battle/hud/booster_effect.h"

#include <algorithm>
#include <utility>

#include "battle/hud/airplane_effects.h"
#include "battle/hud/gun_booster_effects.h"
#include "battle/hud/shield_effect.h"
#include "state/booster_database.h"
#include "state/game_state.h"
#include "state/tank_data.h"

float BoosterContext::percent() const {
  return upgrade ? upgrade->percent : 0;
}

const Upgrade* BoosterContext::UpgradeOf(const Game_Database* game,
                                         const Booster_Database* boosters, int k) {
  if (!boosters || !game || k < 0 || k >= static_cast<int>(boosters->boosterItems.size()))
    return nullptr;
  int sel = game->selectedTank;
  if (sel < 0 || sel >= static_cast<int>(game->tankItems.size())) return nullptr;
  const auto& owned = game->tankItems[static_cast<size_t>(sel)].tankBoosters;
  // A booster the tank has no entry for counts as level 0. With 5 upgrades, a stored level of 7 is
  // clamped below to 4, the last one.
  int level = k < static_cast<int>(owned.size()) ? owned[static_cast<size_t>(k)].upgradeLVL : 0;
  const auto& upgrades = boosters->boosterItems[static_cast<size_t>(k)].upgrade;
  // Must come before the clamp, whose upper bound would be -1 for an empty table.
  if (upgrades.empty()) return nullptr;
  level = std::clamp(level, 0, static_cast<int>(upgrades.size()) - 1);
  return &upgrades[static_cast<size_t>(level)];
}

const TankPowerItem* BoosterContext::PowerLevelOf(const Game_Database* game,
                                                  const Tank_Data* tanks) {
  if (!game || !tanks) return nullptr;
  int sel = game->selectedTank;
  if (sel < 0 || sel >= static_cast<int>(game->tankItems.size()) ||
      sel >= static_cast<int>(tanks->tankDataItems.size()))
    return nullptr;
  const auto& levels = tanks->tankDataItems[static_cast<size_t>(sel)].tankPowerItems;
  int power = game->tankItems[static_cast<size_t>(sel)].unlockPower;
  // Unlike the booster level, a power level out of range gives null and is not clamped.
  if (power < 0 || power >= static_cast<int>(levels.size())) return nullptr;
  return &levels[static_cast<size_t>(power)];
}

const BoosterEffect* BoosterEffect::Find(std::string_view name) {
  static const FastReloadEffect fastReload;
  static const PowerIncreaseEffect powerIncrease;
  static const ShieldEffect shield;
  static const AirStrikeEffect airStrike;
  static const RepairKitEffect repairKit;
  static const std::pair<std::string_view, const BoosterEffect*> table[] = {
      {BoosterNames::FAST_RELOAD, &fastReload}, {BoosterNames::POWER_INCREASE, &powerIncrease},
      {BoosterNames::SHIELD, &shield},          {BoosterNames::AIR_STRIKE, &airStrike},
      {BoosterNames::REPAIR_KIT, &repairKit},
  };
  for (const auto& [key, effect] : table)
    if (key == name) return effect;
  return nullptr;
}
