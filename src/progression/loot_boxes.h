#pragma once
// LootBoxes: the window that opens one loot box and shows what it held.

#include "platform/core/component.h"
#include "platform/core/event.h"

class LootBoxes : public Component {
 public:
  /// Opens the window on a box already taken from the player's counts: 0 small, 1 medium,
  /// 2 large.
  static inline Event<int> OnOpenLootBoxesWindow;
};
