/*
 * Checks how arcade waves are sized, placed and filled with enemy types. The kill thresholds are
 * tried on a bare spawner; the rest goes through a fixture that sets the battle controller's
 * counts, raises OnEnemyDied and looks at the spawn points that turn up under the spawner. The
 * counts go in before the event, and the game mode lives in a global object, so TearDown puts it
 * back to Story.
 */
#include "battle/enemy_arcade_spawner.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "battle/enemy_spawner.h"
#include "battle/hud/booster_fixture.h"
#include "platform/core/random.h"
#include "state/global_manager.h"

namespace {

using booster_fixture::Field;

TEST(EnemyArcadeSpawner, KillsUnlockTheEnemyTypesInTurn) {
  EnemyArcadeSpawner spawner;
  struct Case {
    int kills, types;
  };
  // Rows on both sides pin the steps at 3, 7, 12, 20 and 35 kills: 6 kills still give two types, 7
  // give three. The 500 row shows the count staying at seven.
  const Case cases[] = {{0, 1},  {2, 1},  {3, 2},  {6, 2},  {7, 3},  {11, 3}, {12, 4},
                        {19, 4}, {20, 5}, {26, 6}, {34, 6}, {35, 7}, {500, 7}};
  for (const Case& c : cases) EXPECT_EQ(spawner.UnlockedTypes(c.kills), c.types) << c.kills;
}

// One arcade spawner under test; every wave is started by hand with a chosen enemy count.
class ArcadeWave : public ::testing::Test {
 protected:
  TestGame game;
  Field field;
  EnemyArcadeSpawner* spawner = nullptr;

  void SetUp() override {
    if (!GlobalManager::Instance) GameObject::Create("Global")->AddComponent<GlobalManager>();
    GlobalManager::Instance->selectGameMode = GlobalManager::GameMode::Arcade;
    field.manager->enemyCount = 1;  // the wave of its own start stays small
    spawner = GameObject::Create("Arcade Spawner")->AddComponent<EnemyArcadeSpawner>();
    spawner->Enemy_DB = &field.enemies;
    // Outlasts the half-second wait of the spawner's own first wave, whose points Clear then
    // removes; cut short, they would turn up in the first Wave call.
    game.RunSeconds(0.6);
    Clear();
  }
  void TearDown() override {
    if (GlobalManager::Instance)
      GlobalManager::Instance->selectGameMode = GlobalManager::GameMode::Story;
  }

  std::vector<EnemySpawner*> Points() const {
    return spawner->gameObject()->GetComponentsInChildren<EnemySpawner>();
  }
  void Clear() {
    // Points() returns its own vector, so the removals don't disturb the loop, and destroying at
    // once leaves no old point for the emptiness check in Wave to find.
    for (EnemySpawner* p : Points()) DestroyImmediate(p->gameObject());
  }
  /// Runs one wave from enemyCount; returns the points it placed.
  std::vector<EnemySpawner*> Wave(int enemyCount, int kills = 0) {
    Clear();
    field.manager->enemyCount = enemyCount;
    field.manager->diedEnemyCount = kills;
    EnemyArcadeSpawner::OnEnemyDied.Invoke();
    game.RunSeconds(0.45);
    EXPECT_TRUE(Points().empty()) << "a wave waits half a second";
    game.RunSeconds(0.1);
    return Points();
  }
};

TEST_F(ArcadeWave, KeepsAtMostThreeEnemiesAndNeverAnEmptyField) {
  struct Case {
    int enemyCount, least, most;
  };
  const Case cases[] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {3, 0, 0}, {5, 0, 0}};
  for (const Case& c : cases) {
    std::set<int> sizes;
    for (int trial = 0; trial < 40; ++trial) {
      int placed = static_cast<int>(Wave(c.enemyCount).size());
      sizes.insert(placed);
      ASSERT_GE(placed, c.least) << c.enemyCount;
      ASSERT_LE(placed, c.most) << c.enemyCount;
      EXPECT_EQ(field.manager->enemyCount, c.enemyCount + placed);
    }
    // Every allowed size comes up.
    EXPECT_EQ(static_cast<int>(sizes.size()), c.most - c.least + 1) << c.enemyCount;
  }
}

TEST_F(ArcadeWave, PlacesItsPointsJustBeyondTheRightEdgeOnTheGround) {
  float edge =
      field.camera->ScreenToWorldPoint({static_cast<float>(field.camera->pixelWidth()), 0, 0}).x;
  for (int trial = 0; trial < 30; ++trial) {
    for (EnemySpawner* p : Wave(0)) {
      Vector3 at = p->transform()->position();
      // edge + a + a * k with a in 3..7 and k the points still to place (1 or 2).
      EXPECT_GE(at.x, edge + 6 - 1e-3f);
      // The nearest point has a = 3 and k = 1, so 3 + 3 = 6; the farthest has a = 7 and k = 2, so
      // 7 + 14 = 21.
      EXPECT_LE(at.x, edge + 21 + 1e-3f);
      EXPECT_NEAR(at.y, 3, 1e-4);
      EXPECT_EQ(p->Enemy_DB, &field.enemies);
    }
  }
}

TEST_F(ArcadeWave, AfterSevenKillsTheFirstThreeTypesComeAlike) {
  std::map<int, int> seen;
  // A wave from 0 places one or two points, so total ends between 150 and 300; at 150 a type must
  // come 31 to 74 times, around an expected 50.
  int total = 0;
  for (int trial = 0; trial < 150; ++trial) {
    for (EnemySpawner* p : Wave(0, 7)) {
      seen[p->_indexEnemy]++;
      ++total;
    }
  }
  EXPECT_EQ(spawner->possibleSpawnTank, 3);
  ASSERT_EQ(seen.size(), 3u);
  for (auto& [type, n] : seen) {
    EXPECT_LE(type, 2);
    // About a third each (binomial, several standard deviations of slack).
    EXPECT_GT(n, total / 5) << type;
    EXPECT_LT(n, total / 2) << type;
  }
}

TEST_F(ArcadeWave, NearTheEndOfTheTerrainNothingIsPlaced) {
  // The right edge is beyond the end position (x = 90): every point would land past it.
  field.MoveCamera(booster_fixture::END_X - 5);
  for (int trial = 0; trial < 10; ++trial) {
    // From an empty field a wave otherwise places at least one point, so an empty result shows
    // that the end of the terrain outranks that rule.
    EXPECT_TRUE(Wave(0).empty());
    EXPECT_EQ(field.manager->enemyCount, 0);
  }
  EXPECT_NEAR(spawner->endFencingPosition, booster_fixture::END_X, 1e-3);
}

TEST_F(ArcadeWave, ListensForLostEnemiesOnlyWhileEnabled) {
  spawner->SetEnabled(false);
  field.manager->enemyCount = 0;
  EnemyArcadeSpawner::OnEnemyDied.Invoke();
  game.RunSeconds(1);
  EXPECT_TRUE(Points().empty());
  spawner->SetEnabled(true);
  EXPECT_FALSE(Wave(0).empty());
}

}  // namespace
