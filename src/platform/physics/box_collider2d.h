#pragma once
// A rectangle of size (world units before scale) centred on offset.

#include "platform/physics/collider2d.h"

class BoxCollider2D : public Cloneable<BoxCollider2D, Collider2D> {
 public:
  Vector2 size{1, 1};

 protected:
  void BuildShapes(ShapeBuilder& builder) const override;
  bool ShapeChanged() const override { return size != builtSize_; }
  void RememberShape() override { builtSize_ = size; }

 private:
  Vector2 builtSize_;
};
