#pragma once
// The repair offer after the player's tank was destroyed: its event, the player's tank was
// repaired for a reward and the battle goes on. The battle controller owns the event.

#include "battle/game_manager_cs.h"
#include "platform/core/event.h"

class UIRepairTank {
 public:
  /// The player's tank was repaired (a new one stands in its place); enemies drive on.
  static inline Event<>& OnRepairTankForReward = GameManagerCS::OnRepairTankForReward;
};
