#include "platform/physics/edge_collider2d.h"

#include <cstring>

#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"

void EdgeCollider2D::BuildShapes(ShapeBuilder& builder) const {
  std::vector<Vector2> local;
  local.reserve(points.size());
  for (Vector2 p : points) local.push_back(p + offset);
  builder.AddLine(local);
}

bool EdgeCollider2D::ShapeChanged() const {
  if (points.size() != builtPoints_.size()) return true;
  // A long ground line is looked at before every query: the same bytes settle it at once, and
  // only lines that differ in their bytes are compared value by value.
  if (points.empty() ||
      std::memcmp(points.data(), builtPoints_.data(), points.size() * sizeof(Vector2)) == 0)
    return false;
  return points != builtPoints_;
}

Vector2 EdgeCollider2D::ClosestPoint(Vector2 p) const {
  if (points.empty()) return p;
  Affine toWorld = transform()->localToWorld();
  auto world = [&](size_t i) -> Vector2 {
    Vector2 q = points[i] + offset;
    return toWorld.Apply({q.x, q.y, 0});
  };
  Vector2 best = world(0);
  float bestDistance = (best - p).sqrMagnitude();
  Vector2 a = best;
  for (size_t i = 1; i < points.size(); ++i) {
    Vector2 b = world(i);
    Vector2 ab = b - a;
    float len2 = ab.sqrMagnitude();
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
