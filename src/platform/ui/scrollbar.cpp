/*
 * Keeps a value in 0..1 and shows it by setting the handle's anchors. A press or a drag becomes a
 * value in OnDrag and goes through SetValue, which notifies listeners when the clamped value
 * differs. A scroll area uses SetValueWithoutNotify instead, which moves the handle in silence.
 */
#include "platform/ui/scrollbar.h"

#include "platform/ui/rect_transform.h"

void Scrollbar::SetValueWithoutNotify(float v) {
  value_ = Mathf::Clamp01(v);
  UpdateVisuals();
}

void Scrollbar::SetValue(float v) {
  float old = value_;
  SetValueWithoutNotify(v);
  if (value_ != old) onValueChanged.Invoke(value_);
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handleRect.get();
  if (!h) return;
  float s = Mathf::Clamp01(size);
  float v = reversed() ? 1 - value_ : value_;
  // The handle's low edge travels over what its size leaves free: value 0.5 and size 0.2 span 0.4
  // to 0.6.
  float lo = v * (1 - s);
  int axis = horizontal() ? 0 : 1;
  Vector2 mn = h->anchorMin, mx = h->anchorMax;
  (axis == 0 ? mn.x : mn.y) = lo;
  (axis == 0 ? mx.x : mx.y) = lo + s;
  (axis == 0 ? mn.y : mn.x) = 0;
  (axis == 0 ? mx.y : mx.x) = 1;
  h->anchorMin = mn;
  h->anchorMax = mx;
}

void Scrollbar::LateUpdate() {
  Selectable::LateUpdate();
  // size and direction are plain fields, so changes to them show here.
  UpdateVisuals();
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  OnDrag(e);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData&) {}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  OnDrag(e);
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  auto* rt = dynamic_cast<RectTransform*>(transform());
  Vector2 local;
  if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, e.position, &local))
    return;
  Rect r = rt->rect();
  float s = Mathf::Clamp01(size);
  float length = horizontal() ? r.width : r.height;
  float room = length * (1 - s);
  if (room <= 0) return;
  // The handle's centre follows the pointer.
  float along = horizontal() ? local.x - r.x : local.y - r.y;
  // On a bar 200 long with size 0.2, a pointer at 100 gives (100 - 20) / 160 = 0.5.
  float v = (along - length * s / 2) / room;
  SetValue(reversed() ? 1 - v : v);
}
