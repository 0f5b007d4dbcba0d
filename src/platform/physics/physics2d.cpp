/*
 * Answers ray and overlap queries against the current Box2D world, and holds the gravity and layer
 * matrix that the world reads. A query first syncs moved objects into Box2D, lets it gather
 * candidate fixtures through a callback, filters them by trigger flag and layer mask, and turns
 * them into their colliders. Without a current world, queries come back empty. Gravity and the
 * matrix live outside the world and outlast it: setters store the value first, then update the
 * live world if there is one.
 */
#include "platform/physics/physics2d.h"

#include <algorithm>
#include <array>

#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_world.h"

namespace {
Vector2 gGravity{0, -9.81f};

// Bit b of row a is set while layers a and b may collide. The matrix starts with every pair
// colliding, and writers keep it symmetric, since a lookup reads one row only.
std::array<unsigned, LayerMask::LAYER_COUNT>& Matrix() {
  static std::array<unsigned, LayerMask::LAYER_COUNT> rows = [] {
    std::array<unsigned, LayerMask::LAYER_COUNT> r;
    r.fill(~0u);
    return r;
  }();
  return rows;
}

bool Wanted(const b2Fixture* f, int layerMask) {
  Collider2D* c = FixtureOwner(f);
  if (!c) return false;
  // The field, not the fixture: a trigger switched by code since the last step counts already.
  if (c->isTrigger && !Physics2D::queriesHitTriggers) return false;
  return LayerMask{layerMask}.Contains(c->gameObject()->layer);
}

class RayCollector final : public b2RayCastCallback {
 public:
  RayCollector(int mask, bool all) : mask_(mask), all_(all) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    // In Box2D's ray callback, -1 skips this fixture and leaves the ray's length as it was.
    if (!Wanted(f, mask_)) return -1;
    Collider2D* c = FixtureOwner(f);
    auto it = std::find_if(hits.begin(), hits.end(), [&](auto& h) { return h.collider == c; });
    if (!all_) {
      // Keep the nearest and look only closer from now on.
      hits.assign(1, {c, FromB2(point), FromB2(normal), fraction});
      // Box2D clips the ray to the returned fraction, so a later report can only be nearer and may
      // replace this hit.
      return fraction;
    }
    // Fixtures of one collider share a hit and the nearest wins; returning 1 below keeps the ray
    // at full length.
    if (it == hits.end())
      hits.push_back({c, FromB2(point), FromB2(normal), fraction});
    else if (fraction < it->fraction)
      *it = {c, FromB2(point), FromB2(normal), fraction};
    return 1;
  }
  struct Hit {
    Collider2D* collider;
    Vector2 point, normal;
    float fraction;
  };
  std::vector<Hit> hits;

 private:
  int mask_;
  bool all_;
};

std::vector<RaycastHit2D> Cast(Vector2 origin, Vector2 direction, float distance, int mask,
                               bool all) {
  PhysicsWorld* w = PhysicsWorld::Current();
  Vector2 dir = direction.normalized();
  // The negated comparison also turns away a NaN distance.
  if (!w || dir.sqrMagnitude() == 0 || !(distance > 0)) return {};
  w->SyncMoved();
  // The cap keeps the end point finite when the distance is infinite.
  float length = std::min(distance, Physics2D::UNLIMITED_DISTANCE);
  Vector2 end = origin + dir * length;
  RayCollector rc(mask, all);
  w->world().RayCast(&rc, ToB2(origin), ToB2(end));
  // Box2D reports fixtures in no particular order.
  std::sort(rc.hits.begin(), rc.hits.end(),
            [](auto& a, auto& b) { return a.fraction < b.fraction; });
  std::vector<RaycastHit2D> out;
  for (auto& h : rc.hits) {
    RaycastHit2D r;
    r.collider = h.collider;
    r.rigidbody = h.collider->attachedRigidbody();
    r.transform = h.collider->transform();
    r.point = h.point;
    r.normal = h.normal;
    // Box2D's fraction is of the capped length, the reported one of the distance asked for: with
    // distance 200000 the ray is 100000 long, so a hit halfway gives 50000 and 0.25.
    r.distance = h.fraction * length;
    r.fraction = r.distance / distance;
    out.push_back(r);
  }
  return out;
}

/// Fixtures whose boxes meet the query box, each once.
class BoxQuery final : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* f) override {
    // A chain fixture has one box per edge, so a query can report it repeatedly.
    if (std::find(found.begin(), found.end(), f) == found.end()) found.push_back(f);
    return true;
  }
  std::vector<b2Fixture*> found;
};

bool ShapeOverlapsCircle(b2Fixture* f, const b2CircleShape& circle, const b2AABB& box) {
  const b2Shape* s = f->GetShape();
  const b2Transform& xf = f->GetBody()->GetTransform();
  // The circle is already in world coordinates, so its own transform is the identity.
  b2Transform identity;
  identity.SetIdentity();
  for (int i = 0; i < s->GetChildCount(); ++i) {
    b2AABB childBox;
    s->ComputeAABB(&childBox, xf, i);
    if (!b2TestOverlap(childBox, box)) continue;
    if (b2TestOverlap(&circle, 0, s, i, identity, xf)) return true;
  }
  return false;
}
}  // namespace

Vector2 Physics2D::gravity() {
  return gGravity;
}

double Physics2D::StepSeconds() {
  return PhysicsWorld::stepSeconds();
}

void Physics2D::SetGravity(Vector2 g) {
  gGravity = g;
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->world().SetGravity(ToB2(g));
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  auto hits = Cast(origin, direction, distance, layerMask, false);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int layerMask) {
  return Cast(origin, direction, distance, layerMask, true);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
  std::vector<Collider2D*> out;
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w || radius < 0) return out;
  w->SyncMoved();
  b2CircleShape circle;
  circle.m_p = ToB2(point);
  circle.m_radius = std::max(radius, 1e-4f);
  b2AABB box;
  box.lowerBound = {point.x - radius, point.y - radius};
  box.upperBound = {point.x + radius, point.y + radius};
  BoxQuery q;
  w->world().QueryAABB(&q, box);
  for (b2Fixture* f : q.found) {
    if (!Wanted(f, layerMask)) continue;
    Collider2D* c = FixtureOwner(f);
    if (std::find(out.begin(), out.end(), c) != out.end()) continue;
    if (ShapeOverlapsCircle(f, circle, box)) out.push_back(c);
  }
  return out;
}

// The pick follows Box2D's query order, not the distance from the point.
Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
  auto all = OverlapCircleAll(point, radius, layerMask);
  return all.empty() ? nullptr : all.front();
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) return nullptr;
  w->SyncMoved();
  b2AABB box;
  box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
  box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
  BoxQuery q;
  w->world().QueryAABB(&q, box);
  // The box only narrows the candidates; TestPoint decides. Chain shapes contain no point, so
  // lines are not found here.
  for (b2Fixture* f : q.found)
    if (Wanted(f, layerMask) && f->TestPoint(ToB2(point))) return FixtureOwner(f);
  return nullptr;
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= LayerMask::LAYER_COUNT || b >= LayerMask::LAYER_COUNT) return;
  auto& m = Matrix();
  if (ignore) {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  } else {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  }
  // Box2D keeps its decision for existing contacts until they are refiltered.
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  return !LayersCollide(a, b);
}

void Physics2D::ResetLayerCollisions() {
  Matrix().fill(~0u);
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->RefilterAll();
}

bool Physics2D::LayersCollide(int a, int b) {
  // An index outside the matrix collides with everything, whereas LayerMask::Contains keeps it out
  // of queries.
  if (a < 0 || b < 0 || a >= LayerMask::LAYER_COUNT || b >= LayerMask::LAYER_COUNT) return true;
  return (Matrix()[a] >> b) & 1u;
}
