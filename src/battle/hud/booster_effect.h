#pragma once
// What a booster does to the battle when it is used and, for a timed one, when its time is up.
// One small class per booster, found by the booster's catalogue name (BoosterNames).

#include <string_view>

class UIManager;
class GameObject;
class PlayerGunController;
class Game_Database;
struct Tank_Data;
struct Booster_Database;
struct Upgrade;
struct TankPowerItem;

/// What an effect acts on, gathered at the moment it is applied or undone (the player's tank may
/// have been replaced in between).
struct BoosterContext {
  /// The battle's overlay: the airplane flies on it, it holds the shield and airplane it made.
  UIManager& hud;
  /// The player's current tank and its gun; either may be null.
  GameObject* tank = nullptr;
  PlayerGunController* gun = nullptr;
  /// The booster's level for the selected tank; null when the records have none.
  const Upgrade* upgrade = nullptr;
  /// The selected tank's power level in the catalogue (what the gun boosters return to); may be
  /// null.
  const TankPowerItem* power = nullptr;

  /// The upgrade percent, 0 without an upgrade.
  float percent() const;

  /// The current level of the booster at catalogue position k for the record's selected tank
  /// (clamped to its table), or null.
  static const Upgrade* UpgradeOf(const Game_Database* game, const Booster_Database* boosters,
                                  int k);
  /// The catalogue power level of the record's selected tank, or null.
  static const TankPowerItem* PowerLevelOf(const Game_Database* game, const Tank_Data* tanks);
};

class BoosterEffect {
 public:
  virtual ~BoosterEffect() = default;
  /// The booster was used.
  virtual void Apply(const BoosterContext& context) const = 0;
  /// A timed booster's time is up. Nothing for boosters that act once.
  virtual void Undo(const BoosterContext&) const {}

  /// The effect of the booster with this catalogue name; null for a name the battle does not
  /// know.
  static const BoosterEffect* Find(std::string_view name);
};
