#pragma once
// Keeps a tank's health bar level and above the tank whatever the hull's angle: on the hills,
// and on a tank rolled onto its roof, where the bar would otherwise hang below the wreck.

#include "platform/core/component.h"
#include "platform/core/math.h"

class HealthBarBillboard : public Cloneable<HealthBarBillboard> {
 public:
  /// After every other per-frame change: the bar stands straight up from the point it hangs
  /// on, as far as it was placed above it, with no rotation.
  void LateUpdate() override;

 private:
  bool placed_ = false;
  Vector3 lift_;
};
