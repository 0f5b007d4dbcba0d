/*
 * Builds the track points around one wheel and hangs them on a wheel point that follows it. Set
 * makes the wheel point first, while it is still at the origin, then places the points around it
 * and turns the whole arc at once. Each point is also appended to the tank's Track, where the
 * order of appending is the order of the line.
 */
#include "battle/world/track_options.h"

#include <cmath>

#include "battle/world/track.h"
#include "battle/world/track_main.h"
#include "battle/world/wheel.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/physics/circle_collider2d.h"

namespace {

// Falls back to a bare object when the template is missing or yields nothing, so callers use the
// result without a check.
GameObject* Make(const Template* t, const char* fallbackName) {
  GameObject* go = t ? Instantiate(t) : nullptr;
  return go ? go : GameObject::Create(fallbackName);
}

Track* TrackOf(TrackMain& main) {
  return main.track_obj ? main.track_obj->GetComponent<Track>() : nullptr;
}

}  // namespace

// Set handles top and bottom before it asks for a count; a value outside the enum gets 0 points.
int TrackOptions::PointCount(wheel_type type) {
  switch (type) {
    case wheel_type::left:
    case wheel_type::right:
      return 6;
    case wheel_type::top:
    case wheel_type::bottom:
      return 1;
    case wheel_type::two:
      return 2;
    case wheel_type::three:
      return 3;
    case wheel_type::four:
      return 4;
  }
  return 0;
}

GameObject* TrackOptions::MakeWheelPoint(TrackMain& main) {
  GameObject* point = Make(main.wheelPointTemplate, "WheelPoint");
  auto* wheel = point->GetComponent<Wheel>();
  if (!wheel) wheel = point->AddComponent<Wheel>();
  wheel->pos = transform();
  if (main.wheelsPoints) point->transform()->SetParent(main.wheelsPoints.get(), true);
  return point;
}

void TrackOptions::MakeArcPoint(TrackMain& main, Transform* wheelPoint, float theta, float radius) {
  GameObject* point = Make(main.trackPointTemplate, "TrackPoint");
  point->transform()->SetParent(wheelPoint, true);
  // The wheel point still stands at the origin, so this world position is its offset.
  point->transform()->SetPosition({std::cos(theta) * radius, std::sin(theta) * radius, 0});
  if (Track* track = TrackOf(main)) track->Positions.push_back(point->transform());
}

void TrackOptions::MakeEndPoint(TrackMain& main, Transform* wheelPoint, float y) {
  GameObject* point = Make(main.trackPointTemplate, "TrackPoint");
  point->transform()->SetPosition({0, y, 0});
  point->transform()->SetLocalEulerAngles({});
  if (Track* track = TrackOf(main)) track->Positions.push_back(point->transform());
  point->transform()->SetParent(wheelPoint, true);
}

void TrackOptions::Set() {
  TrackMain* main = GetComponentInParent<TrackMain>();
  if (!main) return;
  auto* circle = GetComponent<CircleCollider2D>();
  // Without a circle collider the radius is 0 and the points all sit on the wheel centre.
  float radius = (circle ? circle->radius() : 0) * tens_radius;
  Transform* wheelPoint = MakeWheelPoint(*main)->transform();

  if (type == wheel_type::top || type == wheel_type::bottom) {
    MakeEndPoint(*main, wheelPoint, type == wheel_type::top ? radius : -radius);
    return;
  }
  int count = PointCount(type);
  for (int i = 0; i < count; ++i) {
    // The first point uses the angle as it stands. With radius 1 the first two land at (1, 0) and
    // about (0.83, -0.55).
    if (i > 0) angle -= ARC_STEP;
    MakeArcPoint(*main, wheelPoint, angle, radius);
  }
  wheelPoint->Rotate(trackAngle);
}
