#include "battle/hud/air_strike.h"

#include <gtest/gtest.h>

#include "battle/hud/booster_fixture.h"
#include "platform/physics/circle_collider2d.h"

namespace {

using booster_fixture::ENEMY_HEALTH;
using booster_fixture::Field;

// One physics step a frame, so a blast radius that grows once a frame meets the hulls step by step.
constexpr TestGameOptions STEP_FRAMES{.seed = 1, .frameTime = 0.02};

AirStrike* DropBomb(Vector2 at, float rotation, float damage) {
  GameObject* go =
      Instantiate(Templates::Find(BoosterObjects::BOMB), Vector3{at.x, at.y}, rotation);
  auto* bomb = go->GetComponent<AirStrike>();
  bomb->damage = damage;
  return bomb;
}

EnemyTankController* PlaceEnemy(float x) {
  GameObject* go = Instantiate(Templates::Find(booster_fixture::ENEMY_TEMPLATE), {x, 0.5f}, 0);
  return go->GetComponent<EnemyTankController>();
}

TEST(AirStrike, BlastDamageFallsOffWithTheRadius) {
  AirStrike bomb;
  bomb.Awake();
  EXPECT_FLOAT_EQ(bomb.betweenRadiusDifference, 4);
  EXPECT_FLOAT_EQ(bomb.oneRadiusDifferencePercent, 12.5f);
  struct Case {
    float damage, radius, expected;
  };
  // (70 - (r - 1) * 12.5) percent of damage.
  const Case cases[] = {{100, 1, 70}, {100, 1.25f, 66.875f}, {100, 3, 45}, {100, 4.75f, 23.125f},
                        {100, 5, 20}, {200, 3, 90},          {0, 2, 0}};
  for (const Case& c : cases) {
    bomb.damage = c.damage;
    EXPECT_FLOAT_EQ(bomb.BlastDamage(c.radius), c.expected) << c.damage << " at " << c.radius;
  }
}

TEST(AirStrike, FliesOnForwardThenBendsIntoAFall) {
  TestGame game(STEP_FRAMES);
  Field field;
  Ref<AirStrike> bomb = DropBomb({0, 60}, 90, 10);
  game.RunSeconds(0.5);
  ASSERT_TRUE(bomb);
  // Turned back by 70 degrees a second; forward by 4 sin(heading) a second:
  // x(0.5) = 4 sin(35 deg) / (70 deg in radians) = 1.878.
  EXPECT_NEAR(bomb->transform()->rotationZ(), 55, 1.5);
  EXPECT_NEAR(bomb->transform()->position().x, 1.878, 0.1);
  game.RunSeconds(1);
  EXPECT_NEAR(bomb->transform()->rotationZ(), 0, 1e-4);
  float x = bomb->transform()->position().x;
  game.RunSeconds(0.5);
  EXPECT_NEAR(bomb->transform()->position().x, x, 1e-3) << "straight down once upright";
  EXPECT_FALSE(bomb->isLanded);
}

TEST(AirStrike, ADirectHitOnAHullDealsTheFullDamageAndNoBlast) {
  TestGame game(STEP_FRAMES);
  Field field;
  Ref<EnemyTankController> enemy = PlaceEnemy(0);
  game.RunSeconds(0.3);
  // Three bombs, one after another, on the same hull: each deals its damage once.
  for (int i = 0; i < 3; ++i) {
    Ref<AirStrike> bomb = DropBomb({0, 3}, 0, 200);
    game.RunSeconds(1);
    EXPECT_FALSE(bomb) << i;
    ASSERT_TRUE(enemy);
    EXPECT_FLOAT_EQ(enemy->health, ENEMY_HEALTH - 200 * (i + 1)) << i;
  }
}

TEST(AirStrike, ALandingBombHitsTheHullsItsBlastReaches) {
  TestGame game(STEP_FRAMES);
  Field field;
  struct Case {
    float gap;  // from the landing point to the hull's near side
    float expected;
  };
  // The circle opens at 1.25 and grows by 0.25 a step; a hull is hit at the first radius that
  // reaches it: 70 - (r - 1) * 12.5 percent of 100.
  const Case cases[] = {
      {0.9f, 66.875f}, {2.1f, 54.375f}, {3.1f, 41.875f}, {4.6f, 23.125f}, {5.3f, 0}};
  std::vector<Ref<EnemyTankController>> enemies;
  std::vector<Ref<AirStrike>> bombs;
  for (size_t i = 0; i < std::size(cases); ++i) {
    float x = 25.0f * static_cast<float>(i);
    enemies.push_back(PlaceEnemy(x + cases[i].gap + 0.5f));
    bombs.push_back(DropBomb({x, 1.5f}, 0, 100));
  }
  game.RunSeconds(0.3);
  for (auto& bomb : bombs) {
    ASSERT_TRUE(bomb);
    EXPECT_TRUE(bomb->isLanded);
    EXPECT_TRUE(bomb->blastArea->enabled());
    EXPECT_GT(bomb->blastArea->radius(), 1);
  }
  game.RunSeconds(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_FALSE(bombs[i]) << "the blast is over by radius 5";
    ASSERT_TRUE(enemies[i]);
    EXPECT_NEAR(ENEMY_HEALTH - enemies[i]->health, cases[i].expected, 1e-3) << cases[i].gap;
  }
}

}  // namespace
