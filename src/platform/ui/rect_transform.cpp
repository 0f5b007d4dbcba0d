/*
 * Turns anchors, pivot, sizeDelta and anchoredPosition into rectangles and Transform positions,
 * and maps screen points back into them. Sizes are worked out on request by climbing the parents,
 * but positions are stored and current only after a sync. The methods ending in In take the
 * parent's rectangle from the caller, which spares a walk down the tree that climb.
 * GetWorldCorners and worldRect sync the chain first; PlacedCorners and placedWorldRect use the
 * positions as they stand.
 */
#include "platform/ui/rect_transform.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace {
const RectTransform* ParentRect(const RectTransform* t) {
  return t->parentRect();
}
}  // namespace

// Remembers the result of the cast until the parent changes. The life token is checked too,
// because a new parent may be allocated at the address of a destroyed one.
RectTransform* RectTransform::parentRect() const {
  Transform* p = parent();
  if (p != parentKey_ || parentLife_.expired()) {
    parentKey_ = p;
    parentLife_ = p ? p->lifeToken() : std::weak_ptr<char>();
    parentRect_ = dynamic_cast<RectTransform*>(p);
  }
  return parentRect_;
}

Rect RectTransform::rect() const {
  const RectTransform* p = ParentRect(this);
  return RectIn(p ? p->rect() : Rect{});
}

// The result is in this object's own space, with the pivot at the origin. In a parent 400 wide,
// anchors 0.25 to 0.75 and sizeDelta 20 give width 220, and a pivot of 0.5 puts x at -110.
Rect RectTransform::RectIn(const Rect& pr) const {
  Vector2 parentSize{pr.width, pr.height};
  float w = parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  float h = parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

Vector2 RectTransform::anchorReference() const {
  const RectTransform* p = ParentRect(this);
  if (!p) return {};
  return AnchorReferenceIn(p->rect());
}

// The point between the anchors that anchoredPosition is measured from, in the parent's
// pivot-centred space.
Vector2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
  Vector2 aMin{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
  Vector2 aMax{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
  return {Mathf::LerpUnclamped(aMin.x, aMax.x, pivot.x),
          Mathf::LerpUnclamped(aMin.y, aMax.y, pivot.y)};
}

void RectTransform::SyncPosition() {
  // A root canvas owns its own placement (Canvas::Refresh).
  const RectTransform* p = ParentRect(this);
  if (!p) return;
  SyncPositionIn(p->rect());
}

void RectTransform::SyncPositionIn(const Rect& parentRect) {
  if (!ParentRect(this)) return;
  Vector2 ref = AnchorReferenceIn(parentRect);
  Vector2 local{localPosition().x, localPosition().y};
  // If only the Transform moved since the last sync, anchoredPosition follows it: with the
  // reference at 50, a move from 60 to 75 turns 10 into 25. If anchoredPosition changed as well,
  // it wins and the move is overwritten.
  if (anchoredPosition == lastAnchored_ && !(local == lastLocal_)) {
    anchoredPosition = local - ref;  // moved by a tween or by game code through the Transform
  }
  SetLocalPosition({ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, localPosition().z});
  // Recorded after the write, or the next sync would take this method's own move for an outside
  // one.
  lastAnchored_ = anchoredPosition;
  lastLocal_ = {localPosition().x, localPosition().y};
}

// Stops at the first parent that is no RectTransform. Although const, it can write positions and
// anchoredPosition all along the chain, and so can the queries that call it.
void RectTransform::SyncChain() const {
  std::vector<RectTransform*> chain;
  for (RectTransform* rt = const_cast<RectTransform*>(this); rt; rt = rt->parentRect())
    chain.push_back(rt);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncPosition();
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  SyncChain();
  PlacedCorners(out);
}

// Corner order is bottom left, top left, top right, bottom right.
void RectTransform::PlacedCorners(Vector3 out[4]) const {
  Rect r = rect();
  Affine m = localToWorld();
  out[0] = m.Apply({r.x, r.y, 0});
  out[1] = m.Apply({r.x, r.y + r.height, 0});
  out[2] = m.Apply({r.x + r.width, r.y + r.height, 0});
  out[3] = m.Apply({r.x + r.width, r.y, 0});
}

Rect RectTransform::worldRect() const {
  SyncChain();
  return placedWorldRect();
}

// For a rotated object this is the enclosing box: a 100 by 100 square turned by 45 degrees gives
// about 141 by 141.
Rect RectTransform::placedWorldRect() const {
  Vector3 c[4];
  PlacedCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Solves the size formula of RectIn for sizeDelta: size 300 in a parent 400 wide with anchors 0
// and 1 gives -100. The pivot stays in place.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vector2 parentSize;
  if (const RectTransform* p = ParentRect(this)) {
    Rect pr = p->rect();
    parentSize = {pr.width, pr.height};
  }
  if (axis == Axis::Horizontal)
    sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

// Distance of the lower left corner from the lower left anchor; offsetMax is the same for the
// upper right.
Vector2 RectTransform::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}
Vector2 RectTransform::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
          anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}
// Moves one corner and leaves offsetMax alone. With sizeDelta 100, pivot 0.5 and position 0,
// setting -50 to -30 gives sizeDelta 80 and position 10, so the other side stays at 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 d = v - offsetMin();
  sizeDelta -= d;
  anchoredPosition += Vector2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 d = v - offsetMax();
  sizeDelta += d;
  anchoredPosition += Vector2{d.x * pivot.x, d.y * pivot.y};
}
void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

namespace RectTransformUtility {

// Flips y and divides by the root canvas's scale: on a screen 1080 high at scale 2, (200, 80)
// becomes (100, 500).
Vector2 ScreenToCanvas(const RectTransform* rt, Vector2 screenPoint) {
  Canvas* c = rt ? rt->GetComponentInParent<Canvas>() : nullptr;
  if (c) c = c->rootCanvas();
  float s = c ? c->scaleFactor() : 1.0f;
  Vector2 screen = Canvas::ScreenSize();
  return {screenPoint.x / s, (screen.y - screenPoint.y) / s};
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vector2 screenPoint,
                                        Vector2* localPoint) {
  if (!rt) return false;
  rt->SyncChain();
  Vector2 p = ScreenToCanvas(rt, screenPoint);
  Affine m = rt->localToWorld();
  float det = m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0];
  // A transform scaled to zero on an axis has no inverse; localPoint is then left untouched.
  if (std::fabs(det) < 1e-12f) return false;
  Vector3 l = m.Inverse().Apply({p.x, p.y, m.t.z});
  *localPoint = {l.x, l.y};
  return true;
}

// Tested in local space, so a rotated rectangle is matched by its true shape and not by its
// bounding box.
bool RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screenPoint) {
  Vector2 l;
  if (!ScreenPointToLocalPointInRectangle(rt, screenPoint, &l)) return false;
  return rt->rect().Contains(l);
}

}  // namespace RectTransformUtility

RectTransform* CreateUIObject(const char* name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  return go->AddComponent<RectTransform>();
}
