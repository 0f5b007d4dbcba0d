#pragma once
// A pin: the connected body turns about the anchor, optionally driven by a motor and kept
// between angle limits. A positive motor speed turns the connected body counter-clockwise
// relative to this one.

#include "platform/physics/joint2d.h"

class HingeJoint2D : public Cloneable<HingeJoint2D, Joint2D> {
 public:
  bool useMotor = false;
  JointMotor2D motor;
  bool useLimits = false;
  JointAngleLimits2D limits;

  /// Angle of the connected body relative to this one since the joint was made (degrees).
  float jointAngle() const;
  /// Degrees per second.
  float jointSpeed() const;

 protected:
  b2Joint* Make(b2Body* a, b2Body* b, Vector2 worldAnchorA, Vector2 worldAnchorB) override;
  void Push() override;

 private:
  bool pushedUseMotor_ = false;
  JointMotor2D pushedMotor_;
  bool pushedUseLimits_ = false;
  JointAngleLimits2D pushedLimits_;
};
