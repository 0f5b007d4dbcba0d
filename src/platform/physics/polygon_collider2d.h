#pragma once
// A closed polygon through points (local space, either winding). Concave outlines are cut into
// convex pieces; pieces with more corners than one fixture takes are split further.

#include <vector>

#include "platform/physics/collider2d.h"

class PolygonCollider2D : public Cloneable<PolygonCollider2D, Collider2D> {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

  /// Convex pieces of a simple polygon, each with at most maxCorners corners, counter-clockwise.
  /// Fewer than three usable points give none.
  static std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& outline,
                                                        int maxCorners);

 protected:
  void BuildShapes(ShapeBuilder& builder) const override;

 private:
  std::vector<Vector2> points_;
};
