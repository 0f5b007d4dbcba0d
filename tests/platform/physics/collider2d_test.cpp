/*
 * Builds small physics scenes and checks that each collider's shape in the world matches its
 * points, size, scale and enabled state. Bounds, overlap and nearest-point queries test the
 * geometry directly, while dropped balls test it in motion: after enough steps a ball must rest
 * one radius above the surface. Area and Convex judge the pieces an outline is cut into.
 */
#include "platform/physics/collider2d.h"

#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/physics/polygon_collider2d.h"

namespace {
// Box2D keeps a skin of this width around polygons; boxes report it in their bounds.
constexpr float SKIN = 0.01f;

// Shoelace sum: half the cross products of neighbouring corners, with the modulo closing the loop.
// The unit square from (0,0) counter-clockwise sums to 0 + 1 + 1 + 0 = 2, so its area is 1. A
// clockwise outline comes out negative.
float Area(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vector2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

// Every corner must turn left or run straight on, so a clockwise outline fails too. The small
// tolerance lets corners on a straight line pass despite rounding.
bool Convex(const std::vector<Vector2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < -1e-6f) return false;
  }
  return true;
}
}  // namespace

TEST(Collider2D, SizesFollowTheLossyScale) {
  PhysicsScene scene;
  GameObject* parent = PhysicsScene::Object("parent", {0, 0});
  parent->transform()->SetLocalScale({2, 1, 1});
  GameObject* box = PhysicsScene::Object("box", {4, 0}, parent->transform());
  box->transform()->SetLocalScale({1, 3, 1});
  auto* boxCollider = box->AddComponent<BoxCollider2D>();
  boxCollider->SetSize({1, 1});
  boxCollider->SetOffset({0.5f, 0});  // local offset scales too: 1 world unit along x
  GameObject* ball = PhysicsScene::Object("ball", {-4, 0}, parent->transform());
  auto* circle = ball->AddComponent<CircleCollider2D>();
  circle->SetRadius(0.5f);

  // The parent's scale multiplies the child's: 2 * 1 = 2 wide and 1 * 3 = 3 high, plus the skin on
  // both sides.
  Bounds b = boxCollider->bounds();
  EXPECT_NEAR(b.size().x, 2 + 2 * SKIN, 1e-4);
  EXPECT_NEAR(b.size().y, 3 + 2 * SKIN, 1e-4);
  EXPECT_NEAR(b.center().x, 4 + 1, 1e-4);
  // A circle takes the larger scale.
  EXPECT_NEAR(circle->bounds().size().x, 2, 1e-4);
  EXPECT_NEAR(circle->bounds().size().y, 2, 1e-4);

  // A scale changed at run time reshapes before the next step; so does a changed size.
  box->transform()->SetLocalScale({0.5f, 0.5f, 1});
  circle->SetRadius(1);
  scene.Steps(1);
  // The parent still doubles x, so the box is 2 * 0.5 = 1 wide and 1 * 0.5 = 0.5 high. The
  // circle's radius becomes 1 * 2 = 2, which puts its edge at x = -2, between the two probes at
  // -2.1 and -1.9.
  EXPECT_NEAR(boxCollider->bounds().size().x, 1 + 2 * SKIN, 1e-4);
  EXPECT_NEAR(boxCollider->bounds().size().y, 0.5f + 2 * SKIN, 1e-4);
  EXPECT_NEAR(circle->bounds().size().x, 4, 1e-4);
  EXPECT_TRUE(circle->OverlapPoint({-4 + 1.9f, 0}));
  EXPECT_FALSE(circle->OverlapPoint({-4 + 2.1f, 0}));
}

TEST(Collider2D, DisabledColliderLeavesTheWorldAndComesBack) {
  PhysicsScene scene;
  GameObject* floor = PhysicsScene::Ground();
  auto* rb = PhysicsScene::Ball("ball", {0, 1}, 0.25f)->GetComponent<Rigidbody2D>();
  floor->GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_TRUE(floor->GetComponent<BoxCollider2D>()->bounds().empty());
  scene.Steps(30);
  EXPECT_LT(rb->position().y, 0) << "no floor while it is off";
  rb->SetPosition({0, 1});
  // Without this the ball would start again with the speed of its fall.
  rb->SetVelocity({0, 0});
  floor->GetComponent<BoxCollider2D>()->SetEnabled(true);
  scene.Steps(60);
  EXPECT_NEAR(rb->position().y, 0.25f, 0.02f);
}

TEST(PolygonCollider2D, ConcaveAndLargeOutlinesBecomeSmallConvexPieces) {
  std::vector<Vector2> circle;
  for (int i = 0; i < 20; ++i)
    circle.push_back({std::cos(i * 2 * PI / 20), std::sin(i * 2 * PI / 20)});
  std::vector<Vector2> clockwiseU = {{-1, 1},   {-0.5f, 1}, {-0.5f, -0.5f}, {0.5f, -0.5f},
                                     {0.5f, 1}, {1, 1},     {1, -1},        {-1, -1}};
  std::vector<Vector2> arrow = {{0, 0}, {4, 0}, {4, -1}, {6, 1}, {4, 3}, {4, 2}, {0, 2}};
  struct Case {
    const char* name;
    std::vector<Vector2> outline;
    float area;
  };
  // The 20-gon is 20 triangles of sin(2 * PI / 20) / 2 each. The U is a 2 by 2 square less a notch
  // of 1 by 1.5. The arrow is a 4 by 2 shaft plus a head of 4 * 2 / 2 = 4.
  for (const Case& c : {Case{"20-gon", circle, 10 * std::sin(2 * PI / 20)},
                        Case{"U, clockwise", clockwiseU, 4 - 1.5f}, Case{"arrow", arrow, 12}}) {
    SCOPED_TRACE(c.name);
    auto pieces = PolygonCollider2D::ConvexPieces(c.outline, 8);
    ASSERT_FALSE(pieces.empty());
    // Comparing the summed area with the outline's catches a piece that is lost or counted twice.
    float total = 0;
    for (auto& p : pieces) {
      EXPECT_LE(p.size(), 8u);
      EXPECT_TRUE(Convex(p));
      EXPECT_GT(Area(p), 0) << "counter-clockwise";
      total += Area(p);
    }
    EXPECT_NEAR(total, c.area, 1e-3);
  }
  // Points on one line enclose no area and two points make no polygon, so both give no pieces at
  // all.
  EXPECT_TRUE(PolygonCollider2D::ConvexPieces({{0, 0}, {1, 1}, {2, 2}}, 8).empty());
  EXPECT_TRUE(PolygonCollider2D::ConvexPieces({{0, 0}, {1, 0}}, 8).empty());
}

TEST(PolygonCollider2D, ConcaveShapeCollidesWhereItIsSolid) {
  PhysicsScene scene;
  GameObject* cup = PhysicsScene::Object("cup", {0, 0});
  // The hollow is 1 wide and reaches down to y = -0.5, above a floor 0.5 thick. A convex hull of
  // these points would fill it.
  cup->AddComponent<PolygonCollider2D>()->SetPoints(
      {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {0.5f, 1}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 1}});
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr) << "the hollow of the cup is empty";
  EXPECT_NE(Physics2D::OverlapPoint({0, -0.75f}), nullptr);
  auto* rb = PhysicsScene::Ball("ball", {0, 2}, 0.2f)->GetComponent<Rigidbody2D>();
  scene.Steps(100);
  EXPECT_NEAR(rb->position().y, -0.5f + 0.2f, 0.02f) << "rests on the cup's inner floor";
}

TEST(EdgeCollider2D, NearestPointOnTheLineInWorldSpace) {
  PhysicsScene scene;
  GameObject* go = PhysicsScene::Object("edge", {10, 0});
  go->transform()->SetLocalScale({2, 2, 1});
  auto* edge = go->AddComponent<EdgeCollider2D>();
  edge->SetPoints({{0, 0}, {2, 0}, {2, 2}});  // world (10,0) (14,0) (14,4)
  struct Case {
    Vector2 p, expected;
  };
  // The rows cover both segments and the places where they end. (12, 3) is 2 from the upright and
  // 3 from the flat one, so the upright wins. (9, -1) and (16, 5) lie beyond the ends and clamp to
  // the end points. (13.9, 0.05) is near the corner but closer to the flat segment, 0.05 against
  // 0.1.
  for (Case c : {Case{{12, 3}, {14, 3}}, Case{{12, -1}, {12, 0}}, Case{{9, -1}, {10, 0}},
                 Case{{16, 5}, {14, 4}}, Case{{13.9f, 0.05f}, {13.9f, 0}}}) {
    Vector2 q = edge->ClosestPoint(c.p);
    EXPECT_NEAR(q.x, c.expected.x, 1e-5) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(q.y, c.expected.y, 1e-5) << c.p.x << "," << c.p.y;
  }
}

TEST(EdgeCollider2D, GroundLineIsSolidFromAboveAndLetsThingsUpFromBelow) {
  PhysicsScene scene;
  GameObject* go = PhysicsScene::Object("terrain", {0, 0});
  auto* edge = go->AddComponent<EdgeCollider2D>();
  std::vector<Vector2> points;
  for (int i = 0; i <= 400; ++i) {
    float x = -20 + i * 0.1f;
    points.push_back({x, 0.5f * std::sin(x * 0.3f)});
  }
  edge->SetPoints(std::move(points));
  // Recomputes the height from the formula, as the points have been moved into the collider.
  auto ground = [](float x) { return 0.5f * std::sin(x * 0.3f); };
  auto* dropped = PhysicsScene::Ball("dropped", {0, 2}, 0.2f)->GetComponent<Rigidbody2D>();
  auto* thrown = PhysicsScene::Ball("thrown", {5, -2}, 0.2f)->GetComponent<Rigidbody2D>();
  thrown->SetVelocity({0, 10});
  scene.Steps(20);
  // Checked early, while the thrown ball is still well above the line it came through.
  EXPECT_GT(thrown->position().y, ground(thrown->position().x) + 0.5f) << "up through from below";
  scene.Steps(100);
  // Both rest on top; they may have rolled down the slope, so the ground is taken where they are.
  for (Rigidbody2D* rb : {dropped, thrown})
    EXPECT_NEAR(rb->position().y, ground(rb->position().x) + 0.2f, 0.03f) << rb->gameObject()->name;

  Vector2 nearest = edge->ClosestPoint({0, 3});
  EXPECT_NEAR(nearest.y, ground(nearest.x), 2e-3) << "on the line";
  // The line has height 0 at x = 0 and rises to the right there, so the nearest point lies a
  // little to the right and closer than 3.
  EXPECT_LT(Vector2::Distance(nearest, {0, 3}), 3) << "nearer than the point straight below";
}
