/*
 * Checks the ray and overlap queries of Physics2D against hand-worked distances in small scenes.
 * Each test first makes a PhysicsScene, then places boxes whose faces lie at known spots, asks,
 * and compares the collider found. Several tests change transforms, sizes or layers and ask again
 * without running a step, so the query itself has to pick up such changes. Only the falling-body
 * test runs steps between its queries.
 */
#include "platform/physics/physics2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "physics_scene.h"
#include "platform/physics/layer_mask.h"

namespace {
/// Along the x axis: a trigger at 1.5, an enemy box at 3 and a ground box at 6 (unit boxes).
struct Range {
  GameObject* trigger;
  GameObject* enemy;
  GameObject* wall;
  // These initialisers run before the constructor body, which needs both indices. Registering the
  // same name again in the next test gives the same index.
  int enemyLayer = LayerMask::Register("Enemy");
  int groundLayer = LayerMask::Register("Ground");

  Range() {
    // Spans x from 1.25 to 1.75, ahead of the enemy's near face at 2.5, so a ray from the origin
    // meets it first unless triggers are skipped.
    trigger = PhysicsScene::Box("trigger", {1.5f, 0}, {0.5f, 0.5f}, true);
    trigger->GetComponent<BoxCollider2D>()->isTrigger = true;
    enemy = PhysicsScene::Box("enemy", {3, 0}, {1, 1}, true);
    enemy->SetTag("Enemy");
    enemy->layer = enemyLayer;
    wall = PhysicsScene::Box("wall", {6, 0}, {1, 1}, true);
    wall->layer = groundLayer;
  }
};
}  // namespace

TEST(Physics2D, RaycastReturnsTheFirstColliderInTheMaskAndRange) {
  PhysicsScene scene;
  Range r;
  int all = Physics2D::DefaultRaycastLayers;
  int groundOnly = LayerMask::GetMask("Ground");
  struct Case {
    const char* name;
    Vector2 origin, direction;
    float distance;
    int mask;
    GameObject* expected;
    // Measured to the near face, not the centre: 3 - 0.5 = 2.5 for the enemy, 6 - 0.5 = 5.5 for
    // the wall, and 10 - 6.5 = 3.5 from the far side. Not read when expected is null.
    float expectedDistance;
  };
  for (const Case& c : {
           // The distance counts world units along the normalised direction, so {7, 0} still hits
           // at 2.5. A reach of 2.4 stops 0.1 short of the enemy, and a ray at y = 1 passes over
           // boxes whose tops are at 0.5.
           Case{"first hit, trigger skipped", {0, 0}, {1, 0}, 100, all, r.enemy, 2.5f},
           Case{"direction length does not matter", {0, 0}, {7, 0}, 100, all, r.enemy, 2.5f},
           Case{"masked past the enemy", {0, 0}, {1, 0}, 100, groundOnly, r.wall, 5.5f},
           Case{"too short", {0, 0}, {1, 0}, 2.4f, all, nullptr, 0},
           Case{"from the other side", {10, 0}, {-1, 0}, 100, all, r.wall, 3.5f},
           Case{"missing above", {0, 1}, {1, 0}, 100, all, nullptr, 0},
           Case{"zero direction", {0, 0}, {0, 0}, 100, all, nullptr, 0},
       }) {
    SCOPED_TRACE(c.name);
    RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
    // A mismatch ends the test here, before an empty hit's collider could be dereferenced; an
    // expected miss goes on to the next case.
    ASSERT_EQ(static_cast<bool>(hit), c.expected != nullptr);
    if (!hit) continue;
    EXPECT_EQ(hit.collider->gameObject(), c.expected);
    EXPECT_EQ(hit.transform, c.expected->transform());
    EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-4);
    EXPECT_NEAR(hit.fraction, c.expectedDistance / c.distance, 1e-5);
    Vector2 dir = c.direction.normalized();
    EXPECT_NEAR(hit.point.x, c.origin.x + dir.x * c.expectedDistance, 1e-4);
    EXPECT_NEAR(hit.normal.x, -dir.x, 1e-4) << "the face turned to the ray";
  }
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->gameObject()->tag(), "Enemy");

  // The flag is static and outlives this test, so it is put back before the result is checked.
  Physics2D::queriesHitTriggers = true;
  RaycastHit2D withTriggers = Physics2D::Raycast({0, 0}, {1, 0});
  Physics2D::queriesHitTriggers = false;
  EXPECT_EQ(withTriggers.collider->gameObject(), r.trigger);

  auto hits = Physics2D::RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->gameObject(), r.enemy);
  EXPECT_EQ(hits[1].collider->gameObject(), r.wall);
}

TEST(Physics2D, RaycastSeesTheSceneAsCodeLeftIt) {
  PhysicsScene scene;
  Range r;
  // Moved and reshaped by code, no step yet: the ray meets the new placement.
  r.enemy->transform()->SetPosition({4, 0});
  // Centre 4 less half of the new width gives 3. Seeing only the move would give 3.5, and only the
  // new size 2.
  r.enemy->GetComponent<BoxCollider2D>()->SetSize({2, 2});
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 3, 1e-4);
  r.enemy->layer = LayerMask::NameToLayer("Ignore Raycast");
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->gameObject(), r.wall)
      << "Ignore Raycast is left out of the default mask";
  DestroyImmediate(r.wall);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
}

// A collider on a child of a plain object: every change of the parent made by code between two
// queries is seen by the next one, and asking again without a change gives the same answer.
TEST(Physics2D, QueriesFollowParentChangesMadeBetweenThem) {
  PhysicsScene scene;
  GameObject* stand = GameObject::Create("stand");
  GameObject* post = PhysicsScene::Box("post", {1, 0}, {1, 1}, true);
  post->transform()->SetParent(stand->transform(), false);
  GameObject* other = GameObject::Create("other");
  other->transform()->SetLocalPosition({10, 0, 0});
  struct Move {
    const char* what;
    std::function<void()> apply;
    // The moves add up, each starting from the state the last one left. With the stand at x = 4
    // and scale 2, the post's centre is 4 + 2 * 1 = 6 and its half width 1, hence 5; turned by 180
    // degrees the centre is 4 - 2 = 2, hence 1.
    float distance;  // from the origin along +x to the post's near side
  };
  const std::vector<Move> moves = {
      {"as built", [] {}, 0.5f},
      {"stand moves along x",
       [&] {
         stand->transform()->SetLocalPosition({4, 0, 0});
       },
       4.5f},
      {"stand grows",
       [&] {
         stand->transform()->SetLocalScale({2, 2, 1});
       },
       5},
      {"stand turns round", [&] { stand->transform()->SetLocalRotationZ(180); }, 1},
      {"post moves to another parent",
       [&] { post->transform()->SetParent(other->transform(), false); }, 10.5f},
      {"that parent moves",
       [&] {
         other->transform()->SetPosition({20, 0, 0});
       },
       20.5f},
  };
  for (const Move& m : moves) {
    m.apply();
    for (int ask = 0; ask < 2; ++ask) {
      RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
      ASSERT_TRUE(hit) << m.what;
      EXPECT_NEAR(hit.distance, m.distance, 1e-4) << m.what << ", asked " << ask + 1;
      // A quarter unit past the near face is inside the post at any of its sizes here, as its half
      // width is at least 0.5.
      EXPECT_EQ(Physics2D::OverlapPoint({m.distance + 0.25f, 0}), hit.collider) << m.what;
    }
  }
}

// A falling body carries a collider on a child object with it: the queries between steps find
// both where their transforms are, with nothing moved by code.
TEST(Physics2D, QueriesSeeWhatMovedWithAFallingBody) {
  PhysicsScene scene;
  GameObject* carrier = PhysicsScene::Box("carrier", {0, 10}, {1, 1}, false);
  GameObject* part = PhysicsScene::Object("part", {-3, 10}, carrier->transform());
  part->AddComponent<BoxCollider2D>();
  for (int step = 0; step < 3; ++step) {
    // Ten frames are 0.2 s, a fall of about 0.2 units, so the loose bound below only proves that
    // the body is really moving.
    scene.Steps(10);
    ASSERT_LT(carrier->transform()->position().y, 10 - 0.1f * static_cast<float>(step + 1));
    for (GameObject* go : {carrier, part}) {
      Vector3 at = go->transform()->position();
      RaycastHit2D hit = Physics2D::Raycast({at.x, 20}, {0, -1}, 40);
      ASSERT_TRUE(hit) << go->name << " after " << (step + 1) * 10 << " frames";
      EXPECT_EQ(hit.collider->gameObject(), go);
      EXPECT_NEAR(hit.distance, 20 - (at.y + 0.5f), 1e-3) << go->name;
    }
  }
}

TEST(Physics2D, OverlapsFindEachColliderOnceWithinTheMask) {
  PhysicsScene scene;
  Range r;
  GameObject* line = PhysicsScene::Object("line", {0, -2});
  // Three points make two segments that meet at x = 0. The circle at {0, -1.5} below touches both
  // of them, yet the collider must be listed once.
  line->AddComponent<EdgeCollider2D>()->SetPoints({{-10, 0}, {0, 0}, {10, 0}});
  // Sorted, so that the checks do not depend on the order in which the query returns colliders.
  auto names = [](const std::vector<Collider2D*>& cs) {
    std::vector<std::string> n;
    for (auto* c : cs) n.push_back(c->gameObject()->name);
    std::sort(n.begin(), n.end());
    return n;
  };
  using Names = std::vector<std::string>;
  // The gap between enemy and wall runs from 3.5 to 5.5. Around its middle a radius of 1.1 reaches
  // into both boxes, while 0.9 touches neither.
  EXPECT_EQ(names(Physics2D::OverlapCircleAll({4.5f, 0}, 1.1f)), (Names{"enemy", "wall"}));
  EXPECT_EQ(names(Physics2D::OverlapCircleAll({4.5f, 0}, 0.9f)), Names{});
  EXPECT_EQ(names(Physics2D::OverlapCircleAll({4.5f, 0}, 2, LayerMask::GetMask("Ground"))),
            Names{"wall"});
  EXPECT_EQ(names(Physics2D::OverlapCircleAll({0, -1.5f}, 0.6f)), Names{"line"}) << "edges too";
  EXPECT_EQ(names(Physics2D::OverlapCircleAll({1.5f, 0}, 0.1f)), Names{}) << "triggers skipped";
  EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0.4f}), r.enemy->GetComponent<BoxCollider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({3.6f, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}, LayerMask::GetMask("Ground")), nullptr);
}
