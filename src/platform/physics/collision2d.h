#pragma once
// What a contact callback learns about the collision: the other side, where they touch and how
// fast they met.

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
  /// World position of the contact.
  Vector2 point;
  /// Unit normal in world space, pointing from the other collider towards this one.
  Vector2 normal;
  /// Penetration depth as negative distance (world units) when the contact began.
  float separation = 0;
};

struct Collision2D {
  /// The other side of the contact. Handles read as empty once the other object is gone.
  Ref<GameObject> gameObject;
  Ref<Collider2D> collider;
  /// The other side's body, empty for colliders without one.
  Ref<Rigidbody2D> rigidbody;
  /// This side's collider.
  Ref<Collider2D> otherCollider;
  /// The other object's tag, copied when the contact began.
  std::string tag;
  /// Velocity of the other side relative to this one at the contact (world units per second).
  Vector2 relativeVelocity;
  ContactPoint2D contacts[2];
  int contactCount = 0;

  bool CompareTag(const std::string& t) const { return tag == t; }
  const ContactPoint2D& GetContact(int i) const { return contacts[i < 0 ? 0 : (i > 1 ? 1 : i)]; }
  Transform* transform() const { return gameObject ? gameObject->transform() : nullptr; }
};
