#pragma once
// A wheel point: follows the centre of one road wheel without spinning with it, carrying the
// wheel's track points along.

#include "platform/core/component.h"
#include "platform/core/object.h"

class Transform;

class Wheel : public Cloneable<Wheel> {
 public:
  /// The wheel followed.
  Ref<Transform> pos;

  /// Moves to the wheel's world position (the rotation comes from the parents).
  void Follow();
  void LateUpdate() override { Follow(); }
};
