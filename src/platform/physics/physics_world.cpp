#include "platform/physics/physics_world.h"

#include <algorithm>
#include <chrono>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"

namespace {
std::unique_ptr<PhysicsWorld>& Instance() {
  static std::unique_ptr<PhysicsWorld> instance;
  return instance;
}
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
double gStepSeconds = 0;
}  // namespace

// --- Shapes ---

b2Vec2 ShapeBuilder::ToBody(Vector2 local) const {
  Vector3 w = toWorld.Apply({local.x, local.y, 0});
  return body->GetLocalPoint({w.x, w.y});
}

void ShapeBuilder::Add(const b2Shape& shape) {
  def.shape = &shape;
  def.userData.pointer = reinterpret_cast<uintptr_t>(owner);
  out->push_back(body->CreateFixture(&def));
}

void ShapeBuilder::AddConvex(const Vector2* corners, int count) {
  if (count < 3 || count > b2_maxPolygonVertices) return;
  b2Vec2 pts[b2_maxPolygonVertices];
  int n = 0;
  for (int i = 0; i < count; ++i) {
    b2Vec2 p = ToBody(corners[i]);
    bool close = false;
    for (int k = 0; k < n && !close; ++k)
      close = b2DistanceSquared(p, pts[k]) < 4 * b2_linearSlop * b2_linearSlop;
    if (!close) pts[n++] = p;
  }
  if (n < 3) return;
  // Box2D gives a degenerate outline a unit box instead; such slivers are left out.
  float area = 0;
  for (int i = 0; i < n; ++i) area += b2Cross(pts[i], pts[(i + 1) % n]);
  if (std::fabs(area) * 0.5f < 1e-5f) return;
  b2PolygonShape shape;
  shape.Set(pts, n);
  Add(shape);
}

void ShapeBuilder::AddCircle(Vector2 center, float radius) {
  float s = std::max(std::fabs(lossyScale.x), std::fabs(lossyScale.y));
  float r = radius * s;
  if (!(r > 0)) return;
  b2CircleShape shape;
  shape.m_p = ToBody(center);
  shape.m_radius = r;
  Add(shape);
}

void ShapeBuilder::AddLine(const std::vector<Vector2>& points) {
  std::vector<b2Vec2> pts;
  pts.reserve(points.size());
  for (Vector2 p : points) {
    b2Vec2 q = ToBody(p);
    if (!pts.empty() && b2DistanceSquared(q, pts.back()) < 2.25f * b2_linearSlop * b2_linearSlop)
      continue;
    pts.push_back(q);
  }
  if (pts.size() < 2) return;
  // Box2D chains are solid on the right of their direction only. Ground is drawn from left to
  // right with the solid side up (on its left), so the chain runs the other way. A second chain
  // the other way round would make the line solid from below too, but Box2D then computes
  // times of impact against its back for everything resting on the line, at twice the cost.
  std::reverse(pts.begin(), pts.end());
  size_t n = pts.size();
  b2Vec2 prev = pts[0] + (pts[0] - pts[1]);
  b2Vec2 next = pts[n - 1] + (pts[n - 1] - pts[n - 2]);
  b2ChainShape chain;
  chain.CreateChain(pts.data(), static_cast<int32>(n), prev, next);
  Add(chain);
}

// --- Box2D callbacks ---

class PhysicsWorld::Callbacks final : public b2ContactListener,
                                      public b2ContactFilter,
                                      public b2DestructionListener {
 public:
  explicit Callbacks(PhysicsWorld* w) : world_(w) {}

  void BeginContact(b2Contact* contact) override { Report(contact, true); }
  void EndContact(b2Contact* contact) override { Report(contact, false); }

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    Collider2D* a = FixtureOwner(fa);
    Collider2D* b = FixtureOwner(fb);
    if (!a || !b) return b2ContactFilter::ShouldCollide(fa, fb);
    return Physics2D::LayersCollide(a->gameObject()->layer, b->gameObject()->layer);
  }

  void SayGoodbye(b2Joint* joint) override {
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) world_->JointLost(j);
  }
  void SayGoodbye(b2Fixture*) override {}

 private:
  void Report(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = FixtureOwner(fa);
    Collider2D* b = FixtureOwner(fb);
    if (!a || !b || a == b) return;
    ContactEvent e;
    e.begin = begin;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    e.idA = a->GetInstanceID();
    e.idB = b->GetInstanceID();
    e.a = a;
    e.b = b;
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    b2Vec2 at = ba->GetWorldCenter();
    if (begin && !e.trigger) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
      for (int i = 0; i < e.pointCount; ++i) {
        e.points[i] = FromB2(wm.points[i]);
        e.separations[i] = wm.separations[i];
      }
      e.normal = FromB2(wm.normal);
      if (e.pointCount > 0) at = wm.points[0];
    }
    e.velocityA = FromB2(ba->GetLinearVelocityFromWorldPoint(at));
    e.velocityB = FromB2(bb->GetLinearVelocityFromWorldPoint(at));
    world_->Queue(std::move(e));
  }

  PhysicsWorld* world_;
};

// --- The world ---

PhysicsWorld::PhysicsWorld() {
  RecreateWorld();
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::RecreateWorld() {
  anchor_ = nullptr;
  world_.reset();
  callbacks_ = std::make_unique<Callbacks>(this);
  world_ = std::make_unique<b2World>(ToB2(Physics2D::gravity()));
  world_->SetContactListener(callbacks_.get());
  world_->SetContactFilter(callbacks_.get());
  world_->SetDestructionListener(callbacks_.get());
  events_.clear();
  touching_.clear();
}

PhysicsWorld& PhysicsWorld::Get() {
  auto& inst = Instance();
  if (!inst) {
    inst = std::make_unique<PhysicsWorld>();
    Engine::Get().AddSystem(inst.get());
  }
  return *inst;
}

PhysicsWorld* PhysicsWorld::Current() {
  return Instance().get();
}

void PhysicsWorld::Start() {
  PhysicsWorld& w = Get();
  // A fresh world for a fresh run keeps runs with the same seed identical.
  if (w.bodies_.empty() && w.colliders_.empty() && w.joints_.empty()) w.RecreateWorld();
}

void PhysicsWorld::Stop() {
  auto& inst = Instance();
  if (!inst) return;
  // Components that outlive the world let go of their handles now.
  for (Joint2D* j : std::vector<Joint2D*>(inst->joints_)) j->Disconnect();
  for (Collider2D* c : std::vector<Collider2D*>(inst->colliders_)) c->Detach();
  for (Rigidbody2D* rb : std::vector<Rigidbody2D*>(inst->bodies_)) rb->DestroyBody();
  inst->colliders_.clear();
  inst->joints_.clear();
  Engine::Get().RemoveSystem(inst.get());
  inst.reset();
}

b2Body* PhysicsWorld::anchorBody() {
  if (!anchor_) {
    b2BodyDef def;
    def.type = b2_staticBody;
    anchor_ = world_->CreateBody(&def);
  }
  return anchor_;
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
  bodies_.push_back(rb);
}
void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
  std::erase(bodies_, rb);
}
void PhysicsWorld::AddCollider(Collider2D* c) {
  colliders_.push_back(c);
}
void PhysicsWorld::RemoveCollider(Collider2D* c) {
  std::erase(colliders_, c);
}
void PhysicsWorld::AddJoint(Joint2D* j) {
  joints_.push_back(j);
}
void PhysicsWorld::RemoveJoint(Joint2D* j) {
  std::erase(joints_, j);
}
void PhysicsWorld::JointLost(Joint2D* j) {
  j->Lost();
}

void PhysicsWorld::RefilterAll() {
  for (Collider2D* c : colliders_)
    for (b2Fixture* f : *c->fixtures_) f->Refilter();
}

double PhysicsWorld::stepSeconds() {
  return gStepSeconds;
}

void PhysicsWorld::Unedited(Collider2D* c) {
  std::erase(edited_, c);
}

void PhysicsWorld::SyncFromScene(float dt) {
  for (Rigidbody2D* rb : bodies_) rb->PreStep(dt);
  for (Collider2D* c : colliders_) c->Sync();
  // Everything was looked at.
  for (Collider2D* c : edited_) *c->editListed_ = false;
  edited_.clear();
  Transform::TakeMoved(&moved_);
}

void PhysicsWorld::SyncMoved() {
  Transform::TakeMoved(&moved_);
  for (Transform* t : moved_) {
    GameObject* go = t->gameObject();
    if (!go || !go->alive()) continue;
    for (auto& component : go->components()) {
      Component* k = component.get();
      if (auto* rb = ComponentKinds::Cast<Rigidbody2D>(k))
        rb->FollowTransform();
      else if (auto* c = ComponentKinds::Cast<Collider2D>(k))
        c->Sync();
    }
  }
  // Syncing rebuilds shapes and may list others; take the list as it stands.
  while (!edited_.empty()) {
    Collider2D* c = edited_.back();
    edited_.pop_back();
    *c->editListed_ = false;
    c->Sync();
  }
}

void PhysicsWorld::KeepUnexplainedMoves() {
  // No code ran since the step's own sync: every listed move comes from the bodies' writes. A
  // body written this step has its snapshot already, and a collider of such a body moved with it
  // (its place on the body and its scale are as built), so it is marked as checked here. Bodies
  // that were not written (asleep, static) but moved with a parent, and colliders with a body
  // of their own, still need their look.
  Transform::TakeMoved(&moved_);
  for (Transform* t : moved_) {
    GameObject* go = t->gameObject();
    if (!go || !go->alive()) continue;
    bool explained = true;
    for (auto& component : go->components()) {
      Component* k = component.get();
      if (auto* rb = ComponentKinds::Cast<Rigidbody2D>(k)) {
        if (*rb->body_ && *rb->writtenStep_ != stepCount_) explained = false;
      } else if (auto* c = ComponentKinds::Cast<Collider2D>(k)) {
        Rigidbody2D* owner = *c->rb_;
        if (!*c->body_) continue;
        if (*c->ownsBody_ || !owner || *owner->writtenStep_ != stepCount_) {
          explained = false;
          continue;
        }
        *c->checkedSelf_ = t->worldStamp();
        *c->checkedBody_ = owner->transform()->worldStamp();
      }
    }
    if (!explained) t->ListMovedAgain();
  }
}

void PhysicsWorld::FixedStep(float dt) {
  SyncFromScene(dt);
  for (Joint2D* j : joints_) j->Refresh();

  auto stepStart = std::chrono::steady_clock::now();
  world_->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
  gStepSeconds +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count();

  {
    // Parents write their transforms before their children, so a child's world placement is not
    // moved again by its parent after it was written. Depths are read every step: code may
    // re-parent objects at any time.
    bool sorted = true;
    for (size_t i = 0; i < bodies_.size(); ++i) {
      Rigidbody2D* rb = bodies_[i];
      int d = 0;
      for (Transform* t = rb->transform()->parent(); t; t = t->parent()) ++d;
      *rb->depth_ = d;
      if (i > 0 && *bodies_[i - 1]->depth_ > d) sorted = false;
    }
    if (!sorted)
      std::stable_sort(bodies_.begin(), bodies_.end(),
                       [](Rigidbody2D* a, Rigidbody2D* b) { return *a->depth_ < *b->depth_; });
    ++stepCount_;
    for (Rigidbody2D* rb : bodies_) rb->WriteTransform(stepCount_);
    for (Rigidbody2D* rb : bodies_) rb->Snapshot();
    KeepUnexplainedMoves();
  }

  DeliverEvents();
}

void PhysicsWorld::SceneUnloaded() {
  events_.clear();
  touching_.clear();
  if (bodies_.empty() && colliders_.empty() && joints_.empty()) RecreateWorld();
}

void PhysicsWorld::DeliverEvents() {
  // Handlers may destroy objects, which queues more (exit) events: walk by index, on copies.
  for (size_t i = 0; i < events_.size(); ++i) {
    ContactEvent e = events_[i];
    std::pair<int64_t, int64_t> key = std::minmax(e.idA, e.idB);
    if (e.begin) {
      // One enter per pair of colliders, however many fixtures of theirs touch.
      if (++touching_[key] != 1) continue;
    } else {
      auto it = touching_.find(key);
      if (it == touching_.end()) continue;
      if (--it->second > 0) continue;
      touching_.erase(it);
    }
    if (!e.a || !e.b) continue;
    if (e.trigger) {
      DispatchTrigger(e, true);
      DispatchTrigger(e, false);
      continue;
    }
    // Both sides are described before either hears: a handler that destroys the other object
    // at once leaves it a collision whose handles read as empty, not a dangling one.
    Collision2D toA = Describe(e, true);
    Collision2D toB = Describe(e, false);
    DispatchCollision(toA, e.begin);
    DispatchCollision(toB, e.begin);
  }
  events_.clear();
}

void PhysicsWorld::CollectReceivers(Collider2D* self) {
  receivers_.clear();
  GameObject* go = self->gameObject();
  for (auto& c : go->components()) receivers_.emplace_back(c.get());
  Rigidbody2D* rb = self->attachedRigidbody();
  if (rb && rb->gameObject() != go)
    for (auto& c : rb->gameObject()->components()) receivers_.emplace_back(c.get());
}

void PhysicsWorld::DispatchTrigger(const ContactEvent& e, bool sideA) {
  Collider2D* self = sideA ? e.a.get() : e.b.get();
  if (!self || !e.a || !e.b) return;
  CollectReceivers(self);
  for (auto& r : receivers_) {
    Component* c = r.get();
    // The other collider may be destroyed by an earlier handler: then nobody else hears.
    Collider2D* other = sideA ? e.b.get() : e.a.get();
    if (!c || !other || !c->isActiveAndEnabled()) continue;
    if (e.begin)
      c->OnTriggerEnter2D(other);
    else
      c->OnTriggerExit2D(other);
  }
}

Collision2D PhysicsWorld::Describe(const ContactEvent& e, bool sideA) {
  Collider2D* self = sideA ? e.a.get() : e.b.get();
  Collider2D* other = sideA ? e.b.get() : e.a.get();
  Collision2D col;
  col.gameObject = other->gameObject();
  col.collider = other;
  col.rigidbody = other->attachedRigidbody();
  col.otherCollider = self;
  col.tag = other->gameObject()->tag();
  Vector2 vSelf = sideA ? e.velocityA : e.velocityB;
  Vector2 vOther = sideA ? e.velocityB : e.velocityA;
  col.relativeVelocity = vOther - vSelf;
  col.contactCount = e.pointCount;
  Vector2 n = sideA ? -e.normal : e.normal;
  for (int i = 0; i < e.pointCount; ++i) col.contacts[i] = {e.points[i], n, e.separations[i]};
  return col;
}

void PhysicsWorld::DispatchCollision(const Collision2D& col, bool begin) {
  Collider2D* self = col.otherCollider.get();
  if (!self) return;
  CollectReceivers(self);
  for (auto& r : receivers_) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (begin)
      c->OnCollisionEnter2D(col);
    else
      c->OnCollisionExit2D(col);
  }
}
