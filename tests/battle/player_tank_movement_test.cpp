/*
 * Checks how a player tank's motors, dust, track, engine sounds and health answer to commands and
 * damage. The fixture lets a battle spawn its tank, then most tests give a Move command and call
 * FixedUpdate by hand, which makes a ramp an exact number of steps. Speeds are signed: right is
 * negative, left is positive. Where frames matter, as for the idle sound or the removal of
 * components, a test runs the game itself. The last test drives a tank in a loaded field through a
 * key press instead.
 */
#include "battle/player_tank_movement.h"

#include <gtest/gtest.h>

#include "battle/destroy_tank.h"
#include "battle/drive_fixture.h"
#include "battle/game_manager_cs.h"
#include "platform/core/game_object.h"
#include "support/test_game.h"

using namespace drive_fixture;
using State = PlayerTankMovement::moveState;

namespace {

// One battle with its tank spawned and started; the driving steps are then taken by hand so
// that every ramp is counted in exact physics steps of 0.02 s.
class PlayerTankMovementTest : public ::testing::Test {
 protected:
  // Declared before battle because members are built in order and destroyed in reverse, so the
  // battle is set up inside a running game and goes before it.
  TestGame game;
  Battle battle;
  PlayerTankMovement* tank = nullptr;

  void SetUp() override {
    game.RunSeconds(0.1);
    tank = battle.movement();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use tank without
    // a null check.
    ASSERT_NE(tank, nullptr);
  }
  // Runs the tank's own step and nothing else: the physics world and the clock stand still, so a
  // velocity that a test sets by hand keeps its value.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) tank->FixedUpdate();
  }
  // Reads the first wheel of its set. The hinge wheels are driven at half the wheel speed, so at
  // the top the two read -500 and -250.
  float WheelMotor() const { return tank->wheels[0]->motor.motorSpeed; }
  float HingeMotor() const { return tank->hingeWheels[0]->motor.motorSpeed; }
};

}  // namespace

TEST_F(PlayerTankMovementTest, StartTakesTheSelectedTanksStats) {
  EXPECT_FLOAT_EQ(tank->bottomWheelSize, WHEEL_SIZE);
  EXPECT_FLOAT_EQ(tank->maxSpeed, TOP_SPEED);
  EXPECT_FLOAT_EQ(tank->deceleratePerSec, TOP_SPEED / TIME_DECEL);
  // 0.2 is the top volume of the moving engine, reached in the same time as top speed: 0.2 / 2 s =
  // 0.1 a second.
  EXPECT_FLOAT_EQ(tank->soundMoveAccelerationPerSec, 0.2f / TIME_ACCEL);
  EXPECT_FLOAT_EQ(tank->health, MAX_HEALTH);
  EXPECT_FLOAT_EQ(battle.manager->playerMaxHealth, MAX_HEALTH);
  EXPECT_FLOAT_EQ(tank->healthBar->maxHealth, MAX_HEALTH);
  EXPECT_EQ(tank->tankName, "Drive Test Tank");
  // A new tank starts decelerating at rest and settles to Stop in its first step.
  EXPECT_EQ(tank->_moveState, State::Stop);
  EXPECT_EQ(tank->speed, 0);
  for (auto& w : tank->wheels) EXPECT_EQ(w->motor, (JointMotor2D{0, 1000}));
  EXPECT_EQ(tank->hingeWheels[0]->motor, (JointMotor2D{0, 1000}));
  EXPECT_FLOAT_EQ(tank->smoke->rateOverTime, 3);
}

TEST_F(PlayerTankMovementTest, ReachesTopSpeedToTheRightAfterTimeAcceleration) {
  tank->Move_Right();
  // 500 / 2 s = 250 per second: 5 per step, 100 steps to the top.
  Steps(99);
  EXPECT_FLOAT_EQ(tank->speed, -495);
  Steps(1);
  EXPECT_FLOAT_EQ(tank->speed, -TOP_SPEED);
  // Without the cap these steps would carry the speed to -600. The state stays Acceleration at the
  // top, as the next check shows.
  Steps(20);
  EXPECT_FLOAT_EQ(tank->speed, -TOP_SPEED);
  EXPECT_EQ(tank->_moveState, State::Acceleration);
  EXPECT_FLOAT_EQ(WheelMotor(), -TOP_SPEED);
  EXPECT_FLOAT_EQ(HingeMotor(), -TOP_SPEED / 2);
  EXPECT_FLOAT_EQ(tank->wheels[1]->motor.maxMotorTorque, 1000);
  EXPECT_FLOAT_EQ(tank->smoke->rateOverTime, 25);
}

TEST_F(PlayerTankMovementTest, ReversesToTheLeftAtOneOverOnePointThreeOfTopSpeed) {
  tank->Move_Left();
  // 500 / 1.3 = 384.6 is reached after 2 / 1.3 = 1.54 s: step 77 at 5 per step.
  Steps(76);
  EXPECT_FLOAT_EQ(tank->speed, 380);
  // A full step would give 385, so this one is cut short at 384.6.
  Steps(1);
  EXPECT_FLOAT_EQ(tank->speed, TOP_SPEED / 1.3f);
  Steps(50);
  EXPECT_FLOAT_EQ(tank->speed, TOP_SPEED / 1.3f);
  EXPECT_FLOAT_EQ(HingeMotor(), TOP_SPEED / 1.3f / 2);
}

TEST_F(PlayerTankMovementTest, ChangeOfDirectionStopsTheWheelsDead) {
  tank->Move_Right();
  Steps(120);
  tank->Move_Left();
  // The speed drops to 0 inside the Move call, before any step is taken, so the new direction
  // ramps up from rest instead of braking first.
  EXPECT_EQ(tank->speed, 0);
  Steps(1);
  EXPECT_FLOAT_EQ(tank->speed, 5);
  tank->Move_Right();
  EXPECT_EQ(tank->speed, 0);
  Steps(2);
  EXPECT_FLOAT_EQ(tank->speed, -10);
  // The same direction again keeps the speed it has.
  tank->Move_Stop();
  // No step runs between the stop and this call, so nothing is braked off and the next step goes
  // from -10 to -15.
  tank->Move_Right();
  Steps(1);
  EXPECT_FLOAT_EQ(tank->speed, -15);
}

TEST_F(PlayerTankMovementTest, StopRampsDownToRestAndCutsTheMotors) {
  struct Case {
    bool right;
    int accelSteps;
    float startSpeed;
  };
  // 500 / 1 s: 10 per step down.
  for (Case c : {Case{true, 120, -500}, Case{false, 120, 500 / 1.3f}}) {
    SCOPED_TRACE(c.right ? "right" : "left");
    c.right ? tank->Move_Right() : tank->Move_Left();
    // 120 steps are enough for either top speed, which takes 100 steps to the right and 77 to the
    // left.
    Steps(c.accelSteps);
    ASSERT_FLOAT_EQ(tank->speed, c.startSpeed);
    tank->Move_Stop();
    Steps(10);
    EXPECT_NEAR(tank->speed, c.startSpeed + (c.right ? 100 : -100), 1e-3);
    EXPECT_EQ(tank->_moveState, State::Deceleration);
    EXPECT_FLOAT_EQ(tank->smoke->rateOverTime, 3);
    // With the 10 steps above this makes 50. From -500 that lands on 0 at the very last step; from
    // 384.6 rest comes at step 39, and the speed must then stay at 0 without swinging past it.
    Steps(40);
    EXPECT_EQ(tank->speed, 0);
    EXPECT_EQ(tank->_moveState, State::Stop);
    EXPECT_EQ(WheelMotor(), 0);
    EXPECT_EQ(HingeMotor(), 0);
    EXPECT_EQ(tank->backDust->rateOverTime, 0);
    EXPECT_EQ(tank->frontDust->rateOverTime, 0);
  }
}

TEST_F(PlayerTankMovementTest, DustFliesOnlyWhileTheWheelsSpinInPlace) {
  struct Case {
    const char* name;
    bool right;
    int steps;
    float hullVelocityX;
    float back, front;
  };
  // Spin rule: |speed| > 200 and |hull vx| < |speed| / 355 (500 / 355 = 1.41).
  const Case cases[] = {
      {"stuck going right", true, 100, 0, 20, 0},
      {"stuck reversing", false, 77, -1.0f, 0, 20},
      {"rolling right", true, 100, 2, 0, 0},
      {"slow motor", true, 40, 0, 0, 0},  // speed 200 is not above 200
  };
  // A kinematic body does not answer to forces, so the hull keeps the velocity a case gives it.
  tank->rb2D->SetBodyType(RigidbodyType2D::Kinematic);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tank->Move_Stop();
    // Braking from top speed takes 50 steps, so 60 bring the tank to rest and each case starts its
    // ramp from 0.
    Steps(60);
    tank->rb2D->SetVelocity({c.hullVelocityX, 0});
    c.right ? tank->Move_Right() : tank->Move_Left();
    // The limit moves with the motor speed. Reversing at 384.6 it is 384.6 / 355 = 1.08, so a hull
    // at 1.0 still counts as stuck, while a hull at 2 is above the 1.41 for 500 and throws no
    // dust.
    Steps(c.steps);
    EXPECT_FLOAT_EQ(tank->velocitySpeed, std::fabs(c.hullVelocityX));
    EXPECT_EQ(tank->backDust->rateOverTime, c.back);
    EXPECT_EQ(tank->frontDust->rateOverTime, c.front);
  }
}

TEST_F(PlayerTankMovementTest, TrackScrollsWithTheWheelSpinWhileTheMotorTurns) {
  LineRenderer* track = tank->trackLines[0];
  tank->wheelBody->SetBodyType(RigidbodyType2D::Kinematic);
  // The spin is set apart from the motor speed to show which one drives the track: after five
  // steps the motor is only at -25, yet the track moves by -0.1 a step.
  tank->wheelBody->SetAngularVelocity(-400);
  float start = track->textureOffset;
  Steps(3);  // at rest: nothing moves
  EXPECT_EQ(track->textureOffset, start);
  tank->Move_Right();
  Steps(5);  // -400 / 4000 per step
  EXPECT_NEAR(track->textureOffset, start - 0.5f, 1e-5);
}

TEST_F(PlayerTankMovementTest, EngineSoundsFadeWithTheRamps) {
  AudioSource* move = tank->audioSourceEngineMove;
  AudioSource* idle = tank->audioSourceEngineIdle;
  EXPECT_GT(idle->volume, 0);  // rose a little in the first frames
  // The slack is one frame of 1/60 s at 0.1 a second, as the volume may pass 0.07 by up to a
  // frame's rise.
  EXPECT_LE(idle->volume, 0.07f + 0.1f / 60);
  tank->Move_Right();
  Steps(50);  // 0.2 / 2 s per second for 1 s
  EXPECT_NEAR(move->volume, 0.1f, 1e-4);
  // 150 steps would make 0.3 at this rate, so 0.2 shows the cap.
  Steps(100);
  EXPECT_FLOAT_EQ(move->volume, 0.2f);
  tank->Move_Stop();
  Steps(25);  // 0.2 per second for 0.5 s
  EXPECT_NEAR(move->volume, 0.1f, 1e-4);
  // Frames are needed here, not hand steps: they finish the braking, which has 0.5 s left from
  // -250, and give the idle sound time to settle.
  game.RunSeconds(1.5);
  EXPECT_NEAR(idle->volume, 0.07f, 0.1f / 60 + 1e-4);
}

TEST_F(PlayerTankMovementTest, StopEventHaltsEveryPlayerTank) {
  tank->Move_Left();
  Steps(10);
  // Raised through the static event, so this also shows that the tank is subscribed. No step
  // follows, which is why the state is Deceleration and not yet Stop.
  PlayerTankMovement::OnStopPlayerTank();
  EXPECT_EQ(tank->_moveState, State::Deceleration);
  EXPECT_EQ(tank->_uiMove, PlayerTankMovement::uiMove::Stop);
}

TEST_F(PlayerTankMovementTest, HealRoundsUpAndNeverPassesTheMaximum) {
  struct Case {
    float health, heal, expected;
  };
  // The heal is a percentage of the maximum health of 95, not of the current health or in points.
  // The rounded amount is added first and then capped: 80 + 29 = 109 becomes 95.
  const Case cases[] = {
      {50, 30, 79},  // 28.5 rounds up to 29
      {50, 10, 60},  // 9.5 -> 10
      {80, 30, 95},  // capped
      {95, 50, 95},
  };
  for (const Case& c : cases) {
    tank->health = c.health;
    tank->Heal(c.heal);
    EXPECT_FLOAT_EQ(tank->health, c.expected) << c.health << " + " << c.heal << "%";
  }
}

TEST_F(PlayerTankMovementTest, ZeroHealthDestroysTheTankOnce) {
  int endGames = 0;
  int owner = 0;
  GameManagerCS::OnEndGame.Add(&owner, [&] { ++endGames; });
  LogCapture log;
  GameObject* root = tank->gameObject();
  // Moved off the origin so that spawnPos matches only if the place of destruction was recorded.
  root->transform()->SetPosition({4, 2, 0});

  tank->Damage(94);
  EXPECT_FLOAT_EQ(tank->health, 1);
  EXPECT_FALSE(battle.manager->isDead);
  tank->Damage(1);  // exactly 0 counts as destroyed
  EXPECT_TRUE(battle.manager->isDead);
  EXPECT_TRUE(log.Contains("DEAD"));
  EXPECT_EQ(battle.manager->spawnPos, (Vector2{4, 2}));
  EXPECT_EQ(endGames, 1);
  EXPECT_NE(root->GetComponent<DestroyTank>(), nullptr);
  // No frame has run, so the component is still there to be hit. A second hit must neither raise
  // the end event again nor take health below 0.
  tank->Damage(10);
  EXPECT_EQ(endGames, 1);
  EXPECT_FLOAT_EQ(tank->health, 0);

  // The components go during this frame, so tank must not be used after it; the checks go through
  // root, which stays.
  game.RunFrames(1);
  EXPECT_EQ(root->GetComponent<PlayerTankMovement>(), nullptr);
  EXPECT_EQ(root->GetComponent<PlayerGunController>(), nullptr);
  EXPECT_EQ(root->GetComponent<Rigidbody2D>(), nullptr);
  EXPECT_EQ(root->tag(), GameObject::UNTAGGED);
  // The listener holds a reference to the local endGames, so it must not outlive the test.
  GameManagerCS::OnEndGame.Remove(&owner);
}

TEST(PlayerTankMovementInBattle, HoldingRightDrivesTheRealTankRight) {
  TestGame game{TestGameOptions{.seed = 5}};
  game.Load("Story Field 1");
  game.RunSeconds(1.5);  // dropped in and settled
  GameManagerCS* manager = GameManagerCS::Instance.get();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->selectedTank);
  Transform* hull = manager->selectedTank->transform();
  auto* movement = manager->selectedTank->GetComponent<PlayerTankMovement>();
  ASSERT_NE(movement, nullptr);
  float start = hull->position().x;

  game.Press("Right");
  game.RunSeconds(3);
  // Negative motor speeds roll right; on the flat start the tank covers a few units.
  EXPECT_FLOAT_EQ(movement->speed, -movement->maxSpeed);
  EXPECT_LT(movement->wheelBody->angularVelocity(), 0);
  EXPECT_GT(hull->position().x, start + 2);
  game.Release("Right");
  // Long enough for the whole braking ramp, since Stop is set only once the speed has reached 0.
  game.RunSeconds(1.5);
  EXPECT_EQ(movement->_moveState, PlayerTankMovement::moveState::Stop);
}
