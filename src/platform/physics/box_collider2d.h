#pragma once
// A rectangle of size (world units before scale) centred on offset.

#include "platform/physics/collider2d.h"

class BoxCollider2D : public Cloneable<BoxCollider2D, Collider2D> {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);

 protected:
  void BuildShapes(ShapeBuilder& builder) const override;

 private:
  Vector2 size_{1, 1};
};
