#include "platform/physics/joint2d.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

Rigidbody2D* Joint2D::attachedRigidbody() const {
  return GetComponent<Rigidbody2D>();
}

void Joint2D::OnEnable() {
  PhysicsWorld::Get().AddJoint(this);
  *registered_ = true;
  // The joint is made before the next step, once the builder has set its fields.
}

void Joint2D::OnDisable() {
  Disconnect();
  *registered_ = false;
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveJoint(this);
}

void Joint2D::TryConnect() {
  if (*joint_) return;
  Rigidbody2D* rbA = attachedRigidbody();
  if (!rbA || !*rbA->body_) return;
  Rigidbody2D* rbB = connectedBody.get();
  // A joint whose connected body is gone waits; it never falls back to the world.
  if (!rbB && *hadConnectedBody_) return;
  if (rbB && (!*rbB->body_ || rbB == rbA)) return;
  PhysicsWorld& world = PhysicsWorld::Get();
  rbA->FollowTransform();
  if (rbB) rbB->FollowTransform();
  Vector2 worldA = transform()->TransformPoint(anchor);
  if (autoConfigureConnectedAnchor)
    connectedAnchor = rbB ? Vector2(rbB->transform()->InverseTransformPoint(worldA)) : worldA;
  Vector2 worldB =
      rbB ? Vector2(rbB->transform()->TransformPoint(connectedAnchor)) : connectedAnchor;
  b2Body* bodyB = rbB ? *rbB->body_ : world.anchorBody();
  *joint_ = Make(*rbA->body_, bodyB, worldA, worldB);
  if (*joint_) (*joint_)->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  *hadConnectedBody_ = rbB != nullptr;
  *connectedTo_ = rbB;
}

void Joint2D::Refresh() {
  if (!*joint_) {
    TryConnect();
    return;
  }
  // A new connected body set by code: the joint is made again.
  if (connectedBody.get() != *connectedTo_ && connectedBody) {
    Disconnect();
    TryConnect();
    return;
  }
  Push();
}

void Joint2D::Disconnect() {
  b2Joint* j = *joint_;
  *joint_ = nullptr;
  if (!j) return;
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->world().DestroyJoint(j);
}
