/*
 * Checks what the physics world reports to components, which layers collide, and how bodies live
 * through scene unloads. ContactRecorder components count the callbacks made while the steps run,
 * and the tests read the counts afterwards; some recorders also destroy objects from within a
 * callback. Frame counts are chosen so that falling bodies have landed, or moving ones have
 * passed, before the checks.
 */
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/polygon_collider2d.h"

namespace {
/// A shell of radius 0.1 falling from height onto flat ground tagged "Ground".
GameObject* DropShell(Vector2 at) {
  GameObject* shell = PhysicsScene::Ball("shell", at, 0.1f);
  shell->SetTag("Shell");
  return shell;
}
}  // namespace

TEST(PhysicsContacts, CollisionCallbackCarriesTheOtherSideOnBothObjects) {
  PhysicsScene scene;
  GameObject* ground = PhysicsScene::Ground();
  auto* groundLog = ground->AddComponent<ContactRecorder>();
  // The shell's collider sits on a child: its body's object hears of the contact too.
  GameObject* shell = PhysicsScene::Object("shell", {0, 2});
  // The body's object and the collider's object get different tags, so the ground's record shows
  // which of the two was reported.
  shell->SetTag("Shell");
  shell->AddComponent<Rigidbody2D>();
  GameObject* tip = PhysicsScene::Object("tip", {0, 2}, shell->transform());
  tip->SetTag("Tip");
  tip->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
  auto* shellLog = shell->AddComponent<ContactRecorder>();
  auto* tipLog = tip->AddComponent<ContactRecorder>();

  // The fall of 1.9 units takes about 0.62 s, or 31 frames. The rest of the 60 are spent lying on
  // the ground, where a repeated enter would show up in the count.
  scene.Steps(60);
  ASSERT_EQ(groundLog->enters, 1) << "one enter while resting on the ground";
  EXPECT_EQ(groundLog->enterTags[0], "Tip") << "the other collider's object";
  EXPECT_EQ(shellLog->enters, 1);
  EXPECT_EQ(tipLog->enters, 1);
  EXPECT_EQ(shellLog->enterTags[0], "Ground");

  // Refers into the recorder, where the next enter would overwrite it, so it is read before the
  // shell is launched again.
  const Collision2D& c = shellLog->lastEnter;
  EXPECT_TRUE(c.CompareTag("Ground"));
  EXPECT_EQ(c.gameObject.get(), ground);
  EXPECT_EQ(c.rigidbody.get(), nullptr);
  // In a Collision2D, otherCollider is the receiver's own side of the contact: here the circle on
  // the child, though the record was made on the parent.
  EXPECT_EQ(c.otherCollider.get(), tip->GetComponent<CircleCollider2D>());
  ASSERT_GE(c.contactCount, 1);
  EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
  EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3) << "normal points from the ground to the shell";
  // Falling from 1.9 units: about sqrt(2 g h) = 6.1 units/s; the ground rises towards the shell.
  EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.9f), 0.25f);
  EXPECT_NEAR(groundLog->lastEnter.relativeVelocity.y, -c.relativeVelocity.y, 1e-4);
  EXPECT_NEAR(groundLog->lastEnter.contacts[0].normal.y, -1, 1e-3);

  shell->GetComponent<Rigidbody2D>()->SetVelocity({0, 5});
  scene.Steps(5);
  EXPECT_EQ(groundLog->exits, 1);
  EXPECT_EQ(shellLog->exits, 1);
}

TEST(PhysicsContacts, OneTriggerEnterPerEntryEvenForManyPieces) {
  PhysicsScene scene;
  // A concave trigger: Box2D sees several convex pieces, the game one collider.
  GameObject* zone = PhysicsScene::Object("zone", {0, 0});
  auto* poly = zone->AddComponent<PolygonCollider2D>();
  poly->SetPoints(
      {{-1, -1}, {1, -1}, {1, 1}, {0.5f, 1}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 1}, {-1, 1}});
  poly->isTrigger = true;
  auto* zoneLog = zone->AddComponent<ContactRecorder>();
  GameObject* ball = PhysicsScene::Ball("ball", {-3, -0.75f}, 0.2f);
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  auto* ballLog = ball->AddComponent<ContactRecorder>();

  // At 3 units/s, 50 frames (1 s) take the ball from x = -3 to 0 and 50 more to x = 3. Its height
  // of -0.75 keeps it inside the zone's floor strip, between -1 and -0.5, all the way across, so
  // it enters and leaves once per pass.
  rb->SetVelocity({3, 0});
  scene.Steps(50);  // at the middle, touching several pieces
  EXPECT_EQ(zoneLog->triggerEnters, 1);
  EXPECT_EQ(ballLog->triggerEnters, 1);
  EXPECT_EQ(zoneLog->triggerExits, 0);
  EXPECT_EQ(zoneLog->enters, 0) << "a trigger is not a collision";
  EXPECT_NEAR(rb->velocity().x, 3, 1e-4) << "a trigger pushes nothing";
  scene.Steps(50);  // out the other side
  EXPECT_EQ(zoneLog->triggerEnters, 1);
  EXPECT_EQ(zoneLog->triggerExits, 1);
  rb->SetVelocity({-3, 0});
  scene.Steps(100);  // and back through
  EXPECT_EQ(zoneLog->triggerEnters, 2);
  EXPECT_EQ(zoneLog->triggerExits, 2);
  EXPECT_EQ(ballLog->triggerExits, 2);
}

TEST(PhysicsContacts, DestroyInsideACallbackIsSafe) {
  // Self: the shell destroys itself in its own callback. Other: the ground's callback destroys the
  // shell. Both: the two callbacks go for the same shell over one contact. Each way is run with
  // immediate and with deferred destruction.
  enum class Who { Self, Other, Both };
  for (bool immediate : {true, false})
    for (Who who : {Who::Self, Who::Other, Who::Both}) {
      SCOPED_TRACE(std::to_string(immediate) + " " + std::to_string(static_cast<int>(who)));
      PhysicsScene scene;
      GameObject* ground = PhysicsScene::Ground();
      auto* groundLog = ground->AddComponent<ContactRecorder>();
      std::vector<GameObject*> shells;
      // Centres 0.3 apart with radius 0.1 leave a gap of 0.1, so the shells touch only the ground
      // and come down in the same step.
      for (int i = 0; i < 3; ++i) shells.push_back(DropShell({i * 0.3f, 1}));  // land together
      auto kill = [immediate](GameObject* go) {
        if (immediate)
          DestroyImmediate(go);
        else
          Destroy(go);
      };
      for (GameObject* s : shells) {
        auto* log = s->AddComponent<ContactRecorder>();
        if (who != Who::Other)
          log->onEnter = [&, kill](ContactRecorder& r) { kill(r.gameObject()); };
      }
      if (who != Who::Self)
        groundLog->onEnter = [kill](ContactRecorder& r) {
          // With Both, the shell's own callback may have destroyed it already, so the object is
          // tested before use.
          if (GameObject* other = r.lastEnter.gameObject) kill(other);
        };
      scene.Steps(60);
      EXPECT_EQ(scene.CountShells(), 0);
      EXPECT_EQ(groundLog->enters, 3);
      // The world goes on: a new shell still lands.
      GameObject* late = DropShell({2, 1});
      auto* lateLog = late->AddComponent<ContactRecorder>();
      // Otherwise the ground would destroy the late shell on landing, and lateLog with it, before
      // its count is read.
      groundLog->onEnter = nullptr;
      scene.Steps(60);
      EXPECT_EQ(lateLog->enters, 1);
    }
}

TEST(PhysicsContacts, IgnoredLayersPassThroughAndALayerChangeRefilters) {
  int player = LayerMask::Register("Player");
  int bullet = LayerMask::Register("Bullet");
  ASSERT_GE(player, 8);
  ASSERT_GE(bullet, 8);
  EXPECT_EQ(LayerMask::NameToLayer("Player"), player);
  EXPECT_EQ(LayerMask::Register("Player"), player) << "registering twice keeps the index";
  EXPECT_EQ(LayerMask::GetMask("Player", "Bullet"), (1 << player) | (1 << bullet));
  EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);

  PhysicsScene scene;
  // Set after the scene is built, because the PhysicsScene constructor resets the layer pairs. Its
  // destructor resets them again, so the rule does not reach other tests.
  Physics2D::IgnoreLayerCollision(player, bullet);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(bullet, player));
  GameObject* tank = PhysicsScene::Box("tank", {0, 0}, {2, 1}, true);
  tank->layer = player;
  GameObject* shell = DropShell({0, 2});
  shell->layer = bullet;
  auto* rb = shell->GetComponent<Rigidbody2D>();
  // 0.8 s of free fall is a little over 3.1 units, from 2 to below -1, right through the tank that
  // fills -0.5 to 0.5.
  scene.Steps(40);
  EXPECT_LT(rb->position().y, -1) << "ignored layers pass through";

  // A shell that changes to the default layer is stopped by the tank again.
  rb->SetPosition({0, 2});
  rb->SetVelocity({0, 0});
  shell->layer = 0;
  scene.Steps(60);
  // The tank's top at 0.5 plus the shell's radius of 0.1.
  EXPECT_NEAR(rb->position().y, 0.6f, 0.03f);
}

TEST(PhysicsWorld, SceneUnloadTakesTheSceneBodiesAndKeepsTheKeptOnes) {
  PhysicsScene scene;
  PhysicsScene::Ground();
  auto cart = PhysicsScene::MakeCart({0, 0});
  GameObject* kept = PhysicsScene::Ball("kept", {20, 5}, 0.25f);
  DontDestroyOnLoad(kept);
  // A Ref reads as empty once its object is destroyed; the raw pointer in the cart could not be
  // tested after the unload.
  Ref<GameObject> hull = cart.hull;
  scene.Steps(5);
  Engine::Get().UnloadSceneObjects();
  EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1})) << "the scene's colliders are gone";
  EXPECT_FALSE(hull);

  // The kept ball still falls, and lands on the next scene's ground.
  PhysicsScene::Box("new ground", {20, -0.5f}, {4, 1}, true);
  scene.Steps(100);
  EXPECT_NEAR(kept->transform()->position().y, 0.25f, 0.02f);

  // With nothing left, the next scene starts from a fresh world.
  Engine::Get().UnloadSceneObjects();
  // Unloading spares the kept ball, so it has to be destroyed by hand before the next unload can
  // find nothing left.
  DestroyImmediate(kept);
  Engine::Get().UnloadSceneObjects();
  GameObject* ball = PhysicsScene::Ball("ball", {0, 1}, 0.25f);
  PhysicsScene::Ground();
  scene.Steps(60);
  EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.02f);
}
