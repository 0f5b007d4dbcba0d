#include "platform/physics/joint2d.h"

#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/physics/hinge_joint2d.h"

TEST(WheelJoint2D, PositiveMotorSpeedRollsTheCartLeft) {
  struct Case {
    float motorSpeed;
    float direction;  // sign of the hull's travel along x
  };
  for (Case c : {Case{360, -1}, Case{-360, +1}}) {
    SCOPED_TRACE(c.motorSpeed);
    PhysicsScene scene;
    PhysicsScene::Ground();
    auto cart = PhysicsScene::MakeCart({0, 0});
    scene.Steps(10);  // settle on the suspension
    PhysicsScene::Drive(cart, c.motorSpeed);
    scene.Steps(100);
    auto* wheel = cart.wheels[0]->GetComponent<Rigidbody2D>();
    // Counter-clockwise (positive) wheel spin for a positive motor speed.
    EXPECT_GT(wheel->angularVelocity() * c.motorSpeed, 0);
    // Rolling without slip: 360 deg/s on a wheel of radius 0.3 is 2 pi 0.3 = 1.88 units/s.
    float x = cart.hull->transform()->position().x;
    EXPECT_GT(x * c.direction, 1.0f);
    EXPECT_LT(x * c.direction, 2 * PI * 0.3f * 2 + 0.1f);
    EXPECT_NEAR(cart.joints[0]->jointSpeed(), c.motorSpeed, 2);
  }
}

TEST(WheelJoint2D, SuspensionCarriesTheHullAndTheMotorFieldsApplyNextStep) {
  PhysicsScene scene;
  PhysicsScene::Ground();
  auto cart = PhysicsScene::MakeCart({0, 0});
  scene.Steps(150);
  // The hull sags a little on its springs but stays above its wheels.
  float hullY = cart.hull->transform()->position().y;
  EXPECT_LT(hullY, 0.75f);
  EXPECT_GT(hullY, 0.45f);
  EXPECT_NEAR(cart.hull->transform()->position().x, 0, 0.01f);

  cart.joints[0]->useMotor = false;
  cart.joints[1]->useMotor = false;
  PhysicsScene::Drive(cart, 720);
  scene.Steps(50);
  EXPECT_NEAR(cart.hull->transform()->position().x, 0, 0.01f) << "motor off: no drive";
}

TEST(WheelJoint2D, RemovedJointOrWheelFreesTheOtherBody) {
  PhysicsScene scene;
  PhysicsScene::Ground();
  auto cart = PhysicsScene::MakeCart({0, 0});
  scene.Steps(5);
  DestroyImmediate(cart.joints[0]);
  cart.joints[0] = nullptr;
  Destroy(cart.wheels[1]);
  scene.Steps(1);
  EXPECT_FALSE(cart.joints[1]->isConnected());
  PhysicsScene::Drive(cart, 360);  // a joint without its wheel is driven without harm
  // Lift the hull away: the wheel whose joint was removed stays on the ground.
  auto* hull = cart.hull->GetComponent<Rigidbody2D>();
  hull->SetGravityScale(0);
  hull->SetPosition({0, 4});
  hull->SetVelocity({0, 0});
  scene.Steps(30);
  EXPECT_NEAR(cart.hull->transform()->position().y, 4, 0.01f);
  EXPECT_NEAR(cart.wheels[0]->transform()->position().y, 0.3f, 0.02f);
}

TEST(HingeJoint2D, MotorTurnsAPinnedWheelInDegreesAndLimitsStopIt) {
  PhysicsScene scene;
  GameObject* axle = PhysicsScene::Object("axle", {2, 3});
  axle->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  GameObject* wheel = PhysicsScene::Ball("wheel", {2, 3}, 0.5f);
  auto* hinge = axle->AddComponent<HingeJoint2D>();
  hinge->connectedBody = wheel->GetComponent<Rigidbody2D>();
  hinge->useMotor = true;
  hinge->motor = {90, 1000};
  scene.Steps(50);
  EXPECT_NEAR(hinge->jointSpeed(), 90, 0.5f);
  EXPECT_NEAR(wheel->GetComponent<Rigidbody2D>()->rotation(), 90, 2);
  EXPECT_NEAR(wheel->transform()->position().x, 2, 1e-3) << "the pin holds against gravity";
  EXPECT_NEAR(wheel->transform()->position().y, 3, 1e-3);

  hinge->useLimits = true;
  hinge->limits = {-10, 120};
  scene.Steps(50);
  EXPECT_NEAR(hinge->jointAngle(), 120, 1);
}
