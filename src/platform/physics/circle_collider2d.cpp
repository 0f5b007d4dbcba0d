/*
 * Supplies the circle in local space and asks for a new shape only when the radius really changes.
 */
#include "platform/physics/circle_collider2d.h"

#include "platform/physics/physics_world.h"

void CircleCollider2D::BuildShapes(ShapeBuilder& builder) const {
  builder.AddCircle(offset(), radius_);
}

void CircleCollider2D::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeEdited();
}
