#pragma once
// The bridge to Box2D: owns the b2World, steps it once per engine fixed step and keeps the
// components and their bodies in step. Only the physics folder includes this header; the rest of
// the game sees components with handles.
//
// One fixed step: FixedUpdate of every component (the engine), then here: changes made by code
// reach the bodies, the world steps, bodies write their transforms, and the contacts Box2D
// reported during the step are delivered as OnCollision / OnTrigger callbacks. Box2D forbids
// changes to the world inside its callbacks, so they are only queued there.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

class Rigidbody2D;
class Collider2D;
class Joint2D;
class Component;
struct Collision2D;

// Conversions between the game's types and Box2D's, in one place.
inline b2Vec2 ToB2(Vector2 v) {
  return {v.x, v.y};
}
inline Vector2 FromB2(const b2Vec2& v) {
  return {v.x, v.y};
}
inline float ToRadians(float degrees) {
  return degrees * Deg2Rad;
}
inline float ToDegrees(float radians) {
  return radians * Rad2Deg;
}
inline Rigidbody2D* BodyOwner(const b2Body* b) {
  return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}
inline Collider2D* FixtureOwner(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

/// Turns a collider's local shapes into fixtures on a body, placed and scaled by the collider's
/// transform.
struct ShapeBuilder {
  b2Body* body = nullptr;
  Collider2D* owner = nullptr;
  /// The collider's object: local space to world.
  Affine toWorld;
  Vector3 lossyScale{1, 1, 1};
  b2FixtureDef def;
  std::vector<b2Fixture*>* out = nullptr;

  /// Local point of the collider's object to the body's frame.
  b2Vec2 ToBody(Vector2 local) const;
  /// A convex polygon of 3..8 corners (either winding); degenerate ones are skipped.
  void AddConvex(const Vector2* corners, int count);
  void AddCircle(Vector2 center, float radius);
  /// An open line, solid on its left (above, for a line drawn from left to right).
  void AddLine(const std::vector<Vector2>& points);

 private:
  void Add(const b2Shape& shape);
};

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  /// The running world; made on first use and joined to the frame.
  static PhysicsWorld& Get();
  /// The running world or null; for teardown paths that must not start one.
  static PhysicsWorld* Current();
  /// Joins the frame with a fresh world when nothing lives in the old one.
  static void Start();
  /// Ends the world: every component lets go of its handles first.
  static void Stop();

  b2World& world() { return *world_; }
  /// A static body at the origin, for joints without a connected body.
  b2Body* anchorBody();

  void FixedStep(float dt) override;
  /// Wall time inside b2World::Step, summed over every world since start-up.
  static double stepSeconds();
  /// Brings changes made by code since the last step (moved transforms, reshaped colliders,
  /// new layers and materials) into the world; the step does it before it runs.
  void SyncFromScene(float dt);
  /// What queries need of those changes: bodies and shapes where transforms moved or shapes
  /// were edited since the world last looked. Costs nothing when nothing changed.
  void SyncMoved();
  void SceneUnloaded() override;

  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void AddJoint(Joint2D* j);
  void RemoveJoint(Joint2D* j);
  /// A collider's shape fields changed (each collider once until the next sync).
  void Edited(Collider2D* c) { edited_.push_back(c); }
  void Unedited(Collider2D* c);
  /// The layer matrix changed: every fixture asks again whom it meets.
  void RefilterAll();

  /// Contact callbacks Box2D reported, in order, waiting for the end of the step.
  struct ContactEvent {
    bool begin = true;
    bool trigger = false;
    int64_t idA = 0, idB = 0;
    Ref<Collider2D> a, b;
    Vector2 points[2];
    float separations[2] = {0, 0};
    int pointCount = 0;
    Vector2 normal;  // from a towards b
    Vector2 velocityA, velocityB;
  };
  void Queue(ContactEvent e) { events_.push_back(std::move(e)); }

 private:
  class Callbacks;
  void DeliverEvents();
  void CollectReceivers(Collider2D* self);
  void DispatchTrigger(const ContactEvent& e, bool sideA);
  static Collision2D Describe(const ContactEvent& e, bool sideA);
  void DispatchCollision(const Collision2D& col, bool begin);
  void RecreateWorld();
  /// After the bodies wrote their transforms: what moved only because of those writes needs no
  /// look before a query; the rest stays listed.
  void KeepUnexplainedMoves();
  void JointLost(Joint2D* j);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Callbacks> callbacks_;
  b2Body* anchor_ = nullptr;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Joint2D*> joints_;
  std::vector<Collider2D*> edited_;
  std::vector<Transform*> moved_;
  uint64_t stepCount_ = 0;
  std::vector<ContactEvent> events_;
  struct PairHash {
    size_t operator()(const std::pair<int64_t, int64_t>& p) const {
      return std::hash<int64_t>()(p.first * 1000003 ^ p.second);
    }
  };
  std::unordered_map<std::pair<int64_t, int64_t>, int, PairHash> touching_;
  std::vector<Ref<Component>> receivers_;
};
