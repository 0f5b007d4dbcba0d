/*
 * Moves content under a viewport by writing its anchoredPosition, from drags, from scrollbars and
 * from a per-frame glide or spring. These paths end in SetContentAnchoredPosition, which refreshes
 * the scrollbars and then tells listeners. Edges are measured in canvas units while
 * anchoredPosition is in the units of the content's parent, so ContentScale converts between them.
 * A scrollbar change comes back through SetNormalized, and the bars are updated without
 * notification so the two do not chase each other.
 */
#include "platform/ui/scroll_rect.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"

namespace {

float Axis(const Vector2& v, int a) {
  return a == 0 ? v.x : v.y;
}
float& Axis(Vector2& v, int a) {
  return a == 0 ? v.x : v.y;
}

// How far the content moves for a pull beyond the edge: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  float s = overStretching < 0 ? -1.0f : 1.0f;
  // The result levels off toward viewSize: a pull of 100 over a view of 400 gives about 48.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * s;
}

// A critically damped spring toward target (the usual smooth-damp step).
float SmoothDamp(float current, float target, float& vel, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (vel + omega * change) * dt;
  vel = (vel - omega * temp) * e;
  float out = target + (change + temp) * e;
  // A step that reaches or passes the target lands on it with no speed, so the spring does not
  // swing past the edge.
  if ((target - current > 0) == (out > target)) {
    out = target;
    vel = 0;
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::view() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

float ScrollRect::ContentScale() const {
  RectTransform* c = content.get();
  Transform* p = c ? c->parent() : nullptr;
  float s = p ? p->lossyScale().x : 1.0f;
  // A near-zero scale counts as 1, because callers divide by the result.
  return std::fabs(s) > 1e-6f ? s : 1.0f;
}

void ScrollRect::GetBounds(Bounds* cb, Bounds* vb) const {
  RectTransform* v = view();
  RectTransform* c = content.get();
  *cb = {};
  *vb = {};
  if (!v) return;
  Rect vr = v->worldRect();
  *vb = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
  if (!c) {
    *cb = *vb;
    return;
  }
  Rect cr = c->worldRect();
  *cb = {{cr.x, cr.y}, {cr.x + cr.width, cr.y + cr.height}};
  // Content smaller than the view behaves as if padded to the view's size about its pivot.
  for (int a = 0; a < 2; ++a) {
    float excess = Axis(vb->size(), a) - Axis(cb->size(), a);
    if (excess > 0) {
      // With 200 of content in a view of 300 and a pivot of 1, all 100 of padding goes below the
      // minimum and the maximum edge stays put.
      float pivot = Axis(c->pivot, a);
      Axis(cb->min, a) -= excess * pivot;
      Axis(cb->max, a) += excess * (1 - pivot);
    }
  }
}

// Gives the correction to add to the content; it stays zero on an axis that shows no gap or is not
// scrolled. With a view of 0..300 and content of 0..500, a delta of 20 gives -20 and a delta of
// -250 gives 50.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds cb, vb;
  GetBounds(&cb, &vb);
  for (int a = 0; a < 2; ++a) {
    if (!(a == 0 ? horizontal : vertical)) continue;
    float mn = Axis(cb.min, a) + Axis(delta, a), mx = Axis(cb.max, a) + Axis(delta, a);
    float maxOffset = Axis(vb.max, a) - mx;
    float minOffset = Axis(vb.min, a) - mn;
    if (minOffset < -0.001f)
      Axis(offset, a) = minOffset;
    else if (maxOffset > 0.001f)
      Axis(offset, a) = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  if (p == c->anchoredPosition) return;
  c->anchoredPosition = p;
  c->SyncChain();
  UpdateScrollbars();
  onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::Normalized(int a) const {
  Bounds cb, vb;
  GetBounds(&cb, &vb);
  float room = Axis(cb.size(), a) - Axis(vb.size(), a);
  if (room <= 0.001f) return Axis(vb.min, a) > Axis(cb.min, a) ? 1.0f : 0.0f;
  // Content of 500 starting 50 before a view of 300 has 200 of room and gives 0.25.
  return (Axis(vb.min, a) - Axis(cb.min, a)) / room;
}

void ScrollRect::SetNormalized(int a, float v) {
  RectTransform* c = content.get();
  if (!c) return;
  Bounds cb, vb;
  GetBounds(&cb, &vb);
  float room = Axis(cb.size(), a) - Axis(vb.size(), a);
  float wantMin = Axis(vb.min, a) - v * room;
  float delta = (wantMin - Axis(cb.min, a)) / ContentScale();
  if (std::fabs(delta) < 1e-4f) return;
  Vector2 p = c->anchoredPosition;
  Axis(p, a) += delta;
  bool keepH = horizontal, keepV = vertical;
  // Setting a position is allowed on either axis, scrolling enabled or not.
  horizontal = vertical = true;
  SetContentAnchoredPosition(p);
  horizontal = keepH;
  vertical = keepV;
  // Without this, LateUpdate would read the jump as drag speed.
  prevPosition_ = c->anchoredPosition;
}

float ScrollRect::horizontalNormalizedPosition() const {
  return Normalized(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
  SetNormalized(0, v);
}
float ScrollRect::verticalNormalizedPosition() const {
  return Normalized(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
  SetNormalized(1, v);
}

void ScrollRect::BindScrollbars() {
  auto bind = [this](Binding& b, Scrollbar* want, int axis) {
    if (b.bar.get() == want) return;
    if (Scrollbar* old = b.bar.get()) old->onValueChanged.RemoveListener(b.id);
    b.bar = want;
    if (want)
      b.id = want->onValueChanged.AddListener([this, axis](float v) { SetNormalized(axis, v); });
  };
  bind(boundH_, horizontalScrollbar.get(), 0);
  bind(boundV_, verticalScrollbar.get(), 1);
}

void ScrollRect::UpdateScrollbars() {
  Bounds cb, vb;
  if (!horizontalScrollbar && !verticalScrollbar) return;
  GetBounds(&cb, &vb);
  if (Scrollbar* s = horizontalScrollbar.get()) {
    float cs = cb.size().x;
    // Pulling past an edge shrinks the handle: a view of 300 over content of 500 gives 0.6, or 0.5
    // when stretched by 50. The size goes in first because SetValueWithoutNotify places the handle
    // from it.
    s->size = cs > 0 ? Mathf::Clamp01((vb.size().x - std::fabs(CalculateOffset({}).x)) / cs) : 1;
    s->SetValueWithoutNotify(Normalized(0));
  }
  if (Scrollbar* s = verticalScrollbar.get()) {
    float cs = cb.size().y;
    s->size = cs > 0 ? Mathf::Clamp01((vb.size().y - std::fabs(CalculateOffset({}).y)) / cs) : 1;
    s->SetValueWithoutNotify(Normalized(1));
  }
}

void ScrollRect::Start() {
  BindScrollbars();
  if (RectTransform* c = content.get()) prevPosition_ = c->anchoredPosition;
  UpdateScrollbars();
}

void ScrollRect::OnDisable() {
  // Scrollbars may outlive us: their listeners must not call into a gone scroll area.
  for (Binding* b : {&boundH_, &boundV_}) {
    if (Scrollbar* s = b->bar.get()) s->onValueChanged.RemoveListener(b->id);
    // Clearing the bar makes the next BindScrollbars add the listener again.
    b->bar = nullptr;
  }
  dragging_ = false;
  velocity = {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  // OnDrag measures from these two starts and not from the last event, so the edge resistance does
  // not build up on itself.
  pointerStart_ = RectTransformUtility::ScreenToCanvas(view(), e.position);
  contentStart_ = content->anchoredPosition;
  dragging_ = true;
  onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  Vector2 cursor = RectTransformUtility::ScreenToCanvas(view(), e.position);
  Vector2 pos = contentStart_ + (cursor - pointerStart_) / ContentScale();
  Vector2 offset = CalculateOffset((pos - content->anchoredPosition) * ContentScale());
  // This puts the content back at the edge; Elastic then gives back a reduced part of the pull. At
  // scale 1 with a view of 400, a pull 100 too far ends about 48 past the edge.
  pos += offset / ContentScale();
  if (movementType == MovementType::Elastic) {
    Bounds cb, vb;
    GetBounds(&cb, &vb);
    for (int a = 0; a < 2; ++a)
      if (Axis(offset, a) != 0)
        Axis(pos, a) -= RubberDelta(Axis(offset, a), Axis(vb.size(), a)) / ContentScale();
  }
  SetContentAnchoredPosition(pos);
  onDrag.Invoke(e);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (!dragging_) return;
  // The velocity gathered by LateUpdate stays, and becomes the glide.
  dragging_ = false;
  onEndDrag.Invoke(e);
}

void ScrollRect::LateUpdate() {
  BindScrollbars();
  RectTransform* c = content.get();
  if (!c) return;
  // The interface keeps moving while the game is paused: real time.
  float dt = Time::unscaledDeltaTime;
  if (!hasPrev_) {
    prevPosition_ = c->anchoredPosition;
    hasPrev_ = true;
  }
  Vector2 offset = CalculateOffset({});
  if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity != Vector2{})) {
    Vector2 pos = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      // The spring pulls back with or without inertia, and takes over from the glide on an axis
      // that is past its edge.
      if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
        float v = Axis(velocity, a);
        float target = Axis(pos, a) + Axis(offset, a) / ContentScale();
        Axis(pos, a) = SmoothDamp(Axis(pos, a), target, v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
        Axis(velocity, a) = v;
      } else if (inertia) {
        // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed of
        // 1000 is about 367 after half a second.
        Axis(velocity, a) *= std::pow(decelerationRate, dt);
        if (std::fabs(Axis(velocity, a)) < 1) Axis(velocity, a) = 0;
        Axis(pos, a) += Axis(velocity, a) * dt;
      } else {
        Axis(velocity, a) = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // The new position is not applied yet, so the planned move is passed as the delta.
      Vector2 o = CalculateOffset((pos - c->anchoredPosition) * ContentScale());
      pos += o / ContentScale();
    }
    SetContentAnchoredPosition(pos);
  }
  if (dragging_ && inertia && dt > 0) {
    Vector2 now = (c->anchoredPosition - prevPosition_) / dt;
    // Blending evens out single frames, and a pointer held still lets the speed fade before
    // release. At dt 0.02 a fifth of the new speed is taken; from 0.1 up, all of it.
    velocity = Vector2::Lerp(velocity, now, std::min(1.0f, dt * 10));
  }
  prevPosition_ = c->anchoredPosition;
  // Catches content or view sizes that changed without a move.
  UpdateScrollbars();
}
