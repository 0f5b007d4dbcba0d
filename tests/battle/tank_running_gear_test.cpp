#include "battle/tank_running_gear.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"
#include "support/test_game.h"

namespace {

constexpr float TOP_SPEED = 500;
constexpr float STEP = 0.02f;

// A bare running gear with its emitters and no hull, so that the hull never moves: wheels
// spinning faster than DUST_MIN_SPEED always throw dust.
struct GearFixture {
  TestGame game;
  TankRunningGear gear{0.5f};
  GearFixture() {
    auto emitter = [](const char* name) {
      return GameObject::Create(name)->AddComponent<ParticleSystem>();
    };
    gear.backDust = emitter("Back Dust");
    gear.frontDust = emitter("Front Dust");
    gear.smoke = emitter("Smoke");
    gear.maxSpeed = TOP_SPEED;
    gear.timeAcceleration = 1;
    gear.timeDeceleration = 0.5f;
    gear.SetRamps(0.5f);
  }
};

}  // namespace

// The player's tank faces right and an enemy's faces left: either throws dust off its back
// wheels driving forward and off its front wheels reversing.
TEST(TankRunningGear, DustFliesBehindTheWheelsForTheWayTheTankFaces) {
  struct Case {
    const char* name;
    bool facesRight, right;
    float back, front;
  };
  const Case cases[] = {{"facing right, forward", true, true, 20, 0},
                        {"facing right, reversing", true, false, 0, 20},
                        {"facing left, forward", false, false, 20, 0},
                        {"facing left, reversing", false, true, 0, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GearFixture f;
    f.gear.acceleratePerSec = c.right ? -TOP_SPEED : TOP_SPEED;
    for (int i = 0; i < 30; ++i)
      f.gear.Accelerate(STEP, nullptr, c.right, TOP_SPEED, 15, c.facesRight);
    EXPECT_FLOAT_EQ(f.gear.speed, c.right ? -300 : 300);
    EXPECT_EQ(f.gear.backDust->rateOverTime, c.back);
    EXPECT_EQ(f.gear.frontDust->rateOverTime, c.front);
    EXPECT_EQ(f.gear.smoke->rateOverTime, 15);
  }
}

TEST(TankRunningGear, SpeedStopsAtTheTopOfEachWayAndBrakesToRestWithoutOvershoot) {
  struct Case {
    bool right;
    float leftTop, top;
  };
  for (Case c : {Case{true, 400, -TOP_SPEED}, Case{false, 400, 400}}) {
    SCOPED_TRACE(c.right ? "right" : "left");
    GearFixture f;
    f.gear.acceleratePerSec = c.right ? -TOP_SPEED : TOP_SPEED;
    for (int i = 0; i < 80; ++i) f.gear.Accelerate(STEP, nullptr, c.right, c.leftTop, 15, true);
    EXPECT_FLOAT_EQ(f.gear.speed, c.top);
    // 1000 a second off: 20 a step; the last step lands on 0 and stops the motors.
    int steps = 0;
    while (!f.gear.Brake(STEP, c.right)) {
      ASSERT_LT(++steps, 100);
      EXPECT_NE(f.gear.speed, 0);
      EXPECT_EQ(f.gear.speed < 0, c.right);
    }
    EXPECT_EQ(f.gear.speed, 0);
    EXPECT_EQ(f.gear.mot.motorSpeed, 0);
    EXPECT_EQ(f.gear.backDust->rateOverTime, 0);
    EXPECT_EQ(f.gear.frontDust->rateOverTime, 0);
    EXPECT_EQ(f.gear.smoke->rateOverTime, TankRunningGear::SMOKE_IDLE_RATE);
  }
}
