/*
 * Swaps a spawn point for its enemy the first time the camera sees it. Start hides the sprite and
 * records the sibling index; OnBecameVisible then leads to EnemySpawn, which uses that index as
 * drawing order and destroys the point. In a story battle Start also sets the enemy count that the
 * game manager's end check compares with zero.
 */
#include "battle/enemy_spawner.h"

#include "battle/enemy_arcade_spawner.h"
#include "battle/game_manager_cs.h"
#include "battle/world/ground_copy.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/render/sorting_group.h"
#include "platform/render/sprite_renderer.h"
#include "state/catalogues.h"
#include "state/enemy_database.h"
#include "state/global_manager.h"

namespace {

// A battle running without a global manager counts as a story battle.
bool StoryMode() {
  GlobalManager* global = GlobalManager::Instance.get();
  return !global || global->selectGameMode == GlobalManager::GameMode::Story;
}

}  // namespace

void EnemySpawner::Start() {
  Transform* parent = transform()->parent();
  // Arcade points sit under the arcade spawner, which does its own counting.
  bool arcadePoint = parent && parent->GetComponent<EnemyArcadeSpawner>();
  // Assigns the parent's whole child count instead of adding one per point: with 8 points each
  // Start writes 8, so their order does not matter.
  if (StoryMode() && !arcadePoint && parent && GameManagerCS::Instance)
    GameManagerCS::Instance->enemyCount = parent->childCount();
  sort = transform()->GetSiblingIndex();
  if (auto* picture = GetComponent<SpriteRenderer>()) {
    color = picture->color;
    color.a = 0;
    // Transparent, yet still drawn as far as the visibility check is concerned.
    picture->color = color;
  }
}

void EnemySpawner::OnBecameVisible() {
  EnemySpawn();
}

void EnemySpawner::EnemySpawn() {
  // Set before any other work, so a repeated view event cannot bring a second enemy.
  if (spawned_) return;
  spawned_ = true;
  const Enemy_Database* db = Enemy_DB ? Enemy_DB : &Catalogues::Shared().Enemy_DB;
  Transform* parent = transform()->parent();
  Vector3 here = transform()->position();
  if (_indexEnemy < 0 || _indexEnemy >= static_cast<int>(db->enemyTanks.size())) {
    Log::Warning("EnemySpawner: no enemy ", _indexEnemy, " in the catalogue");
  } else {
    const std::string& name = db->enemyTanks[static_cast<size_t>(_indexEnemy)].enemyTemplate;
    Vector2 ground = GroundCopy::GetClosestPoint({here.x + LANDING_OFFSET_X, here.y});
    GameObject* enemy =
        Instantiate(name, Vector3{ground.x, ground.y + LANDING_RAISE, 0}, 0, parent);
    if (enemy && enemy->transform()->childCount() > 0) {
      if (auto* group = enemy->transform()->GetChild(0)->GetComponent<SortingGroup>())
        group->sortingOrder = sort;
    }
  }
  Destroy(gameObject());
}
