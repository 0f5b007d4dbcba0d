#pragma once
// Joints tie the body on their own object to connectedBody (or to the world when it is empty).
// The joint comes into being as soon as both bodies exist and goes with either; its public
// fields are read before every physics step, so changing a motor takes effect at the next step.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/uncopied.h"

class b2Joint;
class b2Body;
class Rigidbody2D;

/// motorSpeed in degrees per second, positive turning counter-clockwise; torque in N m.
struct JointMotor2D {
  float motorSpeed = 0;
  float maxMotorTorque = 10000;
  bool operator==(const JointMotor2D&) const = default;
};

/// Angles in degrees, relative to the angle between the bodies when the joint was made.
struct JointAngleLimits2D {
  float min = 0;
  float max = 0;
  bool operator==(const JointAngleLimits2D&) const = default;
};

class Joint2D : public Component {
 public:
  Ref<Rigidbody2D> connectedBody;
  /// Anchor on this object, in its local space.
  Vector2 anchor;
  /// Anchor on the connected body's object, in its local space (world space without one).
  Vector2 connectedAnchor;
  /// connectedAnchor is worked out to meet anchor when the joint is made.
  bool autoConfigureConnectedAnchor = true;
  /// The two bodies also collide with each other.
  bool enableCollision = false;

  /// The Box2D joint exists (both bodies are there).
  bool isConnected() const { return *joint_ != nullptr; }
  /// The body on this object, or null.
  Rigidbody2D* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Makes the Box2D joint between a and b at the given world anchor points.
  virtual b2Joint* Make(b2Body* a, b2Body* b, Vector2 worldAnchorA, Vector2 worldAnchorB) = 0;
  /// Pushes changed public fields to the live joint.
  virtual void Push() = 0;
  b2Joint* joint() const { return *joint_; }

 private:
  friend class PhysicsWorld;
  /// Makes the joint when both bodies exist and it does not yet.
  void TryConnect();
  /// Before each step: connects, reconnects to a new connectedBody, or pushes changed fields.
  void Refresh();
  void Disconnect();
  /// Box2D removed the joint along with one of its bodies.
  void Lost() { *joint_ = nullptr; }

  Uncopied<b2Joint*> joint_;
  Uncopied<bool> registered_;
  Uncopied<bool> hadConnectedBody_;
  Uncopied<Rigidbody2D*> connectedTo_;
};
