#pragma once
// An open line through points (local space): the terrain's ground. It is solid on its left side,
// which is above for a line drawn from left to right; what comes from the other side passes
// through and lands on it from above. Wheels roll over its inner corners without catching.

#include <vector>

#include "platform/physics/collider2d.h"

class EdgeCollider2D : public Cloneable<EdgeCollider2D, Collider2D> {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

  /// The point of the line nearest to p, both in world space (p itself without points).
  Vector2 ClosestPoint(Vector2 p) const;
  int pointCount() const { return static_cast<int>(points_.size()); }

 protected:
  void BuildShapes(ShapeBuilder& builder) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
};
