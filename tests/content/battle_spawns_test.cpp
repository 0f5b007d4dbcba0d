/*
 * Checks how BuildBattleSpawns turns a level definition into scene objects: spawn points or an
 * arcade spawner under the first parent, boss areas under the second. Each test sets up a TestGame
 * and then a Field, whose manager keeps the enemy count. The returned totals can be read at once,
 * but the manager's count is read only after some frames have run.
 */
#include "content/battle_spawns.h"

#include <gtest/gtest.h>

#include "battle/boss_marker.h"
#include "battle/enemy_arcade_spawner.h"
#include "battle/enemy_spawner.h"
#include "battle/hud/booster_fixture.h"
#include "content/level_definition.h"
#include "platform/physics/box_collider2d.h"

namespace {

using booster_fixture::Field;

// Level ground at height 0, with 20 control points 10 units apart from x = -50 to x = -50 + 190 =
// 140. The spawn points and boss area used below all lie within that stretch.
LevelDefinition FlatLevel() {
  LevelDefinition level;
  level.name = "Story Field 1";
  for (int i = 0; i < 20; ++i) level.ground.controlPoints.push_back({-50.0f + 10 * i, 0});
  return level;
}

TEST(BattleSpawns, StoryLevelsGetTheirSpawnPointsAndEnemyCount) {
  TestGame game;
  Field field;
  LevelDefinition level = FlatLevel();
  // Six points at x = 60, 68 and so on up to 100. The enemy index i % 4 runs 0, 1, 2, 3, 0, 1, so
  // repeated kinds are covered too.
  for (int i = 0; i < 6; ++i) level.spawnPoints.push_back({60.0f + 8 * i, 2, i % 4});
  GameObject* parent = GameObject::Create("Spawn Points");
  GameObject* bosses = GameObject::Create("Boss Markers");
  BattleSpawns made = BuildBattleSpawns(level, parent->transform(), bosses->transform());
  EXPECT_EQ(made.spawnPoints, 6);
  EXPECT_FALSE(made.arcadeSpawner);
  ASSERT_EQ(parent->transform()->childCount(), 6);
  // Children are expected in the order of level.spawnPoints, since child i is compared with entry
  // i.
  for (int i = 0; i < 6; ++i) {
    auto* p = parent->transform()->GetChild(i)->GetComponent<EnemySpawner>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_indexEnemy, i % 4);
    EXPECT_NEAR(p->transform()->position().x, 60.0f + 8 * i, 1e-4);
    EXPECT_NEAR(p->transform()->position().y, 2, 1e-4);
  }
  game.RunFrames(2);
  EXPECT_EQ(field.manager->enemyCount, 6);
}

TEST(BattleSpawns, ArcadeLevelsGetOneArcadeSpawner) {
  TestGame game;
  Field field;
  LevelDefinition level = FlatLevel();
  level.name = "Arcade Field";
  level.mode = "Arcade";
  level.arcade = true;
  GameObject* parent = GameObject::Create("Spawn Points");
  // One parent can serve for both, because FlatLevel adds no boss markers.
  BattleSpawns made = BuildBattleSpawns(level, parent->transform(), parent->transform());
  ASSERT_TRUE(made.arcadeSpawner);
  EXPECT_EQ(made.spawnPoints, 0);
  EXPECT_EQ(made.arcadeSpawner->transform()->parent(), parent->transform());
}

TEST(BattleSpawns, BossAreaAnnouncesThePlayersHullOnly) {
  TestGame game;
  Field field;
  LevelDefinition level = FlatLevel();
  level.bossMarkers.push_back({20, 6, 14});
  GameObject* parent = GameObject::Create("Spawn Points");
  GameObject* bosses = GameObject::Create("Boss Markers");
  BattleSpawns made = BuildBattleSpawns(level, parent->transform(), bosses->transform());
  ASSERT_EQ(made.bossMarkers, 1);
  auto* area = bosses->transform()->GetChild(0)->GetComponent<BoxCollider2D>();
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->isTrigger);
  EXPECT_NEAR(area->transform()->position().x, 20, 1e-4);

  int raised = 0;
  struct Listener : Object {};
  Listener listener;
  // The listener object is the key under which the callback is added and later removed. The
  // callback holds a reference to the local raised, and OnBossMarker outlives this test, so the
  // removal at the end must stay.
  BossMarker::OnBossMarker.Add(&listener, std::function<void()>([&raised] { ++raised; }));
  LogCapture log;
  // An enemy hull wanders in first: nothing.
  GameObject* enemy = Instantiate(Templates::Find(booster_fixture::ENEMY_TEMPLATE), {19, 0.5f}, 0);
  game.RunSeconds(0.2);
  EXPECT_EQ(raised, 0);
  // Removed at once, so that only the player's tank can cause the event counted next.
  DestroyImmediate(enemy);
  // Then the player's tank drops in.
  field.PlayerTank({21, 1}, 100, 100);
  game.RunSeconds(0.2);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(log.Contains("Boss"));
  // The tank stays in the area for another half second, and this must not announce the boss again.
  game.RunSeconds(0.5);
  EXPECT_EQ(raised, 1) << "once on entering";
  BossMarker::OnBossMarker.Remove(&listener);
}

TEST(BattleSpawns, AnAuthoredStoryLevelBringsAllItsEnemies) {
  TestGame game;
  Field field;
  LevelLoadResult loaded = Levels::LoadByScene("Story Field 1");
  ASSERT_TRUE(loaded) << loaded.error;
  // A reference into loaded, which must therefore outlive it. The assertion above comes first
  // because a failed load has no level to refer to.
  const LevelDefinition& level = *loaded.level;
  GameObject* parent = GameObject::Create("Spawn Points");
  GameObject* bosses = GameObject::Create("Boss Markers");
  BattleSpawns made = BuildBattleSpawns(level, parent->transform(), bosses->transform());
  EXPECT_EQ(made.spawnPoints, static_cast<int>(level.spawnPoints.size()));
  EXPECT_EQ(made.bossMarkers, static_cast<int>(level.bossMarkers.size()));
  field.MoveCamera(1e4f);  // out of sight of every point
  game.RunFrames(2);
  EXPECT_EQ(field.manager->enemyCount, static_cast<int>(level.spawnPoints.size()));
}

}  // namespace
