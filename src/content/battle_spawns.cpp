/*
 * Turns a level's enemy data into scene objects: either one arcade spawner or a story spawn point
 * per level entry, then boss trigger areas for both kinds. Spawners share the one enemy catalogue,
 * and the returned counts cover only what was really made.
 */
#include "content/battle_spawns.h"

#include "battle/boss_marker.h"
#include "battle/enemy_arcade_spawner.h"
#include "battle/enemy_spawner.h"
#include "content/booster_objects.h"
#include "content/level_definition.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider2d.h"
#include "state/catalogues.h"

BattleSpawns BuildBattleSpawns(const LevelDefinition& level, Transform* spawnParent,
                               Transform* bossParent) {
  // Has to run before the Find below, which looks up the spawn point template registered here.
  RegisterBoosterObjects();
  BattleSpawns out;
  const Enemy_Database* enemies = &Catalogues::Shared().Enemy_DB;
  if (level.arcade || level.mode == "Arcade") {
    GameObject* go = GameObject::Create("Enemy Arcade Spawner", spawnParent);
    auto* arcade = go->AddComponent<EnemyArcadeSpawner>();
    arcade->Enemy_DB = enemies;
    out.arcadeSpawner = arcade;
  } else {
    const Template* point = Templates::Find(BoosterObjects::SPAWN_POINT);
    for (const LevelSpawnPoint& p : level.spawnPoints) {
      GameObject* go = Instantiate(point, Vector3{p.x, p.y, 0}, 0, spawnParent);
      auto* spawner = go ? go->GetComponent<EnemySpawner>() : nullptr;
      if (!spawner) {
        Log::Warning("BuildBattleSpawns: ", level.name, ": spawn point not made");
        // A failed point is skipped and left out of the count; the others are still made.
        continue;
      }
      spawner->Enemy_DB = enemies;
      spawner->_indexEnemy = p.indexEnemy;
      ++out.spawnPoints;
    }
  }
  for (const LevelBossMarker& m : level.bossMarkers) {
    GameObject* go = GameObject::Create("Boss Marker", bossParent);
    // The box is centred on the ground line: with a height of 4 and ground at 1, it reaches from
    // -1 to 3.
    go->transform()->SetPosition(Vector3{m.x, level.HeightAt(m.x), 0});
    auto* area = go->AddComponent<BoxCollider2D>();
    area->isTrigger = true;
    area->SetSize({m.width, m.height});
    go->AddComponent<BossMarker>();
    ++out.bossMarkers;
  }
  return out;
}
