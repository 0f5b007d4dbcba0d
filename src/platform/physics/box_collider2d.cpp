/*
 * Builds the rectangle from four corners around the offset: size {2, 1} at offset {3, 0} spans x 2
 * to 4 and y -0.5 to 0.5.
 */
#include "platform/physics/box_collider2d.h"

#include "platform/physics/physics_world.h"

void BoxCollider2D::BuildShapes(ShapeBuilder& builder) const {
  Vector2 h = size_ * 0.5f;
  Vector2 o = offset();
  Vector2 corners[4] = {o + Vector2{-h.x, -h.y}, o + Vector2{h.x, -h.y}, o + Vector2{h.x, h.y},
                        o + Vector2{-h.x, h.y}};
  builder.AddConvex(corners, 4);
}

void BoxCollider2D::SetSize(Vector2 size) {
  if (size == size_) return;
  size_ = size;
  ShapeEdited();
}
