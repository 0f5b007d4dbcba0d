/*
 * Turns a collider component into Box2D fixtures and keeps them in step with its fields and
 * transform. Enabling it picks a body and builds the fixtures there; disabling it undoes both.
 * CreateFixtures records the state the shape was built from, and Sync compares the present state
 * with that record: a changed shape, scale or placement leads to Rebuild, while a changed material
 * or layer is written to the existing fixtures. A null body_ marks a detached collider, for which
 * Sync and Rebuild do nothing.
 */
#include "platform/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

void Collider2D::OnEnable() {
  PhysicsWorld::Get().AddCollider(this);
  *registered_ = true;
  Attach();
}

void Collider2D::OnDisable() {
  Detach();
  *registered_ = false;
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(this);
}

void Collider2D::Attach() {
  if (*body_) return;
  PhysicsWorld& world = PhysicsWorld::Get();
  Rigidbody2D* rb = nullptr;
  // The search starts at the collider's own object and passes over a Rigidbody2D that has no live
  // body, so a body further up may still be chosen.
  for (Transform* t = transform(); t && !rb; t = t->parent())
    if (auto* r = t->gameObject()->GetComponent<Rigidbody2D>(); r && *r->body_) rb = r;
  if (rb) {
    // The body must stand where its transform is before the shape is placed on it.
    rb->FollowTransform();
    *body_ = *rb->body_;
    *rb_ = rb;
    *ownsBody_ = false;
    rb->colliders_->push_back(this);
  } else {
    Transform* t = transform();
    *ownPosition_ = t->position();
    *ownRotation_ = t->rotationZ();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = {ownPosition_->x, ownPosition_->y};
    def.angle = ToRadians(*ownRotation_);
    *body_ = world.world().CreateBody(&def);
    *ownsBody_ = true;
  }
  CreateFixtures();
  // Mass is worked out only after the fixtures exist, since they may contribute to it.
  if (rb) rb->ApplyMass();
  transform()->Watch();
}

// Undoes Attach. Fixtures on a shared body are destroyed one by one, and the collider leaves the
// body's list before ApplyMass, so the new mass no longer counts it. Without a current world the
// Box2D calls are skipped and only the pointers are dropped.
void Collider2D::Detach() {
  b2Body* body = *body_;
  if (!body) return;
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world) {
    DestroyFixtures();
    if (*editListed_) world->Unedited(this);
  }
  *editListed_ = false;
  transform()->Unwatch();
  fixtures_->clear();
  if (*ownsBody_) {
    if (world) world->world().DestroyBody(body);
  } else if (Rigidbody2D* rb = *rb_) {
    std::erase(*rb->colliders_, this);
    rb->ApplyMass();
  }
  *body_ = nullptr;
  *rb_ = nullptr;
  *ownsBody_ = false;
}

void Collider2D::CreateFixtures() {
  ShapeBuilder b;
  b.body = *body_;
  b.owner = this;
  b.toWorld = transform()->localToWorld();
  b.lossyScale = transform()->lossyScale();
  b.def.density = density;
  b.def.friction = friction;
  b.def.restitution = bounciness;
  b.def.isSensor = isTrigger;
  b.out = &*fixtures_;
  BuildShapes(b);
  *shapeEdited_ = false;
  *scale_ = b.lossyScale;
  *material_ = {isTrigger, density, friction, bounciness};
  *layer_ = gameObject()->layer;
  *placement_ = PlacementOnBody();
  *checkedSelf_ = *checkedBody_ = 0;
}

// Maps the child's local space to world and then into the body's space. With neither object
// rotated or scaled, a body at x = 10 and a child at x = 12 give t.x = 2, however far the pair
// travels together.
Affine Collider2D::PlacementOnBody() const {
  Rigidbody2D* rb = *rb_;
  if (!rb || rb->gameObject() == gameObject()) return {};
  return rb->transform()->worldToLocal() * transform()->localToWorld();
}

void Collider2D::SetOffset(Vector2 v) {
  if (v == offset_) return;
  offset_ = v;
  ShapeEdited();
}

void Collider2D::ShapeEdited() {
  *shapeEdited_ = true;
  // A collider without fixtures builds its shape afresh when it gets them.
  if (!*body_ || *editListed_) return;
  // editListed_ keeps the collider from being listed twice, however many edits come before the
  // next rebuild.
  if (PhysicsWorld* w = PhysicsWorld::Current()) {
    w->Edited(this);
    *editListed_ = true;
  }
}

bool Collider2D::PlacementMoved() const {
  Rigidbody2D* rb = *rb_;
  if (!rb || rb->gameObject() == gameObject()) return false;
  // Body and child are written by physics every step, so their relative placement carries
  // rounding noise; only a real move counts.
  Affine now = PlacementOnBody();
  // The comparison is with the placement at the last build, not at the last check, so a slow drift
  // adds up: steps of 0.00004 pass twice and count on the third, at 0.00012.
  const Affine& was = *placement_;
  constexpr float EPS = 1e-4f;
  return std::fabs(now.t.x - was.t.x) > EPS || std::fabs(now.t.y - was.t.y) > EPS ||
         std::fabs(now.m[0][0] - was.m[0][0]) > EPS || std::fabs(now.m[0][1] - was.m[0][1]) > EPS ||
         std::fabs(now.m[1][0] - was.m[1][0]) > EPS || std::fabs(now.m[1][1] - was.m[1][1]) > EPS;
}

void Collider2D::DestroyFixtures() {
  for (b2Fixture* f : *fixtures_) (*body_)->DestroyFixture(f);
  fixtures_->clear();
}

void Collider2D::Rebuild() {
  if (!*body_) return;
  // The body is brought to its transform first, because the fixtures are placed relative to it.
  if (Rigidbody2D* rb = *rb_) rb->FollowTransform();
  DestroyFixtures();
  CreateFixtures();
  if (Rigidbody2D* rb = *rb_) rb->ApplyMass();
}

void Collider2D::ApplyMaterial() {
  for (b2Fixture* f : *fixtures_) {
    f->SetSensor(isTrigger);
    f->SetDensity(density);
    f->SetFriction(friction);
    f->SetRestitution(bounciness);
  }
  // Compared before material_ is overwritten below. Box2D does not update a body's mass when a
  // fixture's density changes, hence the separate ApplyMass.
  bool densityChanged = material_->density != density;
  *material_ = {isTrigger, density, friction, bounciness};
  if (densityChanged)
    if (Rigidbody2D* rb = *rb_) rb->ApplyMass();
}

void Collider2D::Sync() {
  b2Body* body = *body_;
  if (!body) return;
  Transform* t = transform();
  Rigidbody2D* rb = *rb_;
  // Placement, rotation and scale are looked at again only when a world matrix they come from
  // has changed since they were last found as built.
  uint64_t self = t->worldStamp();
  Transform* bodyTransform = rb ? rb->transform() : nullptr;
  // Stays 0 for a collider with its own static body, and reuses the first stamp when the body sits
  // on the same object.
  uint64_t above = !bodyTransform ? 0 : bodyTransform == t ? self : bodyTransform->worldStamp();
  bool unmoved = self == *checkedSelf_ && above == *checkedBody_;
  // A static body of its own is moved whole, so a change of position or rotation alone needs no
  // new fixtures.
  if (*ownsBody_ && !unmoved) {
    Vector3 p = t->position();
    float r = t->rotationZ();
    if (p != *ownPosition_ || r != *ownRotation_) {
      body->SetTransform({p.x, p.y}, ToRadians(r));
      *ownPosition_ = p;
      *ownRotation_ = r;
    }
  }
  // An edited shape is rebuilt even when nothing moved; scale and placement are compared only
  // after a stamp has changed.
  if (*shapeEdited_ || (!unmoved && (t->lossyScale() != *scale_ || PlacementMoved()))) {
    Rebuild();
    // Rebuild has already recorded the current material and layer, so the checks below would find
    // nothing to do.
    return;
  }
  *checkedSelf_ = self;
  *checkedBody_ = above;
  if (!(Material{isTrigger, density, friction, bounciness} == *material_)) ApplyMaterial();
  if (gameObject()->layer != *layer_) {
    *layer_ = gameObject()->layer;
    // Makes Box2D filter the fixture's existing contacts again, which would otherwise keep the
    // result for the old layer.
    for (b2Fixture* f : *fixtures_) f->Refilter();
  }
}

// Although const, this may rebuild the fixtures, so b2Fixture pointers taken earlier may not
// outlive the call.
Bounds Collider2D::bounds() const {
  // Fields set by code since the last step count already.
  const_cast<Collider2D*>(this)->Sync();
  Bounds out;
  b2Body* body = *body_;
  if (!body) return out;
  for (b2Fixture* f : *fixtures_) {
    const b2Shape* s = f->GetShape();
    // A chain shape has one child per segment, so the boxes of all children are merged.
    for (int i = 0; i < s->GetChildCount(); ++i) {
      b2AABB box;
      s->ComputeAABB(&box, body->GetTransform(), i);
      out.Encapsulate(FromB2(box.lowerBound));
      out.Encapsulate(FromB2(box.upperBound));
    }
  }
  return out;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  const_cast<Collider2D*>(this)->Sync();
  for (b2Fixture* f : *fixtures_)
    if (f->TestPoint(ToB2(worldPoint))) return true;
  return false;
}
