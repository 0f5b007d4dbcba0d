#pragma once
// The arcade battle's endless enemies: after every loss of an enemy it places one or two new
// spawn points just beyond the right edge of the screen, keeping at most three enemies in play,
// and unlocks stronger enemy types as the kills add up.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

struct Enemy_Database;

class EnemyArcadeSpawner : public Component {
 public:
  /// An enemy was destroyed or lost behind the player.
  static inline Event<> OnEnemyDied;

  const Enemy_Database* Enemy_DB = nullptr;
  /// x of the terrain's end position, refreshed before every wave.
  float endFencingPosition = 0;
  /// Kill counts that unlock the enemy types 1, 2, ... in turn.
  std::vector<int> spawnSpecificTank{0, 3, 7, 12, 20, 26, 35};
  /// Types 0 .. possibleSpawnTank - 1 can appear.
  int possibleSpawnTank = 1;
  /// Spawn points still to place in the current wave.
  int spawnCount = 0;

  /// Most enemies in play at once.
  static constexpr int MAX_ENEMIES = 3;
  /// A wave begins this long after its trigger, seconds.
  static constexpr float WAVE_DELAY = 0.5f;
  /// A point must stand more than this short of the terrain's end position.
  static constexpr float END_MARGIN = 5;
  static constexpr float SPAWN_RAISE = 3;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  /// Updates the unlocked types from the kill count and starts a wave.
  void EnemySpawn();

  /// Types unlocked after this many kills (at least 1, at most the table's size).
  int UnlockedTypes(int diedEnemyCount) const;

 private:
  Routine WaitToSpawn();
};
