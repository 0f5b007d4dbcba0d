/*
 * Turns each enemy loss into a delayed wave of spawn points. The static event, or Start for the
 * first wave, calls EnemySpawn, which refreshes the unlocked types and starts WaitToSpawn. That
 * routine reads the enemy count after its delay, so changes in between are taken into account, and
 * raises it for each point placed.
 */
#include "battle/enemy_arcade_spawner.h"

#include <algorithm>

#include "battle/enemy_spawner.h"
#include "battle/game_manager_cs.h"
#include "battle/world/ground_copy.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "sound/game_assets.h"

namespace {

const Template* SpawnPointTemplate() {
  if (GameAssets* assets = GameAssets::Instance.get(); assets && assets->enemySpawnPoint)
    return assets->enemySpawnPoint;
  return Templates::Find("battle/spawn_point");
}

}  // namespace

void EnemyArcadeSpawner::OnEnable() {
  OnEnemyDied.Add(this, &EnemyArcadeSpawner::EnemySpawn);
}

void EnemyArcadeSpawner::OnDisable() {
  OnEnemyDied.Remove(this);
}

void EnemyArcadeSpawner::Start() {
  EnemySpawn();
}

int EnemyArcadeSpawner::UnlockedTypes(int diedEnemyCount) const {
  int unlocked = 1;
  // The last threshold reached wins, so the table must ascend: 8 kills pass 0, 3 and 7 and unlock
  // three types, 0 to 2.
  for (size_t i = 0; i < spawnSpecificTank.size(); ++i)
    if (diedEnemyCount >= spawnSpecificTank[i]) unlocked = static_cast<int>(i) + 1;
  return unlocked;
}

void EnemyArcadeSpawner::EnemySpawn() {
  GameManagerCS* manager = GameManagerCS::Instance.get();
  possibleSpawnTank = UnlockedTypes(manager ? manager->diedEnemyCount : 0);
  StartRoutine(WaitToSpawn());
}

Routine EnemyArcadeSpawner::WaitToSpawn() {
  co_await WaitForSeconds(WAVE_DELAY);
  GameManagerCS* manager = GameManagerCS::Instance.get();
  if (!manager) {
    Log::Warning("EnemyArcadeSpawner: no battle controller; wave skipped");
    co_return;
  }
  endFencingPosition = GroundCopy::GetEndPosition().x;
  // An empty field gets at least one; otherwise the draw may be none. With two in play a draw of 2
  // is cut to 1.
  int n = manager->enemyCount <= 0 ? Random::RangeInclusive(1, 2) : Random::RangeInclusive(0, 2);
  while (n > 0 && manager->enemyCount + n > MAX_ENEMIES) --n;
  spawnCount = n;

  const Template* point = SpawnPointTemplate();
  Camera* cam = Camera::main();
  while (spawnCount >= 1) {
    float edge = cam ? cam->ScreenToWorldPoint({static_cast<float>(cam->pixelWidth()), 0, 0}).x
                     : transform()->position().x;
    int a = Random::RangeInclusive(3, 7);
    // With the edge at 20 and a at 4, spawnCount 2 asks for x 32 and spawnCount 1 for 28; a is
    // drawn anew for each.
    Vector2 p = GroundCopy::GetClosestPoint(
        {edge + static_cast<float>(a) + static_cast<float>(a * spawnCount), 0});
    // A point too near the terrain's end is dropped, not retried, and doesn't count as an enemy.
    if (endFencingPosition > p.x + END_MARGIN) {
      int b = Random::RangeInclusive(0, std::max(0, possibleSpawnTank - 1));
      GameObject* go =
          point ? Instantiate(point, Vector3{p.x, p.y + SPAWN_RAISE, 0}, 0, transform()) : nullptr;
      if (EnemySpawner* spawner = go ? go->GetComponent<EnemySpawner>() : nullptr) {
        spawner->_indexEnemy = b;
        if (Enemy_DB) spawner->Enemy_DB = Enemy_DB;
        manager->enemyCount += 1;
      } else {
        Log::Warning("EnemyArcadeSpawner: no spawn point template");
      }
    }
    spawnCount -= 1;
  }
}
