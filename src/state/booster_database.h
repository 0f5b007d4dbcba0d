#pragma once
// The boosters (assets/catalogues/boosters.json): what each does per upgrade level. Read-only.
// The position in boosterItems is the booster index shared with TankItem.tankBoosters and
// TankDataItem.tankBoosterDatas.

#include <string>
#include <vector>

/// Entries in every booster's upgrade table: the booster shop shows "level/5".
inline constexpr int BOOSTER_UPGRADE_LEVELS = 5;

/// The catalogue names of the boosters the battle knows (BoosterItem.name).
namespace BoosterNames {
inline constexpr const char* SHIELD = "Shield";
inline constexpr const char* REPAIR_KIT = "Repair Kit";
inline constexpr const char* FAST_RELOAD = "Fast Reload";
inline constexpr const char* POWER_INCREASE = "Power Increase";
inline constexpr const char* AIR_STRIKE = "Air Strike";
}  // namespace BoosterNames

/// One booster level.
struct Upgrade {
  float timer = 0;    ///< seconds it lasts, for boosters withTimer
  float percent = 0;  ///< strength: reload cut % ("Fast Reload"), damage rise % ("Power
                      ///< Increase"), healing % of maximum health ("Repair Kit"), damage of
                      ///< each bomb ("Air Strike")
};

struct BoosterItem {
  std::string name;                        ///< one of BoosterItem::Names()
  std::string image;                       ///< icon picture path under art/ ("ui/icons/shield")
  std::string LocalizeBoosterName;         ///< string table key
  std::string LocalizeBoosterDescription;  ///< string table key
  bool withTimer = false;                  ///< lasts a time, with a countdown in battle
  std::vector<Upgrade> upgrade;            ///< by TankBooster.upgradeLVL

  /// The boosters the battle knows, in the order the game's records keep them.
  static const std::vector<std::string>& Names();
};

struct Booster_Database {
  std::vector<BoosterItem> boosterItems;

  /// First entry with this name (how the battle finds the chosen booster); -1 when none.
  int IndexOf(const std::string& name) const;
  /// The boosters' names in catalogue order (to check a player record against).
  std::vector<std::string> BoosterNames() const;

  /// Reads and checks the text of boosters.json: the known boosters in their order, five
  /// levels each whose effect never weakens. "" when good; else the first fault.
  static std::string Parse(const std::string& text, const std::string& file, Booster_Database* out);
};
