#include "platform/physics/wheel_joint2d.h"

#include "platform/physics/physics_world.h"

b2Joint* WheelJoint2D::Make(b2Body* a, b2Body* b, Vector2 worldAnchorA, Vector2 worldAnchorB) {
  b2WheelJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = a->GetLocalPoint(ToB2(worldAnchorA));
  def.localAnchorB = b->GetLocalPoint(ToB2(worldAnchorB));
  float angle = ToRadians(suspension.angle);
  // In the hull's own axes, so that a vehicle made on a slope springs along its own up.
  def.localAxisA = {std::cos(angle), std::sin(angle)};
  def.enableMotor = useMotor;
  def.motorSpeed = ToRadians(motor.motorSpeed);
  def.maxMotorTorque = motor.maxMotorTorque;
  def.collideConnected = enableCollision;
  b2Joint* j = a->GetWorld()->CreateJoint(&def);
  pushedUseMotor_ = useMotor;
  pushedMotor_ = motor;
  pushedSuspension_ = suspension;
  auto* w = static_cast<b2WheelJoint*>(j);
  ApplySpring(w);
  return j;
}

void WheelJoint2D::ApplySpring(b2WheelJoint* w) {
  if (suspension.frequency > 0) {
    float stiffness = 0, damping = 0;
    b2LinearStiffness(stiffness, damping, suspension.frequency, suspension.dampingRatio,
                      w->GetBodyA(), w->GetBodyB());
    w->EnableLimit(false);
    w->SetStiffness(stiffness);
    w->SetDamping(damping);
  } else {
    // Without a spring the wheel keeps its place on the axis.
    w->SetLimits(0, 0);
    w->EnableLimit(true);
  }
}

// The spring follows the masses, which may still change, so it is worked out again every step.
void WheelJoint2D::Push() {
  auto* w = static_cast<b2WheelJoint*>(joint());
  if (!w) return;
  if (useMotor != pushedUseMotor_) {
    w->EnableMotor(useMotor);
    pushedUseMotor_ = useMotor;
  }
  if (!(motor == pushedMotor_)) {
    w->SetMotorSpeed(ToRadians(motor.motorSpeed));
    w->SetMaxMotorTorque(motor.maxMotorTorque);
    w->GetBodyA()->SetAwake(true);
    w->GetBodyB()->SetAwake(true);
    pushedMotor_ = motor;
  }
  ApplySpring(w);
}

float WheelJoint2D::jointSpeed() const {
  auto* w = static_cast<b2WheelJoint*>(joint());
  return w ? ToDegrees(w->GetJointAngularSpeed()) : 0;
}

float WheelJoint2D::jointTranslation() const {
  auto* w = static_cast<b2WheelJoint*>(joint());
  return w ? w->GetJointTranslation() : 0;
}
