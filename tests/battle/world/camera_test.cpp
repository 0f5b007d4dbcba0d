/*
 * Steps a camera that follows a tank and a shaker that displaces a transform, and compares their
 * positions with values worked out by hand. The follow rig puts a tank and a camera in the world,
 * with the framing 6 right of and 0.4 above the tank at z -20. Enabling the follow jumps to that
 * framing, while each fixed step only eases towards it. The shaker is reached through one static
 * instance, remembers a rest position and must put it back exactly when a shake ends or moves to
 * another target.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/world/camera_follow.h"
#include "battle/world/camera_shake.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "support/test_game.h"

namespace {

// Compares axis by axis, and a tolerance of 0 demands equal values. Failures are reported inside
// this helper, so looping callers need a SCOPED_TRACE to tell which case broke.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A camera following a bare tank object, with no battle controller around.
struct FollowRig {
  GameObject* tank = GameObject::Create("Tank");
  GameObject* cam = GameObject::Create("Camera");
  CameraFollow* follow = cam->AddComponent<CameraFollow>();
  FollowRig(Vector3 tankAt) {
    tank->transform()->SetPosition(tankAt);
    follow->playerTank = tank->transform();
  }
};

}  // namespace

TEST(CameraFollow, SettlesAheadOfTheTankAndJumpsThereWhenEnabledAgain) {
  TestGame game;
  FollowRig rig({100, 2, 0});
  // At 0.02 s a step this is 250 steps, each leaving 0.92 of the gap, so what remains of the 106
  // units is far below the tolerance.
  game.RunSeconds(5);
  ExpectNear(rig.cam->transform()->position(), {106, 2.4f, -20}, 1e-3f);

  // A respawn: the follow is switched off and on with the tank somewhere else.
  rig.follow->SetEnabled(false);
  rig.tank->transform()->SetPosition({-40, 7, 0});
  rig.follow->SetEnabled(true);
  ExpectNear(rig.cam->transform()->position(), {-34, 7.4f, -20}, 1e-5f);
}

TEST(CameraFollow, CoversTheSpeedTimesStepShareOfTheWayPerStep) {
  TestGame game;
  struct Case {
    float step;
    float share;  // camMoveSpeed 4 x step, at most 1
  };
  // Up to 0.25 s the share is the plain product, 4 x 0.1 = 0.4. At 0.4 s the product is 1.6, and
  // without the cap the camera would overshoot the framing.
  const Case cases[] = {{0.02f, 0.08f}, {0.1f, 0.4f}, {0.25f, 1.0f}, {0.4f, 1.0f}};
  float savedStep = Time::fixedDeltaTime;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    FollowRig rig({100, 2, 0});
    // Starting from the origin makes the expected position simply the framing times the share
    // covered, z included.
    rig.cam->transform()->SetPosition({0, 0, 0});
    Time::fixedDeltaTime = c.step;
    // Called by hand with no frames run, so exactly one step happens between checks.
    rig.follow->FixedUpdate();
    ExpectNear(rig.cam->transform()->position(), Vector3{106, 2.4f, -20} * c.share, 1e-4f);
    rig.follow->FixedUpdate();
    // The second step covers the same share of what the first one left: for 0.4 that is 1 - 0.6 x
    // 0.6 = 0.64 of the way, or x 67.84.
    float twice = 1 - (1 - c.share) * (1 - c.share);
    ExpectNear(rig.cam->transform()->position(), Vector3{106, 2.4f, -20} * twice, 1e-4f);
  }
  // The step is a static that later tests share. The loop uses only EXPECT checks, which carry on
  // after a failure, so this line is still reached; an ASSERT there would return early and skip
  // it.
  Time::fixedDeltaTime = savedStep;
}

TEST(CameraFollow, StandsStillWithoutATank) {
  TestGame game;
  FollowRig rig({100, 2, 0});
  rig.cam->transform()->SetPosition({3, 4, -20});
  Engine::Get().DestroyImmediate(rig.tank);
  game.RunFrames(10);
  ExpectNear(rig.cam->transform()->position(), {3, 4, -20}, 0);
}

TEST(CameraFollow, FollowsTheTankItIsHandedAndHoldsStillOnceTold) {
  TestGame game;
  FollowRig rig({0, 0, 0});
  rig.follow->playerTank.reset();
  rig.cam->transform()->SetPosition({0, 0, -20});

  // Handed a tank while running: it eases over rather than jumping.
  GameObject* other = GameObject::Create("Selected Tank");
  other->transform()->SetPosition({50, 1, 0});
  rig.follow->Follow(other->transform());
  EXPECT_EQ(rig.follow->playerTank.get(), other->transform());
  // Handing over the tank moves nothing by itself; the first movement comes with the next fixed
  // step.
  ExpectNear(rig.cam->transform()->position(), {0, 0, -20}, 0);
  rig.follow->FixedUpdate();  // one fixed step of 0.02 s
  ExpectNear(rig.cam->transform()->position(),
             Vector3{56, 1.4f, -20} * 0.08f + Vector3{0, 0, -20} * 0.92f, 1e-4f);

  // Told to stop (the tank was destroyed): it holds still however the tank moves.
  rig.follow->StopFollowing();
  Vector3 held = rig.cam->transform()->position();
  other->transform()->SetPosition({80, 3, 0});
  game.RunSeconds(1);
  ExpectNear(rig.cam->transform()->position(), held, 0);

  // The next tank: it starts again with a jump to the new framing.
  GameObject* next = GameObject::Create("Next Tank");
  next->transform()->SetPosition({-10, 2, 0});
  rig.follow->Follow(next->transform());
  ExpectNear(rig.cam->transform()->position(), {-4, 2.4f, -20}, 1e-5f);
}

namespace {

struct ShakeRig {
  GameObject* rig = GameObject::Create("Camera Rig");
  CameraShake* shake = nullptr;
  explicit ShakeRig(Vector3 rest) {
    // The rest position has to be set before the component is added, because the shaker records it
    // as originalPos while being added.
    rig->transform()->SetLocalPosition(rest);
    shake = rig->AddComponent<CameraShake>();
  }
};

// Frames until the shake has put the transform back, at most limit.
int FramesUntilStill(TestGame& game, CameraShake* shake, int limit) {
  int frames = 0;
  // The limit turns a shake that never ends into a failed upper bound instead of an endless loop.
  // A shake that is already over gives 0.
  while (shake->shaketrue && frames < limit) {
    game.RunFrames(1);
    ++frames;
  }
  return frames;
}

}  // namespace

TEST(CameraShake, ShakesWithinTheAmountThenReturnsExactlyToRest) {
  TestGame game;  // 1/60 s frames
  const Vector3 rest{1.25f, -2.5f, 3};
  ShakeRig r(rest);
  ASSERT_EQ(CameraShake::instance.get(), r.shake);
  EXPECT_EQ(r.shake->camTransform.get(), r.rig->transform());
  EXPECT_EQ(r.shake->originalPos, rest);

  r.shake->Shake(1, 0.1f);
  game.RunFrames(2);
  Vector3 moved = r.rig->transform()->localPosition();
  EXPECT_NE(moved, rest);
  EXPECT_LE((moved - rest).magnitude(), 1.0f);

  // 0.1 s of 1/60 s frames runs out after 6 frames (7 with rounding); one more puts it back.
  int frames = 2 + FramesUntilStill(game, r.shake, 30);
  EXPECT_GE(frames, 7);
  EXPECT_LE(frames, 8);
  // Compared without tolerance: the stored rest position itself must come back, since small
  // leftovers would add up over many shakes.
  EXPECT_EQ(r.rig->transform()->localPosition(), rest);
  EXPECT_FALSE(r.shake->shaketrue);
  EXPECT_EQ(r.shake->_shakeDuration, r.shake->originalShakeDuration);
}

TEST(CameraShake, ASecondShakeReplacesDurationAndAmount) {
  TestGame game;
  ShakeRig r({0, 0, 0});
  r.shake->Shake(1, 0.1f);
  game.RunFrames(3);
  // About 0.05 s of the first shake is left here. Were the times added, 0.3 s would need some 19
  // frames and break the upper bound of 17 below.
  r.shake->Shake(2, 0.25f);
  EXPECT_EQ(r.shake->_shakeDuration, 0.25f);
  EXPECT_EQ(r.shake->_shakeAmount, 2);
  // 0.25 s more: 15 frames to run out, one to settle.
  int frames = FramesUntilStill(game, r.shake, 60);
  EXPECT_GE(frames, 16);
  EXPECT_LE(frames, 17);
  EXPECT_EQ(r.rig->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST(CameraShake, OneShakerLivesAndCanBeMovedToANewCamera) {
  TestGame game;
  ShakeRig first({0, 0, 0});
  GameObject* second = GameObject::Create("Second");
  // The Ref turns false once the object is destroyed, which the raw pointer cannot show. No frame
  // runs before the check, so the removal must happen while the component is being added, and
  // second must not be used after that.
  Ref<GameObject> secondRef = second;
  second->AddComponent<CameraShake>();
  EXPECT_FALSE(secondRef) << "a second shaker removes its object";
  EXPECT_EQ(CameraShake::instance.get(), first.shake);

  GameObject* next = GameObject::Create("Next Rig");
  // Placed before Retarget, which takes the new target's current local position as the new rest.
  next->transform()->SetLocalPosition({5, 6, 0});
  first.shake->Shake(1, 1);
  game.RunFrames(2);
  Vector3 shaken = first.rig->transform()->localPosition();
  first.shake->Retarget(next->transform());
  EXPECT_EQ(first.rig->transform()->localPosition(), Vector3(0, 0, 0)) << "old target left at rest";
  // Proves that the first rig really was displaced, so finding it at rest above means that
  // Retarget put it back.
  EXPECT_NE(shaken, Vector3(0, 0, 0));
  EXPECT_FALSE(first.shake->shaketrue);
  EXPECT_EQ(first.shake->originalPos, Vector3(5, 6, 0));
  first.shake->Shake(1, 0.05f);
  FramesUntilStill(game, first.shake, 30);
  EXPECT_EQ(next->transform()->localPosition(), Vector3(5, 6, 0));
}
