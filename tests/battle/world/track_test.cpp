/*
 * Builds a tank body with wheels, runs a few frames and checks the track line drawn around them.
 * Each wheel's type decides how many points it contributes and where they stand, at the tension
 * factor times the wheel's radius from its centre. The points are gathered wheel by wheel in
 * sibling order into the track's Positions, and the line renderer draws them in that order after a
 * short hidden spell. Wheels and references must therefore be in place before the first frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "battle/world/track.h"
#include "battle/world/track_main.h"
#include "battle/world/track_options.h"
#include "battle/world/wheel.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/render/line_renderer.h"
#include "support/test_game.h"

namespace {

using Type = TrackOptions::wheel_type;

// With the defaults a point stands 1.2 x 0.5 = 0.6 from the wheel's centre.
struct WheelDef {
  Vector2 at;
  Type type;
  float radius = 0.5f;
  float tens = 1.2f;
  float trackAngle = 0;
};

// A tank body at (10, 3) whose direct children are the wheels; the wheel points gather under
// a separate object and the line sits on a third.
struct TrackedTank {
  // Members are initialised in the order they are declared, so the body has to come before the
  // objects parented to it, and the line object before its two components.
  GameObject* body = GameObject::Create("Tank");
  GameObject* wheels = GameObject::Create("Wheels", body->transform());
  GameObject* points = GameObject::Create("WheelsPoints", body->transform());
  GameObject* line = GameObject::Create("Track", body->transform());
  std::vector<GameObject*> wheel;
  Track* track = line->AddComponent<Track>();
  LineRenderer* lr = line->AddComponent<LineRenderer>();
  TrackMain* main = nullptr;

  explicit TrackedTank(const std::vector<WheelDef>& defs) {
    body->transform()->SetPosition({10, 3, 0});
    for (const WheelDef& d : defs) {
      GameObject* w = GameObject::Create("Wheel", wheels->transform());
      w->transform()->SetLocalPosition({d.at.x, d.at.y, 0});
      w->AddComponent<CircleCollider2D>()->SetRadius(d.radius);
      auto* options = w->AddComponent<TrackOptions>();
      options->type = d.type;
      options->tens_radius = d.tens;
      options->trackAngle = d.trackAngle;
      wheel.push_back(w);
    }
    // Added to the wheels' parent once all the wheels exist. Its two references are filled in
    // before any frame runs, which is when the points get made.
    main = wheels->AddComponent<TrackMain>();
    main->wheelsPoints = points->transform();
    main->track_obj = line;
  }
  // The index counts points, not wheels: a wheel with several points takes up several entries.
  // Callers check the size first, since the access is unchecked.
  Vector3 Offset(size_t i, GameObject* w) const {
    return track->Positions[i]->position() - w->transform()->position();
  }
};

float DegreesOf(Vector3 v) {
  return std::atan2(v.y, v.x) * 180 / std::numbers::pi_v<float>;
}

// -32 k radians, brought into (-180, 180] degrees.
float ExpectedArcDegrees(int k) {
  // One step is about -1833.46 degrees; taking off five full turns leaves -33.46. Worked out in
  // double because the whole turns dwarf the part that is kept.
  double degrees = -32.0 * k * 180.0 / std::numbers::pi;
  return static_cast<float>(std::remainder(degrees, 360.0));
}

}  // namespace

TEST(Track, EachWheelTypeGetsItsPointsAtTensionTimesRadius) {
  TestGame game;
  struct Case {
    Type type;
    int points;
  };
  const Case cases[] = {{Type::left, 6}, {Type::right, 6}, {Type::top, 1}, {Type::bottom, 1},
                        {Type::two, 2},  {Type::three, 3}, {Type::four, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    TrackedTank tank({{{0.8f, -0.4f}, c.type}});
    game.RunFrames(2);
    // An ASSERT, so that a wrong count stops the test before the points are indexed.
    ASSERT_EQ(tank.track->Positions.size(), static_cast<size_t>(c.points));
    EXPECT_EQ(TrackOptions::PointCount(c.type), c.points);
    for (size_t i = 0; i < tank.track->Positions.size(); ++i) {
      EXPECT_NEAR(tank.Offset(i, tank.wheel[0]).magnitude(), 0.6f, 1e-4f);
    }
    // The wheels, points and line are all below the body and go with it, leaving the next case a
    // world of its own.
    Engine::Get().DestroyImmediate(tank.body);
  }
}

TEST(Track, ArcStepsBy32RadiansAndTurnsByTrackAngle) {
  TestGame game;
  TrackedTank tank({{{0, 0}, Type::three}, {{2, 0}, Type::two, 0.5f, 1.2f, 90}});
  game.RunFrames(2);
  ASSERT_EQ(tank.track->Positions.size(), 5u);
  // The three-point wheel: 0, about -33.46 and about -66.92 degrees from its right-hand side.
  const float threeAngles[] = {0, -33.46f, -66.92f};
  for (int k = 0; k < 3; ++k) {
    float degrees = DegreesOf(tank.Offset(static_cast<size_t>(k), tank.wheel[0]));
    EXPECT_NEAR(degrees, ExpectedArcDegrees(k), 1e-2f);
    EXPECT_NEAR(degrees, threeAngles[k], 1e-2f);
  }
  // The two-point wheel, turned a quarter turn after its arc was made.
  for (int k = 0; k < 2; ++k) {
    // The first wheel fills entries 0 to 2, so this wheel's points start at 3.
    float degrees = DegreesOf(tank.Offset(static_cast<size_t>(3 + k), tank.wheel[1]));
    // The difference is wrapped before comparing, so angles a full turn apart count as equal. For
    // k = 1 the expected angle is -33.46 + 90 = 56.54.
    EXPECT_NEAR(std::remainder(degrees - (ExpectedArcDegrees(k) + 90), 360.0f), 0, 1e-2f);
  }
  // The running angle stays in radians and unwrapped, and rests at the last point's value: two
  // steps of -32 after the first point at 0.
  EXPECT_NEAR(tank.wheel[0]->GetComponent<TrackOptions>()->currentAngle(), -64, 1e-5f);
}

TEST(Track, TopAndBottomPointsStandStraightAboveAndBelow) {
  TestGame game;
  TrackedTank tank({{{0, 0}, Type::top, 0.4f, 1.5f}, {{1, 0}, Type::bottom, 0.4f, 1.5f}});
  game.RunFrames(2);
  ASSERT_EQ(tank.track->Positions.size(), 2u);
  Vector3 up = tank.Offset(0, tank.wheel[0]);
  Vector3 down = tank.Offset(1, tank.wheel[1]);
  EXPECT_NEAR(up.x, 0, 1e-5f);
  EXPECT_NEAR(up.y, 0.6f, 1e-5f);
  EXPECT_NEAR(down.x, 0, 1e-5f);
  EXPECT_NEAR(down.y, -0.6f, 1e-5f);
}

TEST(Track, LineFollowsTheWheelsInWheelOrderAndShowsAfterATenthOfASecond) {
  TestGame game;
  TrackedTank tank({{{0, 0}, Type::top}, {{1, 0}, Type::top}, {{2, 0}, Type::bottom}});
  // Reordering the wheels before the start reorders the line.
  tank.wheel[2]->transform()->SetAsFirstSibling();
  game.RunFrames(1);
  EXPECT_FALSE(tank.lr->enabled()) << "hidden while the points settle";
  // Together with the first frame this passes the 0.1 s wait.
  game.RunSeconds(0.15);
  EXPECT_TRUE(tank.lr->enabled());

  // The wheels spin and the tank drives on: the points follow the centres, not the spin.
  tank.body->transform()->Translate({5, -1, 0});
  // A point that turned with its wheel would swing from (0, 0.6) to about (-0.58, 0.16), far
  // outside the tolerance below.
  for (GameObject* w : tank.wheel) w->transform()->SetLocalRotationZ(75);
  game.RunFrames(1);
  ASSERT_EQ(tank.lr->positionCount(), 3);
  // The wheel moved to the front comes first and the other two keep their order, so the only
  // bottom point leads the line.
  GameObject* order[] = {tank.wheel[2], tank.wheel[0], tank.wheel[1]};
  const float dy[] = {-0.6f, 0.6f, 0.6f};
  for (int i = 0; i < 3; ++i) {
    Vector3 expected = order[i]->transform()->position() + Vector3{0, dy[i], 0};
    Vector3 got = tank.lr->GetPosition(i);
    EXPECT_NEAR(got.x, expected.x, 1e-4f) << i;
    EXPECT_NEAR(got.y, expected.y, 1e-4f) << i;
  }
}

TEST(Track, NoWheelsLeaveTheLineEmpty) {
  TestGame game;
  TrackedTank tank({});
  // Long enough to get past the hidden spell, so the empty line is checked after the moment it
  // would be shown.
  game.RunSeconds(0.2);
  EXPECT_TRUE(tank.track->Positions.empty());
  EXPECT_EQ(tank.lr->positionCount(), 0);
}
