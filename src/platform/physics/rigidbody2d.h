#pragma once
// A rigid body in the 2D world. Its object's transform and the body stay in step both ways: a
// transform moved by code before a physics step moves the body there (a teleport), and after the
// step the body writes its object's world position (x, y) and rotation about z.
//
// Colliders on the same object, and on children without a body of their own, belong to the body.
// Angles are degrees counter-clockwise, angular velocities degrees per second, masses kilograms,
// forces newtons, everything in world units of about a metre.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/uncopied.h"

class b2Body;
class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
/// Force: applied over the coming step (velocity changes by F * dt / m).
/// Impulse: an instant change of velocity by I / m.
enum class ForceMode2D { Force, Impulse };
/// Continuous keeps fast bodies (shells) from passing through thin colliders.
enum class CollisionDetectionMode2D { Discrete, Continuous };

class Rigidbody2D : public Cloneable<Rigidbody2D> {
 public:
  RigidbodyType2D bodyType() const { return s_.bodyType; }
  void SetBodyType(RigidbodyType2D type);

  /// Kilograms. Set explicitly unless useAutoMass, when the colliders' densities decide it.
  float mass() const;
  void SetMass(float kg);
  bool useAutoMass() const { return s_.useAutoMass; }
  void SetUseAutoMass(bool on);
  /// Rotational inertia about the centre of mass (kg m^2).
  float inertia() const;
  /// Centre of mass in the body's local space; follows the colliders until set.
  Vector2 centerOfMass() const;
  void SetCenterOfMass(Vector2 local);
  Vector2 worldCenterOfMass() const;

  float gravityScale() const { return s_.gravityScale; }
  void SetGravityScale(float scale);
  /// Linear damping (1/s).
  float drag() const { return s_.drag; }
  void SetDrag(float drag);
  /// Angular damping (1/s).
  float angularDrag() const { return s_.angularDrag; }
  void SetAngularDrag(float drag);

  /// World units per second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  /// Degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Velocity of the body's material at a world point.
  Vector2 GetPointVelocity(Vector2 worldPoint) const;

  /// World position of the body origin; setting it teleports the body and its transform.
  Vector2 position() const;
  void SetPosition(Vector2 world);
  /// World rotation in degrees; setting it teleports.
  float rotation() const;
  void SetRotation(float degrees);
  /// Moves the body to the point during the next physics step (kinematic bodies push others).
  void MovePosition(Vector2 world);
  void MoveRotation(float degrees);

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  /// Force at a world point: also turns the body about its centre of mass.
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  /// Force given in the body's local axes.
  void AddRelativeForce(Vector2 localForce, ForceMode2D mode = ForceMode2D::Force);
  /// Newton metres (Force) or newton metre seconds (Impulse); positive turns counter-clockwise.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  /// A body that is not simulated takes no part in the world (no contacts, no motion).
  bool simulated() const { return s_.simulated; }
  void SetSimulated(bool on);
  bool freezeRotation() const { return s_.freezeRotation; }
  void SetFreezeRotation(bool on);
  CollisionDetectionMode2D collisionDetectionMode() const { return s_.collisionDetection; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void Sleep();
  void WakeUp();

  /// Colliders that belong to this body now.
  const std::vector<Collider2D*>& attachedColliders() const { return *colliders_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  friend class Joint2D;

  struct Settings {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;
    bool useAutoMass = false;
    bool centerOfMassSet = false;
    Vector2 centerOfMass;
    float gravityScale = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    Vector2 velocity;
    float angularVelocity = 0;  // degrees per second
    bool simulated = true;
    bool freezeRotation = false;
    CollisionDetectionMode2D collisionDetection = CollisionDetectionMode2D::Discrete;
  };

  void CreateBody();
  void DestroyBody();
  /// Mass, centre and inertia from the settings and the attached colliders.
  void ApplyMass();
  /// Before the step: a transform moved by code moves the body; a pending move starts.
  void PreStep(float dt);
  /// After the step: writes the transform (parents before children) and ends a pending move.
  void WriteTransform(uint64_t step);
  void Snapshot();
  /// A transform moved by code since the last snapshot teleports the body there.
  void FollowTransform();

  Settings s_;
  Uncopied<b2Body*> body_;
  Uncopied<std::vector<Collider2D*>> colliders_;
  Uncopied<Vector3> syncedPosition_;
  Uncopied<float> syncedRotation_;
  /// World stamp of the transform when it last matched the synced placement; 0 looks again.
  Uncopied<uint64_t> followedStamp_;
  Uncopied<int> depth_;
  /// The world's step count when physics last wrote this body's transform.
  Uncopied<uint64_t> writtenStep_;
  Uncopied<bool> wasAwake_;
  Uncopied<bool> moving_;
  Uncopied<bool> hasMoveTarget_;
  Uncopied<bool> hasRotationTarget_;
  Uncopied<Vector2> moveTarget_;
  Uncopied<float> rotationTarget_;
  Uncopied<Vector2> velocityBeforeMove_;
  Uncopied<float> angularVelocityBeforeMove_;
};
