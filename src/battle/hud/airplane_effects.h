#pragma once
// The boosters the supply airplane carries over the battle: it comes onto the overlay off the
// left edge of the screen, level with a point 5 units above the player's tank, and drops its
// load once it is ahead of the tank.

#include <string_view>

#include "battle/hud/booster_effect.h"
#include "platform/core/math.h"

class AirplaneEffect : public BoosterEffect {
 protected:
  /// The airplane's start on the overlay, in the overlay's units from its centre; the origin
  /// without a canvas, a camera or a tank.
  static Vector2 StartPoint(const BoosterContext& context);
  /// Puts the shared airplane template on the overlay at start, carrying a repair kit or bombs
  /// at the upgrade's percent, and keeps it in the HUD's airplane. Without the template only a
  /// log line names the booster.
  static void Launch(const BoosterContext& context, std::string_view booster, bool repairKit,
                     Vector2 start);
};

/// "Air Strike": a string of bombs, each doing the upgrade's percent in damage.
class AirStrikeEffect : public AirplaneEffect {
 public:
  void Apply(const BoosterContext& context) const override;
};

/// "Repair Kit": one kit that heals the upgrade's percent of the tank's maximum health.
class RepairKitEffect : public AirplaneEffect {
 public:
  void Apply(const BoosterContext& context) const override;
};
