#pragma once
// The result of a ray cast: the first collider met, or nothing.

#include "platform/core/math.h"

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Transform* transform = nullptr;
  /// World point where the ray met the collider's surface.
  Vector2 point;
  /// Surface normal at the hit, in world space.
  Vector2 normal;
  /// World units from the ray origin to point.
  float distance = 0;
  /// distance as a fraction of the distance asked for.
  float fraction = 0;

  explicit operator bool() const { return collider != nullptr; }
};
