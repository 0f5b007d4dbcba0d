/*
 * Creates a Box2D revolute joint from the component's fields and later passes on changes to them.
 * Make stores what it handed over in the pushed copies, and Push compares the fields with those
 * copies, so only differences reach the live joint. Angles and speeds are degrees here and radians
 * in Box2D.
 */
#include "platform/physics/hinge_joint2d.h"

#include "platform/physics/physics_world.h"

b2Joint* HingeJoint2D::Make(b2Body* a, b2Body* b, Vector2 worldAnchorA, Vector2 worldAnchorB) {
  b2RevoluteJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = a->GetLocalPoint(ToB2(worldAnchorA));
  def.localAnchorB = b->GetLocalPoint(ToB2(worldAnchorB));
  // Makes the pose at creation the zero angle: bodies at 30 and 50 degrees start with a joint
  // angle of 0, and the limits count from there.
  def.referenceAngle = b->GetAngle() - a->GetAngle();
  def.enableMotor = useMotor;
  def.motorSpeed = ToRadians(motor.motorSpeed);
  def.maxMotorTorque = motor.maxMotorTorque;
  def.enableLimit = useLimits;
  // Limits given in reverse are put in order: min 45 and max -10 become -10 to 45.
  def.lowerAngle = ToRadians(std::min(limits.min, limits.max));
  def.upperAngle = ToRadians(std::max(limits.min, limits.max));
  def.collideConnected = enableCollision;
  pushedUseMotor_ = useMotor;
  pushedMotor_ = motor;
  pushedUseLimits_ = useLimits;
  pushedLimits_ = limits;
  return a->GetWorld()->CreateJoint(&def);
}

void HingeJoint2D::Push() {
  auto* h = static_cast<b2RevoluteJoint*>(joint());
  if (!h) return;
  if (useMotor != pushedUseMotor_) {
    h->EnableMotor(useMotor);
    pushedUseMotor_ = useMotor;
  }
  if (!(motor == pushedMotor_)) {
    h->SetMotorSpeed(ToRadians(motor.motorSpeed));
    h->SetMaxMotorTorque(motor.maxMotorTorque);
    // A sleeping body is not simulated, so both are woken for the new motor values to take effect.
    h->GetBodyA()->SetAwake(true);
    h->GetBodyB()->SetAwake(true);
    pushedMotor_ = motor;
  }
  if (useLimits != pushedUseLimits_) {
    h->EnableLimit(useLimits);
    pushedUseLimits_ = useLimits;
  }
  if (!(limits == pushedLimits_)) {
    h->SetLimits(ToRadians(std::min(limits.min, limits.max)),
                 ToRadians(std::max(limits.min, limits.max)));
    pushedLimits_ = limits;
  }
}

// Degrees turned since the joint was made, or 0 while there is no joint.
float HingeJoint2D::jointAngle() const {
  auto* h = static_cast<b2RevoluteJoint*>(joint());
  return h ? ToDegrees(h->GetJointAngle()) : 0;
}

float HingeJoint2D::jointSpeed() const {
  auto* h = static_cast<b2RevoluteJoint*>(joint());
  return h ? ToDegrees(h->GetJointSpeed()) : 0;
}
