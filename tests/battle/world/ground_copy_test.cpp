/*
 * Builds a ground object with a spline outline and a matching edge collider, lets one frame run,
 * and checks two things. The first is the scenery twin made as its child, whose profile depends on
 * the location selected in the global manager. The second is the set of static queries that answer
 * from the collider of the current ground. That collider reference is static and shared by all the
 * tests here, so each test sets up or clears the ground it needs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/world/ground_copy.h"
#include "battle/world/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/render/spline_shape.h"
#include "state/global_manager.h"
#include "support/test_game.h"

namespace {

// Only the name is filled in, which is enough for the tests to tell which profile the twin
// received.
SplineProfile Named(const std::string& name) {
  SplineProfile p;
  p.name = name;
  return p;
}

// A flat start, a dip and a plateau: ten outline points, the ground at the origin.
const std::vector<Vector2> LINE = {{0, 2},   {20, 2},  {40, -2}, {60, -2}, {80, 4},
                                   {100, 4}, {120, 4}, {140, 4}, {160, 4}, {180, 4}};

struct Ground {
  GameObject* go = GameObject::Create("Ground");
  SplineShape* shape = go->AddComponent<SplineShape>();
  EdgeCollider2D* edge = go->AddComponent<EdgeCollider2D>();
  GroundCopy* copy = nullptr;

  Ground() {
    go->SetTag(Tags::PLATFORM);
    shape->SetControlPoints(LINE);
    shape->SetProfile(Named("fieldPlatform"));
    edge->SetPoints(LINE);
    copy = go->AddComponent<GroundCopy>();
    // These are assigned after the component was added, so the twin's profile has to be picked
    // later than that, by the end of the first frame.
    copy->secondFieldPlatform = Named("secondFieldPlatform");
    copy->secondDesertPlatform = Named("secondDesertPlatform");
    copy->secondForestPlatform = Named("secondForestPlatform");
    copy->secondJunglePlatform = Named("secondJunglePlatform");
    copy->secondMountainPlatform = Named("secondMountainPlatform");
  }
};

// Creates the manager on first use and reuses it afterwards, so tests work in any order and the
// loop over locations changes a single object. Instance is already set when AddComponent returns.
GlobalManager* Global() {
  if (!GlobalManager::Instance) GameObject::Create("GlobalManager")->AddComponent<GlobalManager>();
  return GlobalManager::Instance.get();
}

}  // namespace

TEST(GroundCopy, MakesASceneryCopyBehindWithTheLocationsSecondProfile) {
  TestGame game;
  using L = GlobalManager::Location;
  struct Case {
    L location;
    const char* profile;
  };
  const Case cases[] = {{L::Field, "secondFieldPlatform"},
                        {L::Desert, "secondDesertPlatform"},
                        {L::Forest, "secondForestPlatform"},
                        {L::Jungle, "secondJunglePlatform"},
                        {L::Mountain, "secondMountainPlatform"},
                        {static_cast<L>(9), "fieldPlatform"}};  // not a location: own profile
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    // Selected before the ground exists, because the choice is made during the ground's first
    // frame.
    Global()->selectLocation = c.location;
    Ground g;
    game.RunFrames(1);
    EXPECT_EQ(g.shape->sortingLayerName, "Front Platform");
    EXPECT_EQ(g.copy->groundShape.get(), g.shape);
    // The reference must move to the new ground on every pass, as the previous pass destroyed the
    // collider it pointed to.
    EXPECT_EQ(GroundCopy::groundCollider.get(), g.edge);

    GameObject* twin = g.copy->copy().get();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->transform()->parent(), g.go->transform());
    EXPECT_EQ(twin->transform()->localPosition(), Vector3(0, 1.5f, 1));
    EXPECT_EQ(twin->transform()->localEulerAngles().z, 0);
    auto* twinShape = twin->GetComponent<SplineShape>();
    ASSERT_NE(twinShape, nullptr);
    EXPECT_EQ(twinShape->sortingLayerName, "Back Platform");
    EXPECT_EQ(twinShape->profile.name, c.profile);
    EXPECT_EQ(twinShape->controlPoints(), LINE);
    EXPECT_EQ(twin->GetComponent<EdgeCollider2D>(), nullptr) << "scenery only";
    EXPECT_EQ(twin->GetComponent<GroundCopy>(), nullptr);
    // The search includes the ground itself, so the one hit is the original's own component. A
    // twin carrying it too would go on to make a twin of its own.
    EXPECT_EQ(g.go->GetComponentsInChildren<GroundCopy>().size(), 1u) << "no copy of a copy";
    // Takes the twin along as a child, so the next pass starts without any ground.
    Engine::Get().DestroyImmediate(g.go);
  }
}

TEST(GroundCopy, AnswersWhereTheGroundIs) {
  TestGame game;
  Global()->selectLocation = GlobalManager::Location::Field;
  Ground g;
  game.RunFrames(1);
  // First point x + 10 = 10 lies over the flat start.
  Vector2 start = GroundCopy::GetStartingPosition();
  EXPECT_NEAR(start.x, 10, 1e-4f);
  EXPECT_NEAR(start.y, 2, 1e-4f);
  // Point [10 - 7] has x 60; 30 before it, (30, 0) lies on the slope from (20, 2) to (40, -2).
  Vector2 end = GroundCopy::GetEndPosition();
  EXPECT_NEAR(end.x, 30, 1e-4f);
  EXPECT_NEAR(end.y, 0, 1e-4f);
  // Above the dip's floor, nearer to it than to the rising slope.
  Vector2 below = GroundCopy::GetClosestPoint({50, 10});
  // The floor is 12 units straight below, while the dip's corners at x 40 and x 60 are each about
  // 15.6 away.
  EXPECT_NEAR(below.x, 50, 1e-4f);
  EXPECT_NEAR(below.y, -2, 1e-4f);
}

TEST(GroundCopy, WithoutGroundTheQueriesFallBack) {
  TestGame game;
  // Cleared by hand so that the result does not depend on which test ran before.
  GroundCopy::groundCollider.reset();
  // Without a collider the asked point comes back unchanged, while the starting position falls
  // back to the origin.
  Vector2 p = GroundCopy::GetClosestPoint({3, 4});
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
  Vector2 start = GroundCopy::GetStartingPosition();
  EXPECT_EQ(start.x, 0);
  EXPECT_EQ(start.y, 0);
}
