/*
 * Follows a spawn point from start to end: in story mode it adds itself to the enemy count, takes
 * its order among its siblings and hides, and once in the camera's view it puts its enemy down and
 * goes. MakePoint builds the points under a common parent, and running a few frames lets them act.
 * A Ref to a point turns false when the point is gone.
 */
#include "battle/enemy_spawner.h"

#include <gtest/gtest.h>

#include "battle/hud/booster_fixture.h"
#include "platform/render/sprite_renderer.h"
#include "state/global_manager.h"

namespace {

using booster_fixture::All;
using booster_fixture::Field;

// The point keeps the address of field.enemies, so the Field has to outlive it; catalogue and
// index are set before the caller runs a frame.
EnemySpawner* MakePoint(const Field& field, Transform* parent, Vector2 at, int index) {
  GameObject* go =
      Instantiate(Templates::Find(BoosterObjects::SPAWN_POINT), Vector3{at.x, at.y}, 0, parent);
  auto* spawner = go->GetComponent<EnemySpawner>();
  spawner->Enemy_DB = &field.enemies;
  spawner->_indexEnemy = index;
  return spawner;
}

// Does nothing without a GlobalManager, so a test that depends on arcade mode has to make one
// first.
void SetMode(GlobalManager::GameMode mode) {
  if (GlobalManager::Instance) GlobalManager::Instance->selectGameMode = mode;
}

TEST(EnemySpawner, StoryPointsCountTheLevelsEnemiesAndTakeTheirOrder) {
  TestGame game;
  Field field;
  SetMode(GlobalManager::GameMode::Story);
  GameObject* parent = GameObject::Create("Spawn Points");
  std::vector<Ref<EnemySpawner>> points;
  // Far beyond the camera, so none of them brings its enemy yet.
  for (int i = 0; i < 6; ++i)
    points.push_back(MakePoint(field, parent->transform(), {60.0f + 5 * i, 2}, i % 3));
  game.RunFrames(2);

  EXPECT_EQ(field.manager->enemyCount, 6);
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(points[i]) << i;
    // The order follows the place under the parent, not the enemy index: point 3 has index 0 but
    // order 3.
    EXPECT_EQ(points[i]->sort, i);
    // Invisible, with its colour kept.
    auto* picture = points[i]->GetComponent<SpriteRenderer>();
    EXPECT_EQ(picture->color.a, 0);
    EXPECT_EQ(points[i]->color, picture->color);
  }
  EXPECT_TRUE(All<EnemyTankController>().empty());
}

// The arcade spawner adds its points to enemyCount itself when it places them; counted again here,
// four points would turn 2 into 6.
TEST(EnemySpawner, ArcadePointsLeaveTheEnemyCountAlone) {
  TestGame game;
  if (!GlobalManager::Instance) GameObject::Create("Global")->AddComponent<GlobalManager>();
  ASSERT_TRUE(GlobalManager::Instance);
  Field field;
  SetMode(GlobalManager::GameMode::Arcade);
  field.manager->enemyCount = 2;
  GameObject* parent = GameObject::Create("Spawn Points");
  for (int i = 0; i < 4; ++i) MakePoint(field, parent->transform(), {60.0f + 5 * i, 2}, 0);
  game.RunFrames(2);
  EXPECT_EQ(field.manager->enemyCount, 2);
  SetMode(GlobalManager::GameMode::Story);
}

TEST(EnemySpawner, BringsItsEnemyWhenTheCameraReachesIt) {
  TestGame game;
  Field field;
  GameObject* parent = GameObject::Create("Spawn Points");
  Ref<EnemySpawner> near = MakePoint(field, parent->transform(), {3, 2}, 1);
  Ref<EnemySpawner> far = MakePoint(field, parent->transform(), {40, 2}, 2);
  game.RunFrames(3);

  // The near one was in view: its enemy stands on the ground 7 to its right, 3 up, under the
  // spawn points' parent, drawn at the point's order; the point itself is gone.
  EXPECT_FALSE(near);
  ASSERT_TRUE(far);
  auto enemies = All<EnemyTankController>();
  ASSERT_EQ(enemies.size(), 1u);
  Transform* first = enemies[0]->transform();
  EXPECT_EQ(first->parent(), parent->transform());
  EXPECT_NEAR(first->position().x, 10, 1e-3);
  EXPECT_LT(first->position().y, 3 + 1e-3f);  // dropped from 3 above the ground
  EXPECT_GT(first->position().y, 0);
  EXPECT_EQ(first->GetChild(0)->GetComponent<SortingGroup>()->sortingOrder, 0);

  // The far one waits for the camera; it was second among its siblings.
  field.MoveCamera(40);
  game.RunFrames(2);
  EXPECT_FALSE(far);
  enemies = All<EnemyTankController>();
  ASSERT_EQ(enemies.size(), 2u);
  // The order of All's result is not relied on: 20 lies between the enemies at 10 and 47.
  EnemyTankController* second =
      enemies[0]->transform()->position().x > 20 ? enemies[0] : enemies[1];
  EXPECT_NEAR(second->transform()->position().x, 47, 1e-3);
  // The near point is gone by now, so this 1 comes from the order taken while both stood.
  EXPECT_EQ(second->transform()->GetChild(0)->GetComponent<SortingGroup>()->sortingOrder, 1);
}

TEST(EnemySpawner, AnUnknownEnemyBringsNothingAndThePointStillGoes) {
  TestGame game;
  Field field(2);
  LogCapture log;
  GameObject* parent = GameObject::Create("Spawn Points");
  Ref<EnemySpawner> bad = MakePoint(field, parent->transform(), {3, 2}, 5);
  game.RunFrames(3);
  // Gone although nothing was brought, so the failed lookup isn't repeated frame after frame.
  EXPECT_FALSE(bad);
  EXPECT_TRUE(All<EnemyTankController>().empty());
  EXPECT_TRUE(log.Contains("no enemy 5"));
}

}  // namespace
