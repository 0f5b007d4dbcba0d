#pragma once
// "Shield": a shield bubble around the player's tank for the booster's time, which then shrinks
// away.

#include "battle/hud/booster_effect.h"

class ShieldEffect : public BoosterEffect {
 public:
  /// Places the shared shield template on the tank (under its second child, the hull's holder,
  /// when it has one) and keeps it in the HUD's shield.
  void Apply(const BoosterContext& context) const override;
  void Undo(const BoosterContext& context) const override;
};
