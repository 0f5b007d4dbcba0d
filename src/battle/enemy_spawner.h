#pragma once
// A spawn point: an invisible sprite standing on the terrain. When the camera first sees it, it
// brings its enemy in a little ahead of itself and removes itself.

#include "platform/core/component.h"
#include "platform/core/math.h"

struct Enemy_Database;

class EnemySpawner : public Component {
 public:
  /// The enemy catalogue; the shared one when left empty.
  const Enemy_Database* Enemy_DB = nullptr;
  /// Index into Enemy_DB->enemyTanks of the enemy to bring.
  int _indexEnemy = 0;
  /// The sprite's colour with alpha 0 (set at start).
  Color color;
  /// Position among the siblings; becomes the enemy's drawing order.
  int sort = 0;

  /// The enemy lands this far right of the spawn point...
  static constexpr float LANDING_OFFSET_X = 7;
  /// ...dropped from this far above the ground.
  static constexpr float LANDING_RAISE = 3;

  /// In a story battle, writes the level's enemy count (the number of spawn points under the
  /// parent), takes the sibling index as sort and makes the sprite transparent.
  void Start() override;
  void OnBecameVisible() override;

  /// Brings the enemy under the spawn point's parent on the ground near (x + 7, y), raised by 3,
  /// and removes the spawn point. Runs once; an unknown enemy index brings nothing.
  void EnemySpawn();

 private:
  bool spawned_ = false;
};
