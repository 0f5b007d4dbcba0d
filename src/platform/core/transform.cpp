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
// The open check-once scopes, and the number of the outermost one (0 while none is open).
int gScopeDepth = 0;
uint64_t gScope = 0;
uint64_t gScopeCount = 0;
}  // namespace

Transform::CheckOnceScope::CheckOnceScope() {
  if (gScopeDepth++ == 0) gScope = ++gScopeCount;
}

Transform::CheckOnceScope::~CheckOnceScope() {
  if (--gScopeDepth == 0) gScope = 0;
}

void Transform::Moved() {
  // A transform is only ever found checked in a scope together with all its parents, so where
  // this one is not, nothing under it is either.
  if (gScope == 0 || cache_.checkedInScope != gScope) return;
  cache_.checkedInScope = 0;
  for (auto& child : gameObject()->children_) child->transform()->Moved();
}

namespace {
// Bit for bit, so that a matrix is reused only where building it again gives the same bits.
bool SameBits(const Vector3& a, const Vector3& b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}
}  // namespace

inline const Affine& Transform::LocalMatrix() const {
  Cache& c = cache_;
  if (c.localStamp == 0 || !SameBits(c.position, localPosition) ||
      !SameBits(c.euler, localEulerAngles) || !SameBits(c.scale, localScale)) {
    c.position = localPosition;
    c.euler = localEulerAngles;
    c.scale = localScale;
    c.local = Affine::TRS(localPosition, localEulerAngles, localScale);
    c.localStamp = ++gStamp;
  }
  return c.local;
}

const Affine& Transform::World() const {
  Cache& c = cache_;
  if (gScope != 0 && c.checkedInScope == gScope) return c.world;
  const Affine& local = LocalMatrix();
  const GameObject* up = gameObject()->parent_;
  const Transform* p = up ? up->transform() : nullptr;
  if (!p) {
    if (c.worldParent || c.worldFromLocal != c.localStamp) {
      c.world = local;
      c.worldParent = nullptr;
      c.worldFromLocal = c.localStamp;
      c.worldStamp = ++gStamp;
    }
  } else {
    const Affine& above = p->World();
    uint64_t aboveStamp = p->cache_.worldStamp;
    if (c.worldParent != p || c.worldFromParent != aboveStamp || c.worldFromLocal != c.localStamp) {
      c.world = above * local;
      c.worldParent = p;
      c.worldFromParent = aboveStamp;
      c.worldFromLocal = c.localStamp;
      c.worldStamp = ++gStamp;
    }
  }
  c.checkedInScope = gScope;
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
  localPosition = p ? p->InverseTransformPoint(world) : world;
  Moved();
}

float Transform::rotationZ() const {
  float z = localEulerAngles.z;
  for (Transform* p = parent(); p; p = p->parent()) z += p->localEulerAngles.z;
  return z;
}

void Transform::SetRotationZ(float worldDegrees) {
  Transform* p = parent();
  localEulerAngles.z = worldDegrees - (p ? p->rotationZ() : 0.0f);
  Moved();
}

Vector3 Transform::eulerAngles() const {
  Vector3 e = localEulerAngles;
  for (Transform* p = parent(); p; p = p->parent()) e += p->localEulerAngles;
  return e;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale;
  for (Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->localScale);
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
