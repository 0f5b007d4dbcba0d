/*
 * Checks how Rigidbody2D turns forces, impulses and torques into motion, how body and transform
 * follow each other, and what happens to colliders and joints when a body comes or goes. Some
 * effects are read back at once, such as impulses and set angles; others, such as forces and moves
 * of the transform, are checked after a step. Expected values are worked out from the step length.
 */
#include "platform/physics/rigidbody2d.h"

#include <gtest/gtest.h>

#include "physics_scene.h"

namespace {
// Must equal the frameTime that PhysicsScene passes to its game, since the expected values count
// one step per frame.
constexpr float DT = 0.02f;

Rigidbody2D* FloatingBody(Vector2 at, float mass) {
  GameObject* go = PhysicsScene::Box("body", at, {1, 1}, false);
  auto* rb = go->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetMass(mass);
  // Together with zero gravity this keeps the spin constant, so that angles can be predicted as
  // speed times time.
  rb->SetAngularDrag(0);
  return rb;
}
}  // namespace

TEST(Rigidbody2D, ImpulseChangesVelocityAtOnceForceOverOneStep) {
  PhysicsScene scene;
  Rigidbody2D* a = FloatingBody({0, 0}, 2);
  Rigidbody2D* b = FloatingBody({5, 0}, 2);
  EXPECT_FLOAT_EQ(a->mass(), 2);  // set mass wins over the collider's area times density

  a->AddForce({4, -6}, ForceMode2D::Impulse);  // dv = I / m, before any step
  EXPECT_NEAR(a->velocity().x, 2, 1e-6);
  EXPECT_NEAR(a->velocity().y, -3, 1e-6);

  b->AddForce({4, 0}, ForceMode2D::Force);  // dv = F dt / m, during the next step only
  EXPECT_EQ(b->velocity(), Vector2());
  scene.Steps(1);
  // 4 * 0.02 / 2 = 0.04 units/s, and the same again after the second step, as the force is not
  // carried over.
  EXPECT_NEAR(b->velocity().x, 4 * DT / 2, 1e-6);
  scene.Steps(1);
  EXPECT_NEAR(b->velocity().x, 4 * DT / 2, 1e-6) << "a force lasts one step";

  // Torque impulse: dw = L / I, with I of a 1 x 1 box of mass 2 = m (w^2 + h^2) / 12.
  float inertia = 2 * (1 + 1) / 12.0f;
  EXPECT_NEAR(b->inertia(), inertia, 1e-4);
  b->AddTorque(0.5f, ForceMode2D::Impulse);
  // The inertia is 2 * 2 / 12 = 0.333, so the impulse gives 0.5 / 0.333 = 1.5 rad/s, about 86
  // degrees a second.
  EXPECT_NEAR(b->angularVelocity(), 0.5f / inertia * Rad2Deg, 1e-2);
}

TEST(Rigidbody2D, AnglesAndAngularVelocityInDegrees) {
  PhysicsScene scene;
  Rigidbody2D* rb = FloatingBody({0, 0}, 1);
  rb->SetAngularVelocity(90);
  EXPECT_FLOAT_EQ(rb->angularVelocity(), 90);
  scene.Steps(10);
  EXPECT_NEAR(rb->rotation(), 90 * 10 * DT, 1e-3);
  EXPECT_NEAR(rb->transform()->rotationZ(), 90 * 10 * DT, 1e-3);

  rb->SetRotation(-30);
  EXPECT_NEAR(rb->rotation(), -30, 1e-4);
  EXPECT_NEAR(rb->transform()->rotationZ(), -30, 1e-4);

  rb->SetFreezeRotation(true);
  // The test never cleared the spin of 90 degrees a second, so freezing has to hold the angle
  // against that as well as against the torque.
  rb->AddTorque(100, ForceMode2D::Impulse);
  scene.Steps(1);
  EXPECT_NEAR(rb->rotation(), -30, 1e-4) << "frozen rotation ignores torque";
}

TEST(Rigidbody2D, TransformMovedByCodeMovesTheBodyAndTheBodyMovesTheTransform) {
  PhysicsScene scene;
  GameObject* parent = PhysicsScene::Object("parent", {0, 0});
  GameObject* go = PhysicsScene::Box("body", {1, 0}, {1, 1}, false);
  go->transform()->SetParent(parent->transform());
  auto* rb = go->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetVelocity({1, 0});
  scene.Steps(1);
  EXPECT_NEAR(go->transform()->position().x, 1 + DT, 1e-5);

  go->transform()->SetPosition({5, 5, 3});
  go->transform()->SetRotationZ(45);
  // The step starts from the transform's new place and keeps the velocity, which is in world
  // space: the turn by 45 degrees does not bend the path, and x becomes 5 + 0.02.
  scene.Steps(1);
  EXPECT_NEAR(rb->position().x, 5 + DT, 1e-5);
  EXPECT_NEAR(rb->position().y, 5, 1e-5);
  EXPECT_NEAR(rb->rotation(), 45, 1e-4);
  EXPECT_FLOAT_EQ(go->transform()->position().z, 3) << "physics leaves z alone";

  // Moving the parent carries the body along.
  parent->transform()->SetPosition({-10, 0});
  scene.Steps(1);
  // Before the parent moved, the local x was 5.02. With the parent at -10 the body starts from
  // -4.98, and the step adds 0.02, giving -4.96 in the world and 5.04 locally.
  EXPECT_NEAR(rb->position().x, -10 + 5 + 2 * DT, 1e-4);
  EXPECT_NEAR(go->transform()->localPosition().x, 5 + 2 * DT, 1e-4);
}

TEST(Rigidbody2D, FallsUnderGravityAndRestsOnGround) {
  PhysicsScene scene;
  PhysicsScene::Ground();
  auto* rb = PhysicsScene::Box("crate", {0, 3}, {1, 1}, false)->GetComponent<Rigidbody2D>();
  rb->SetDrag(0);
  scene.Steps(1);
  // Without drag, the first step gives exactly gravity times the step length, about -0.196.
  EXPECT_NEAR(rb->velocity().y, -9.81f * DT, 1e-5);
  scene.Steps(200);
  EXPECT_NEAR(rb->position().y, 0.5f, 0.02f);
  EXPECT_TRUE(rb->IsSleeping());
}

TEST(Rigidbody2D, KinematicMovePositionArrivesInOneStepAndPushes) {
  PhysicsScene scene;
  GameObject* paddle =
      PhysicsScene::Box("paddle", {0, 0}, {1, 1}, false, RigidbodyType2D::Kinematic);
  auto* ball = PhysicsScene::Ball("ball", {1.2f, 0}, 0.25f)->GetComponent<Rigidbody2D>();
  ball->SetGravityScale(0);
  auto* rb = paddle->GetComponent<Rigidbody2D>();
  // Covering 0.5 units in one step means 25 units/s while it lasts. The paddle's face goes from
  // 0.5 to 1.0, past the ball's near edge at 1.2 - 0.25 = 0.95, so the two must meet.
  rb->MovePosition({0.5f, 0});
  scene.Steps(1);
  EXPECT_NEAR(rb->position().x, 0.5f, 1e-5);
  EXPECT_EQ(rb->velocity(), Vector2()) << "the move leaves no velocity behind";
  EXPECT_GT(ball->velocity().x, 0.1f) << "the moving paddle pushed the ball";
}

TEST(Rigidbody2D, RemovedAtRunTimeLeavesCollidersStaticAndFreesJoints) {
  PhysicsScene scene;
  PhysicsScene::Ground();
  auto cart = PhysicsScene::MakeCart({0, 0});
  scene.Steps(5);
  ASSERT_TRUE(cart.joints[0]->isConnected());
  auto* hullBody = cart.hull->GetComponent<Rigidbody2D>();
  auto* hullBox = cart.hull->GetComponent<BoxCollider2D>();
  // Only the body goes: the joints and the box are separate components of the hull and stay alive,
  // so their pointers can still be asked.
  DestroyImmediate(hullBody);
  EXPECT_FALSE(cart.joints[0]->isConnected());
  EXPECT_FALSE(cart.joints[1]->isConnected());
  EXPECT_EQ(hullBox->attachedRigidbody(), nullptr);

  // The hull's box stays where it was as a static shape: a ball dropped on it rests there.
  auto* ball = PhysicsScene::Ball("ball", {0, 2}, 0.2f)->GetComponent<Rigidbody2D>();
  scene.Steps(100);
  // The hull's centre at 0.75 plus half its height of 0.3 puts its top at 0.9; the ball's radius
  // is added to that.
  EXPECT_NEAR(ball->position().y, 0.9f + 0.2f, 0.03f);

  // Re-adding a body brings the joints back.
  cart.hull->AddComponent<Rigidbody2D>();
  scene.Steps(1);
  EXPECT_TRUE(cart.joints[0]->isConnected());
  EXPECT_EQ(hullBox->attachedRigidbody(), cart.hull->GetComponent<Rigidbody2D>());
}

TEST(Rigidbody2D, ChildCollidersBelongToTheNearestBodyAndAddToItsShape) {
  PhysicsScene scene;
  GameObject* root = PhysicsScene::Box("root", {0, 0}, {1, 1}, false);
  GameObject* child = PhysicsScene::Object("child", {3, 0}, root->transform());
  auto* childBox = child->AddComponent<BoxCollider2D>();
  auto* rb = root->GetComponent<Rigidbody2D>();
  EXPECT_EQ(childBox->attachedRigidbody(), rb);
  rb->SetUseAutoMass(true);
  EXPECT_NEAR(rb->mass(), 2, 1e-4);               // two unit boxes of density 1
  EXPECT_NEAR(rb->centerOfMass().x, 1.5f, 1e-4);  // midway between them
  // From here on the centre is fixed by hand. Worked out from the shapes, it would move to y = 1.5
  // once the child is at {0, 3}.
  rb->SetCenterOfMass({0, 0});
  EXPECT_NEAR(rb->worldCenterOfMass().x, 0, 1e-4);

  // A child moved by code (a turning gun, say) takes its shape along.
  rb->SetGravityScale(0);
  child->transform()->SetLocalPosition({0, 3, 0});
  scene.Steps(1);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), childBox);
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
  EXPECT_NEAR(rb->centerOfMass().y, 0, 1e-4) << "a set centre of mass stays";

  // Ball gives this object a body of its own, so its collider must belong to that one and not to
  // the root's body further up.
  GameObject* grandChild = PhysicsScene::Ball("own", {3, 3}, 0.5f);
  grandChild->transform()->SetParent(child->transform());
  EXPECT_EQ(grandChild->GetComponent<CircleCollider2D>()->attachedRigidbody(),
            grandChild->GetComponent<Rigidbody2D>());
}
