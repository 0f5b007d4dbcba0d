#pragma once
// Put on a screen whose keys play the game (the battle's HUD: Up and Down aim, gamepad A fires):
// while it is active the event system sends no navigation, Submit or Cancel, except to a panel
// that captures focus (CancelHandler), which is navigated all the same while it is open.

#include <vector>

#include "platform/core/component.h"

class NavigationOff : public Cloneable<NavigationOff> {
 public:
  /// Some active NavigationOff is in a scene now.
  static bool AnyActive();

  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline std::vector<NavigationOff*> enabled_;
};
