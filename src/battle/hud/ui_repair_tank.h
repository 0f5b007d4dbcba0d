#pragma once
// The repair offer after the player's tank was destroyed. For now only its event: the player's
// tank was repaired for a reward and the battle goes on.

#include "platform/core/event.h"

class UIRepairTank {
 public:
  /// The player's tank was repaired (a new one stands in its place); enemies drive on.
  static inline Event<> OnRepairTankForReward;
};
