/*
 * Drops repair kits from their template into a small battlefield and checks the healing, the
 * drifting fall, the landing and the case of a tank that cannot be healed. Each test makes the
 * game first and the Field second, since the Field registers the templates and builds the ground
 * that the kit needs. Kits are held by Ref, which turns false once the kit is destroyed.
 */
#include "battle/hud/repair_kit.h"

#include <gtest/gtest.h>

#include "battle/hud/booster_fixture.h"
#include "platform/physics/box_collider2d.h"
#include "platform/render/sprite_renderer.h"

namespace {

using booster_fixture::All;
using booster_fixture::Field;

// Needs a live Field, whose constructor registers the template. The percentage is set before any
// frame runs, so the kit never falls with another value.
RepairKit* DropKit(Vector2 at, float healPercent) {
  GameObject* go = Instantiate(Templates::Find(BoosterObjects::REPAIR_KIT), Vector3{at.x, at.y}, 0);
  auto* kit = go->GetComponent<RepairKit>();
  kit->healPercent = healPercent;
  return kit;
}

TEST(RepairKit, HealsTheTankItFallsOnByAShareOfItsMaximum) {
  struct Case {
    float maxHealth, health, percent, expected;
  };
  // health + ceil(max * percent / 100), capped at the maximum.
  const Case cases[] = {{250, 100, 30, 175}, {250, 240, 30, 250}, {95, 50, 10, 60}};
  for (const Case& c : cases) {
    TestGame game;
    Field field;
    GameObject* tank = field.PlayerTank({0, 0.5f}, c.maxHealth, c.health);
    // The kit starts left of the hull, which spans x = -1 to 1, because it drifts to the right
    // while it falls.
    Ref<RepairKit> kit = DropKit({-1.5f, 2.5f}, c.percent);
    game.RunSeconds(1);
    auto* movement = tank->GetComponent<PlayerTankMovement>();
    EXPECT_FLOAT_EQ(movement->health, c.expected) << c.health;
    // Picked up: hidden, no longer solid, gone a second later; it heals only once.
    ASSERT_TRUE(kit);
    EXPECT_FALSE(kit->picture->enabled());
    EXPECT_FALSE(kit->box->enabled());
    game.RunSeconds(1.1);
    EXPECT_FALSE(kit);
    EXPECT_FLOAT_EQ(movement->health, c.expected);
  }
}

TEST(RepairKit, DriftsForwardWhileFallingAndLiesStillOnceLanded) {
  TestGame game;
  Field field;
  Ref<RepairKit> kit = DropKit({0, 4}, 30);
  game.RunSeconds(0.5);
  ASSERT_TRUE(kit);
  EXPECT_FALSE(kit->isLanded);
  // 3 units a second along its own x axis.
  EXPECT_NEAR(kit->transform()->position().x, 1.5, 0.1);
  game.RunSeconds(2.5);
  EXPECT_TRUE(kit->isLanded);
  EXPECT_FALSE(kit->parachute->activeSelf());
  float x = kit->transform()->position().x;
  game.RunSeconds(1);
  EXPECT_NEAR(kit->transform()->position().x, x, 0.05);
  EXPECT_TRUE(kit->picture->enabled()) << "waits to be picked up";
}

TEST(RepairKit, AWreckWithoutItsDrivingPartLeavesTheKitLying) {
  TestGame game;
  Field field;
  GameObject* tank = field.PlayerTank({0, 0.5f}, 100, 50);
  // Only the component goes: the hull keeps its tag and collider, so the kit still meets a tank
  // but finds no health to raise.
  DestroyImmediate(tank->GetComponent<PlayerTankMovement>());
  Ref<RepairKit> kit = DropKit({-1.5f, 2.5f}, 30);
  game.RunSeconds(2);
  ASSERT_TRUE(kit);
  EXPECT_TRUE(kit->picture->enabled());
  EXPECT_TRUE(kit->box->enabled());
}

}  // namespace
