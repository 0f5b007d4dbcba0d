#pragma once
// The boosters that change the player's gun for their time and then put back the catalogue
// value of the tank's power level.

#include "battle/hud/booster_effect.h"

/// "Fast Reload": the reload time shrinks by the upgrade's percent; the HUD's dial follows.
class FastReloadEffect : public BoosterEffect {
 public:
  void Apply(const BoosterContext& context) const override;
  void Undo(const BoosterContext& context) const override;
};

/// "Power Increase": the shell damage grows by the upgrade's percent, rounded to a whole number
/// (halves to the even neighbour).
class PowerIncreaseEffect : public BoosterEffect {
 public:
  void Apply(const BoosterContext& context) const override;
  void Undo(const BoosterContext& context) const override;
};
