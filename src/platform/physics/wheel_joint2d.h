#pragma once
// A wheel on a spring: the connected body (the wheel) turns freely about connectedAnchor and
// slides along the suspension axis, pulled back by a damped spring; an optional motor turns it.
// A positive motor speed turns the wheel counter-clockwise, which rolls a vehicle to the left.

#include "platform/physics/joint2d.h"

class b2WheelJoint;

struct JointSuspension2D {
  float dampingRatio = 0.7f;
  /// Spring frequency in hertz.
  float frequency = 2;
  /// Direction of travel of the suspension, degrees counter-clockwise from this body's x axis.
  float angle = 90;
  bool operator==(const JointSuspension2D&) const = default;
};

class WheelJoint2D : public Cloneable<WheelJoint2D, Joint2D> {
 public:
  JointSuspension2D suspension;
  bool useMotor = false;
  JointMotor2D motor;

  /// Turning speed of the wheel relative to this body, degrees per second.
  float jointSpeed() const;
  /// Travel along the suspension axis (world units).
  float jointTranslation() const;

 protected:
  b2Joint* Make(b2Body* a, b2Body* b, Vector2 worldAnchorA, Vector2 worldAnchorB) override;
  void Push() override;

 private:
  void ApplySpring(b2WheelJoint* w);
  JointSuspension2D pushedSuspension_;
  bool pushedUseMotor_ = false;
  JointMotor2D pushedMotor_;
};
