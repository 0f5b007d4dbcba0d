#pragma once
// A trigger area ahead of a boss: the player's hull driving into it announces the boss.

#include "platform/core/component.h"
#include "platform/core/event.h"

class Collider2D;

class BossMarker : public Component {
 public:
  /// The player's tank entered a boss area (the battle screen shows its boss label).
  static inline Event<> OnBossMarker;

  void OnTriggerEnter2D(Collider2D* other) override;
};
