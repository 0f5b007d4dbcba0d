/*
 * Feeds the offset points to the builder as one open line, and finds the nearest point on that
 * line by projecting onto each segment in turn.
 */
#include "platform/physics/edge_collider2d.h"

#include <utility>

#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"

void EdgeCollider2D::BuildShapes(ShapeBuilder& builder) const {
  std::vector<Vector2> local;
  local.reserve(points_.size());
  for (Vector2 p : points_) local.push_back(p + offset());
  builder.AddLine(local);
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  if (points == points_) return;
  points_ = std::move(points);
  ShapeEdited();
}

Vector2 EdgeCollider2D::ClosestPoint(Vector2 p) const {
  if (points_.empty()) return p;
  Affine toWorld = transform()->localToWorld();
  auto world = [&](size_t i) -> Vector2 {
    Vector2 q = points_[i] + offset();
    return toWorld.Apply({q.x, q.y, 0});
  };
  Vector2 best = world(0);
  float bestDistance = (best - p).sqrMagnitude();
  Vector2 a = best;
  for (size_t i = 1; i < points_.size(); ++i) {
    Vector2 b = world(i);
    Vector2 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // Clamping keeps the result on the segment: from a = (0, 0) to b = (4, 0), p = (1, 3) gives t
    // = 4 / 16 = 0.25 and q = (1, 0). Two equal points in a row give t = 0 instead of a division
    // by zero.
    float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2) : 0;
    Vector2 q = a + ab * t;
    float d = (q - p).sqrMagnitude();
    if (d < bestDistance) {
      bestDistance = d;
      best = q;
    }
    a = b;
  }
  return best;
}
