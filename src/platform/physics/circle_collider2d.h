#pragma once
// A circle of radius centred on offset; the radius scales with the larger of the x and y scales.

#include "platform/physics/collider2d.h"

class CircleCollider2D : public Cloneable<CircleCollider2D, Collider2D> {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(ShapeBuilder& builder) const override;

 private:
  float radius_ = 0.5f;
};
