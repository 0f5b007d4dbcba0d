/*
 * Ties a component to a Box2D body that exists from OnEnable to OnDisable. The settings in s_
 * outlive the body: setters write them and also the live body if there is one, and CreateBody
 * builds the next body from them. Around each step, PreStep carries transform changes and pending
 * moves into the body, and WriteTransform carries the result back. The synced placement and its
 * stamp tell moves made by code from a transform that has not changed. Mass data is reapplied
 * after changes that make Box2D recompute it from the fixtures.
 */
#include "platform/physics/rigidbody2d.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"

namespace {
b2BodyType ToBodyType(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}
}  // namespace

// --- Life of the body ---

void Rigidbody2D::OnEnable() {
  CreateBody();
}

void Rigidbody2D::OnDisable() {
  DestroyBody();
}

void Rigidbody2D::CreateBody() {
  // A second call while a body exists does nothing, so one component never owns two bodies.
  if (*body_) return;
  PhysicsWorld& world = PhysicsWorld::Get();
  Transform* t = transform();
  Vector3 p = t->position();
  b2BodyDef def;
  def.type = ToBodyType(s_.bodyType);
  def.position = {p.x, p.y};
  def.angle = ToRadians(t->rotationZ());
  // DestroyBody saves the last velocities in these settings, so a body that is disabled and
  // enabled again resumes its motion.
  def.linearVelocity = ToB2(s_.velocity);
  def.angularVelocity = ToRadians(s_.angularVelocity);
  def.linearDamping = s_.drag;
  def.angularDamping = s_.angularDrag;
  def.gravityScale = s_.gravityScale;
  def.fixedRotation = s_.freezeRotation;
  def.bullet = s_.collisionDetection == CollisionDetectionMode2D::Continuous;
  def.enabled = s_.simulated;
  // BodyOwner casts this pointer back, so it must stay the address of the component for as long as
  // the body lives.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  *body_ = world.world().CreateBody(&def);
  *wasAwake_ = true;
  *followedStamp_ = 0;
  world.AddBody(this);
  t->Watch();
  // Records the present placement as synced, so that the first FollowTransform does not take it
  // for a move by code.
  Snapshot();
  // Colliders already here (on this object or on children without a nearer body) join it.
  for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>(true)) {
    if (!*c->registered_ || c->attachedRigidbody() == this) continue;
    Rigidbody2D* nearest = nullptr;
    // Walks from the collider upwards and stops at the first object with a live body. A collider
    // below a child body therefore stays with that child.
    for (Transform* x = c->transform(); x && !nearest; x = x->parent())
      if (auto* rb = x->gameObject()->GetComponent<Rigidbody2D>(); rb && *rb->body_) nearest = rb;
    if (nearest != this) continue;
    c->Detach();
    c->Attach();
  }
  // Has to follow the loop, as the mass is summed from fixtures that are attached by then.
  ApplyMass();
}

void Rigidbody2D::DestroyBody() {
  b2Body* body = *body_;
  if (!body) return;
  // This may be null during teardown. The handle is then only dropped, and the orphans are not
  // attached again.
  PhysicsWorld* world = PhysicsWorld::Current();
  s_.velocity = FromB2(body->GetLinearVelocity());
  s_.angularVelocity = ToDegrees(body->GetAngularVelocity());
  // A copy, so the loops do not depend on what Detach does to colliders_, and the list is still
  // there for reattaching after the body is gone.
  std::vector<Collider2D*> orphans = *colliders_;
  for (Collider2D* c : orphans) c->Detach();
  colliders_->clear();
  transform()->Unwatch();
  // Box2D takes the body's joints along (their components hear of it and wait for a new body).
  if (world) {
    world->world().DestroyBody(body);
    world->RemoveBody(this);
  }
  *body_ = nullptr;
  // Colliders left behind join the next body up the hierarchy, or become static.
  if (world)
    for (Collider2D* c : orphans)
      if (*c->registered_) c->Attach();
}

void Rigidbody2D::ApplyMass() {
  b2Body* b = *body_;
  // Box2D gives mass to dynamic bodies only; for the others the settings simply wait.
  if (!b || b->GetType() != b2_dynamicBody) return;
  // Starts again from the fixture densities. Without this, the scaling below would work on the
  // result of an earlier call.
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  float shapeMass = md.mass;
  // Box2D reports inertia about the body origin, so the parallel axis term comes off: 20 for 2 kg
  // centred 3 units away leaves 20 - 2 * 9 = 2.
  float inertiaAtCenter = md.I - md.mass * b2Dot(md.center, md.center);
  b2Vec2 center = s_.centerOfMassSet ? ToB2(s_.centerOfMass) : md.center;
  float m = md.mass;
  if (!s_.useAutoMass) {
    // The floor keeps the mass positive, because Box2D replaces a mass of zero or less with 1 kg.
    m = std::max(s_.mass, 1e-4f);
    // The shapes still decide how the mass is spread, so the inertia scales with it.
    inertiaAtCenter = shapeMass > 0 && inertiaAtCenter > 0 ? inertiaAtCenter * m / shapeMass : 0;
  }
  md.mass = m;
  md.center = center;
  // Moves the inertia back to the origin, as SetMassData expects. If the example above is set to 4
  // kg, 2 becomes 4, and 4 + 4 * 9 = 40 is passed. Zero means that torque cannot turn the body.
  md.I = inertiaAtCenter > 0 ? inertiaAtCenter + m * b2Dot(center, center) : 0;
  b->SetMassData(&md);
}

// --- Keeping body and transform in step ---

void Rigidbody2D::Snapshot() {
  Transform* t = transform();
  *syncedPosition_ = t->position();
  *syncedRotation_ = t->rotationZ();
  *followedStamp_ = t->worldStamp();
}

void Rigidbody2D::FollowTransform() {
  b2Body* b = *body_;
  if (!b) return;
  Transform* t = transform();
  uint64_t stamp = t->worldStamp();
  // The stamp is the cheap test; position and rotation are read only when it has changed.
  if (stamp == *followedStamp_) return;
  *followedStamp_ = stamp;
  Vector3 p = t->position();
  float r = t->rotationZ();
  // A transform that was touched but ended at the same placement neither teleports nor wakes the
  // body.
  if (p == *syncedPosition_ && r == *syncedRotation_) return;
  b->SetTransform({p.x, p.y}, ToRadians(r));
  // SetTransform does not wake a body, so a sleeping one would otherwise hang still at its new
  // place.
  b->SetAwake(true);
  *syncedPosition_ = p;
  *syncedRotation_ = r;
}

void Rigidbody2D::PreStep(float dt) {
  // Comes first so that the move velocity below is measured from the teleported position.
  FollowTransform();
  b2Body* b = *body_;
  // A step without length would divide by zero; the targets stay pending for a later step.
  if (!b || (!*hasMoveTarget_ && !*hasRotationTarget_) || dt <= 0) return;
  *velocityBeforeMove_ = FromB2(b->GetLinearVelocity());
  *angularVelocityBeforeMove_ = b->GetAngularVelocity();
  // The velocity that covers the gap in exactly one step: 0.5 units with dt 0.02 gives 25 units
  // per second.
  if (*hasMoveTarget_) b->SetLinearVelocity(ToB2((*moveTarget_ - FromB2(b->GetPosition())) / dt));
  if (*hasRotationTarget_)
    b->SetAngularVelocity((ToRadians(*rotationTarget_) - b->GetAngle()) / dt);
  b->SetAwake(true);
  *moving_ = true;
}

void Rigidbody2D::WriteTransform(uint64_t step) {
  b2Body* b = *body_;
  if (!b) return;
  if (*moving_) {
    // Land exactly on the target and leave the body's own velocity as it was.
    b2Vec2 p = *hasMoveTarget_ ? ToB2(*moveTarget_) : b->GetPosition();
    // A part without a target keeps what the step gave it, so MovePosition alone does not undo
    // rotation.
    float a = *hasRotationTarget_ ? ToRadians(*rotationTarget_) : b->GetAngle();
    b->SetTransform(p, a);
    b->SetLinearVelocity(ToB2(*velocityBeforeMove_));
    // This value is in radians per second, straight from Box2D in PreStep, so it is not converted
    // like s_.angularVelocity.
    b->SetAngularVelocity(*angularVelocityBeforeMove_);
    *moving_ = *hasMoveTarget_ = *hasRotationTarget_ = false;
    *wasAwake_ = true;
  }
  if (b->GetType() == b2_staticBody) return;
  bool awake = b->IsAwake();
  // A body that fell asleep in this step still moved a little in it.
  if (!awake && !*wasAwake_) return;
  *wasAwake_ = awake;
  *writtenStep_ = step;
  Transform* t = transform();
  b2Vec2 p = b->GetPosition();
  // The body knows only x and y, so z comes from the last synced position.
  t->SetPosition({p.x, p.y, syncedPosition_->z});
  t->SetRotationZ(ToDegrees(b->GetAngle()));
}

// --- Settings ---

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  s_.bodyType = type;
  if (b2Body* b = *body_) {
    b->SetType(ToBodyType(type));
    // SetType makes Box2D recompute the mass from the fixtures, which would lose an explicit mass
    // or centre.
    ApplyMass();
  }
}

float Rigidbody2D::mass() const {
  // Static and kinematic bodies have no mass in Box2D, so for them the setting is returned
  // instead.
  if (b2Body* b = *body_; b && b->GetType() == b2_dynamicBody) return b->GetMass();
  return s_.mass;
}

void Rigidbody2D::SetMass(float kg) {
  s_.mass = kg;
  ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool on) {
  s_.useAutoMass = on;
  ApplyMass();
}

float Rigidbody2D::inertia() const {
  b2Body* b = *body_;
  if (!b) return 0;
  b2Vec2 c = b->GetLocalCenter();
  // GetInertia is about the body origin; subtracting the same term as in ApplyMass gives the value
  // about the centre of mass.
  return b->GetInertia() - b->GetMass() * b2Dot(c, c);
}

Vector2 Rigidbody2D::centerOfMass() const {
  if (b2Body* b = *body_) return FromB2(b->GetLocalCenter());
  return s_.centerOfMass;
}

void Rigidbody2D::SetCenterOfMass(Vector2 local) {
  s_.centerOfMass = local;
  // From here on ApplyMass uses this centre and no longer the one computed from the colliders.
  s_.centerOfMassSet = true;
  ApplyMass();
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  if (b2Body* b = *body_) return FromB2(b->GetWorldCenter());
  return transform()->TransformPoint(s_.centerOfMass);
}

void Rigidbody2D::SetGravityScale(float scale) {
  s_.gravityScale = scale;
  if (b2Body* b = *body_) b->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
  s_.drag = drag;
  if (b2Body* b = *body_) b->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  s_.angularDrag = drag;
  if (b2Body* b = *body_) b->SetAngularDamping(drag);
}

Vector2 Rigidbody2D::velocity() const {
  // The live body is the truth, since s_.velocity is not updated while the world steps.
  if (b2Body* b = *body_) return FromB2(b->GetLinearVelocity());
  return s_.velocity;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  s_.velocity = v;
  if (b2Body* b = *body_) b->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  if (b2Body* b = *body_) return ToDegrees(b->GetAngularVelocity());
  return s_.angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  s_.angularVelocity = degreesPerSecond;
  if (b2Body* b = *body_) b->SetAngularVelocity(ToRadians(degreesPerSecond));
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
  if (b2Body* b = *body_) return FromB2(b->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
  return s_.velocity;
}

Vector2 Rigidbody2D::position() const {
  if (b2Body* b = *body_) return FromB2(b->GetPosition());
  return transform()->position();
}

void Rigidbody2D::SetPosition(Vector2 world) {
  Transform* t = transform();
  Vector3 p = t->position();
  t->SetPosition({world.x, world.y, p.z});
  // Moves the body at once. Otherwise position(), which reads the body, would return the old place
  // until the next step.
  FollowTransform();
}

float Rigidbody2D::rotation() const {
  if (b2Body* b = *body_) return ToDegrees(b->GetAngle());
  return transform()->rotationZ();
}

void Rigidbody2D::SetRotation(float degrees) {
  transform()->SetRotationZ(degrees);
  FollowTransform();
}

// Only records the target, so the last call before a step wins; PreStep turns it into a velocity
// and WriteTransform clears it.
void Rigidbody2D::MovePosition(Vector2 world) {
  *moveTarget_ = world;
  *hasMoveTarget_ = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
  *rotationTarget_ = degrees;
  *hasRotationTarget_ = true;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  b2Body* b = *body_;
  // Without a body the force is dropped, not stored for later.
  if (!b) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    b->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  b2Body* b = *body_;
  if (!b) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
  else
    b->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddRelativeForce(Vector2 localForce, ForceMode2D mode) {
  b2Body* b = *body_;
  if (!b) return;
  // Turns the vector by the body's angle: at 90 degrees, local (1, 0) pushes along world (0, 1).
  AddForce(FromB2(b->GetWorldVector(ToB2(localForce))), mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  b2Body* b = *body_;
  if (!b) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyAngularImpulse(torque, true);
  else
    b->ApplyTorque(torque, true);
}

void Rigidbody2D::SetSimulated(bool on) {
  s_.simulated = on;
  if (b2Body* b = *body_) b->SetEnabled(on);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
  s_.freezeRotation = on;
  if (b2Body* b = *body_) {
    b->SetFixedRotation(on);
    // SetFixedRotation resets the mass data too, so the configured mass has to be put back.
    ApplyMass();
  }
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  s_.collisionDetection = mode;
  if (b2Body* b = *body_) b->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

bool Rigidbody2D::IsSleeping() const {
  b2Body* b = *body_;
  // Without a body this is false, so IsAwake() reports true.
  return b && !b->IsAwake();
}

void Rigidbody2D::Sleep() {
  // Putting a body to sleep also zeroes its velocities and pending forces in Box2D, so WakeUp does
  // not resume the old motion.
  if (b2Body* b = *body_) b->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  if (b2Body* b = *body_) b->SetAwake(true);
}
