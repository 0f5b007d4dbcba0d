#pragma once
// A circle of radius centred on offset; the radius scales with the larger of the x and y scales.

#include "platform/physics/collider2d.h"

class CircleCollider2D : public Cloneable<CircleCollider2D, Collider2D> {
 public:
  float radius = 0.5f;

 protected:
  void BuildShapes(ShapeBuilder& builder) const override;
  bool ShapeChanged() const override { return radius != builtRadius_; }
  void RememberShape() override { builtRadius_ = radius; }

 private:
  float builtRadius_ = 0;
};
