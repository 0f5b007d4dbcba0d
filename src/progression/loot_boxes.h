/*
 * Offers one program-wide int event, reachable without a LootBoxes object.
 */
#pragma once

#include "platform/core/event.h"

class LootBoxes {
 public:
  static inline Event<int> OnOpenLootBoxesWindow;
};
