#pragma once
// Keeps a tank's health bar level while the tank tilts on the hills.

#include "platform/core/component.h"

class HealthBarBillboard : public Cloneable<HealthBarBillboard> {
 public:
  /// After every other per-frame change: the bar's world rotation goes back to none.
  void LateUpdate() override;
};
