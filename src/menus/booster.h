#pragma once
// Booster: the selected tank's three booster cells in the hangar.

#include "platform/core/component.h"
#include "platform/core/event.h"

class Booster : public Component {
 public:
  /// The selected tank or its boosters changed: the cells are drawn again.
  static inline Event<> OnUpdateBoosterCells;
};
