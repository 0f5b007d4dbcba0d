#include "platform/core/transform.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/core/game_object.h"

Affine Affine::operator*(const Affine& b) const {
  Affine r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
  r.t = Apply(b.t);
  return r;
}

Affine Affine::Inverse() const {
  const auto& a = m;
  float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
              a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
              a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  Affine r;
  if (std::fabs(det) < 1e-12f) {
    // A zero scale collapses the space; give back a translation-only inverse.
    r.t = -t;
    return r;
  }
  float inv = 1.0f / det;
  r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
  r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
  r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
  r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
  r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
  r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
  r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
  r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
  r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
  r.t = -r.ApplyVector(t);
  return r;
}

Affine Affine::TRS(Vector3 p, Vector3 e, Vector3 s) {
  // Rotation order z, then x, then y (R = Ry * Rx * Rz), as effects expect.
  float cz = std::cos(e.z * Deg2Rad), sz = std::sin(e.z * Deg2Rad);
  Affine r;
  r.m[0][0] = cz, r.m[0][1] = -sz, r.m[1][0] = sz, r.m[1][1] = cz;
  if (e.x != 0 || e.y != 0) {
    float cx = std::cos(e.x * Deg2Rad), sx = std::sin(e.x * Deg2Rad);
    float cy = std::cos(e.y * Deg2Rad), sy = std::sin(e.y * Deg2Rad);
    Affine rx, ry;
    rx.m[1][1] = cx, rx.m[1][2] = -sx, rx.m[2][1] = sx, rx.m[2][2] = cx;
    ry.m[0][0] = cy, ry.m[0][2] = sy, ry.m[2][0] = -sy, ry.m[2][2] = cy;
    r = ry * rx * r;
  }
  for (int i = 0; i < 3; ++i) {
    r.m[i][0] *= s.x;
    r.m[i][1] *= s.y;
    r.m[i][2] *= s.z;
  }
  r.t = p;
  return r;
}

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent_;
  return p ? p->transform() : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent()) t = t->parent();
  return const_cast<Transform*>(t);
}

namespace {
uint64_t gStamp = 0;
// Watched transforms that moved since the watcher last took them. Never destroyed: transforms
// held by other statics may go after it while the program exits.
std::vector<Transform*>& gMoved = *new std::vector<Transform*>;

// Bit for bit: writing the value a field already holds (as layout does every frame) keeps the
// matrices, and a -0 in place of 0 rebuilds them as a fresh build would.
bool SameBits(const Vector3& a, const Vector3& b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}
}  // namespace

Transform::Transform(const Transform& other)
    : Cloneable<Transform>(other),
      localPosition_(other.localPosition_),
      localEulerAngles_(other.localEulerAngles_),
      localScale_(other.localScale_) {}

Transform::~Transform() {
  Unlist();
}

void Transform::Unlist() {
  if (!cache_.listed) return;
  std::erase(gMoved, this);
  cache_.listed = false;
}

void Transform::SetLocalPosition(Vector3 p) {
  if (SameBits(p, localPosition_)) return;
  localPosition_ = p;
  WorldMoved();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  if (SameBits(degrees, localEulerAngles_)) return;
  localEulerAngles_ = degrees;
  cache_.linearDirty = true;
  WorldMoved();
}

void Transform::SetLocalScale(Vector3 s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  cache_.linearDirty = true;
  WorldMoved();
}

void Transform::WorldMoved() {
  // Everything under a dirty transform is dirty already, and listed where watched.
  if (cache_.worldDirty) return;
  cache_.worldDirty = true;
  if (cache_.watchers > 0) List();
  for (auto& child : gameObject()->children_) child->transform()->WorldMoved();
}

void Transform::List() {
  if (cache_.listed) return;
  cache_.listed = true;
  gMoved.push_back(this);
}

void Transform::Watch() {
  ++cache_.watchers;
  // The watcher copies the placement now; a dirty transform must be looked at again later, as
  // a move further up would stop here without listing it.
  if (cache_.worldDirty) List();
}

void Transform::Unwatch() {
  if (cache_.watchers > 0) --cache_.watchers;
}

void Transform::TakeMoved(std::vector<Transform*>* out) {
  out->swap(gMoved);
  gMoved.clear();
  for (Transform* t : *out) {
    t->cache_.listed = false;
    t->World();
  }
}

const Affine& Transform::World() const {
  Cache& c = cache_;
  if (!c.worldDirty) return c.world;
  if (c.linearDirty) {
    c.local = Affine::TRS(localPosition_, localEulerAngles_, localScale_);
    c.linearDirty = false;
  } else {
    c.local.t = localPosition_;
  }
  const GameObject* up = gameObject()->parent_;
  if (up)
    c.world = up->transform()->World() * c.local;
  else
    c.world = c.local;
  c.worldDirty = false;
  c.worldStamp = ++gStamp;
  return c.world;
}

const Affine& Transform::WorldInverse() const {
  Cache& c = cache_;
  const Affine& world = World();
  if (c.inverseStamp != c.worldStamp) {
    c.inverse = world.Inverse();
    c.inverseStamp = c.worldStamp;
  }
  return c.inverse;
}

void Transform::SetPosition(Vector3 world) {
  Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

float Transform::rotationZ() const {
  float z = localEulerAngles_.z;
  for (Transform* p = parent(); p; p = p->parent()) z += p->localEulerAngles_.z;
  return z;
}

void Transform::SetRotationZ(float worldDegrees) {
  Transform* p = parent();
  SetLocalRotationZ(worldDegrees - (p ? p->rotationZ() : 0.0f));
}

Vector3 Transform::eulerAngles() const {
  Vector3 e = localEulerAngles_;
  for (Transform* p = parent(); p; p = p->parent()) e += p->localEulerAngles_;
  return e;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Vector3 Transform::TransformDirection(Vector3 local) const {
  // Direction: rotation only, no scale.
  float z = rotationZ() * Deg2Rad;
  float c = std::cos(z), s = std::sin(z);
  return {c * local.x - s * local.y, s * local.x + c * local.y, local.z};
}

int Transform::childCount() const {
  return static_cast<int>(gameObject()->children_.size());
}

Transform* Transform::GetChild(int index) const {
  auto& ch = gameObject()->children_;
  if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
  return ch[index]->transform();
}

Transform* Transform::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto& ch : gameObject()->children_) {
    if (ch->name != head || !ch->alive()) continue;
    if (slash == std::string::npos) return ch->transform();
    if (Transform* t = ch->transform()->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}
