#include "platform/physics/box_collider2d.h"

#include "platform/physics/physics_world.h"

void BoxCollider2D::BuildShapes(ShapeBuilder& builder) const {
  Vector2 h = size * 0.5f;
  Vector2 corners[4] = {offset + Vector2{-h.x, -h.y}, offset + Vector2{h.x, -h.y},
                        offset + Vector2{h.x, h.y}, offset + Vector2{-h.x, h.y}};
  builder.AddConvex(corners, 4);
}
