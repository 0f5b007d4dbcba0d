#pragma once
// Small scenes for the physics tests: a game running one physics step per frame and builders
// for boxes, balls, ground lines and two-wheeled carts.

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/wheel_joint2d.h"
#include "support/test_game.h"

/// Counts and keeps what the physics reported to its object.
class ContactRecorder : public Component {
 public:
  int enters = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
  std::vector<std::string> enterTags;
  Collision2D lastEnter;
  std::function<void(ContactRecorder&)> onEnter;
  std::function<void(ContactRecorder&)> onTriggerEnter;

  void OnCollisionEnter2D(const Collision2D& c) override {
    ++enters;
    enterTags.push_back(c.tag);
    lastEnter = c;
    if (onEnter) onEnter(*this);
  }
  void OnCollisionExit2D(const Collision2D&) override { ++exits; }
  void OnTriggerEnter2D(Collider2D*) override {
    ++triggerEnters;
    if (onTriggerEnter) onTriggerEnter(*this);
  }
  void OnTriggerExit2D(Collider2D*) override { ++triggerExits; }
};

class PhysicsScene {
 public:
  PhysicsScene() : game_({.seed = 1, .frameTime = 0.02}) { Physics2D::ResetLayerCollisions(); }
  ~PhysicsScene() { Physics2D::ResetLayerCollisions(); }

  /// One frame is one physics step of 0.02 s.
  void Steps(int n) { game_.RunFrames(n); }

  /// Live objects tagged "Shell".
  int CountShells() const {
    int n = 0;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("Shell")) n += g->isDestroyed() ? 0 : 1;
    return n;
  }

  static GameObject* Object(const std::string& name, Vector2 at, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(at);
    return go;
  }
  /// A box; with a body of the given type unless isStatic.
  static GameObject* Box(const std::string& name, Vector2 at, Vector2 size, bool isStatic,
                         RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    GameObject* go = Object(name, at);
    if (!isStatic) go->AddComponent<Rigidbody2D>()->SetBodyType(type);
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go;
  }
  static GameObject* Ball(const std::string& name, Vector2 at, float radius) {
    GameObject* go = Object(name, at);
    go->AddComponent<Rigidbody2D>();
    go->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return go;
  }
  /// Flat static ground whose top is y = 0.
  static GameObject* Ground(float halfWidth = 50) {
    GameObject* go = Box("ground", {0, -0.5f}, {2 * halfWidth, 1}, true);
    go->SetTag("Ground");
    return go;
  }

  struct Cart {
    GameObject* hull;
    GameObject* wheels[2];
    WheelJoint2D* joints[2];
  };
  /// A 1.6 x 0.3 hull with two wheels of radius 0.3 under its ends, wheels resting on y = base.
  static Cart MakeCart(Vector2 at, float base = 0) {
    Cart c{};
    c.hull = Box("hull", {at.x, base + 0.75f}, {1.6f, 0.3f}, false);
    for (int i = 0; i < 2; ++i) {
      float dx = i == 0 ? -0.6f : 0.6f;
      c.wheels[i] = Ball("wheel", {at.x + dx, base + 0.3f}, 0.3f);
      c.wheels[i]->GetComponent<CircleCollider2D>()->friction = 1;
      auto* j = c.hull->AddComponent<WheelJoint2D>();
      j->connectedBody = c.wheels[i]->GetComponent<Rigidbody2D>();
      j->anchor = {dx, -0.45f};
      j->useMotor = true;
      j->motor = {0, 1000};
      c.joints[i] = j;
    }
    return c;
  }
  static void Drive(Cart& c, float motorSpeed) {
    for (auto* j : c.joints)
      if (j) j->motor.motorSpeed = motorSpeed;
  }

 private:
  TestGame game_;
};
