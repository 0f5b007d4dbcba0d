#pragma once
// Where a battle's enemies come from: the story spawn points and boss areas of the level file,
// or the arcade spawner.

#include "platform/core/object.h"

struct LevelDefinition;
class Transform;
class EnemyArcadeSpawner;

/// What BuildBattleSpawns made.
struct BattleSpawns {
  int spawnPoints = 0;
  int bossMarkers = 0;
  /// The arcade spawner (arcade levels only).
  Ref<EnemyArcadeSpawner> arcadeSpawner;
};

/// Story levels: one spawn point per level entry under spawnParent (which must hold nothing
/// else: its child count is the level's enemy count). Arcade levels: an EnemyArcadeSpawner under
/// spawnParent. Boss areas of either kind become trigger boxes under bossParent, centred on the
/// ground height at their x. Registers the templates it needs.
BattleSpawns BuildBattleSpawns(const LevelDefinition& level, Transform* spawnParent,
                               Transform* bossParent);
