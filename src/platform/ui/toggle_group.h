#pragma once
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).

#include <vector>

#include "platform/core/component.h"

class Toggle;

class ToggleGroup : public Cloneable<ToggleGroup> {
 public:
  bool allowSwitchOff = false;

  ToggleGroup() = default;
  /// A copy starts empty: its toggles register with it when they are enabled.
  ToggleGroup(const ToggleGroup& o) : Cloneable(o), allowSwitchOff(o.allowSwitchOff) {}

  /// Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle* toggle);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff();

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  void OnDestroy() override;

 private:
  std::vector<Toggle*> toggles_;
};
