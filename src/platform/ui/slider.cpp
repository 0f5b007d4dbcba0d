/*
 * Holds a value between two limits and converts it to and from a 0..1 fraction. Pointer input
 * becomes a fraction in FromPointer, then passes through SetNormalizedValue and SetValue to Set,
 * where it is limited, stored, drawn and announced. UpdateVisuals goes the other way, turning the
 * value into anchors for the fill and the handle.
 */
#include "platform/ui/slider.h"

#include "platform/ui/rect_transform.h"

void Slider::Set(float v, bool notify) {
  // Sorting the limits lets minValue be the larger one, for a scale that runs downward.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = Mathf::Round(v);
  float old = value_;
  value_ = v;
  UpdateVisuals();
  if (notify && old != value_) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // With limits 10 and 0, a value of 2.5 gives -7.5 / -10 = 0.75.
  return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) {
  SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(n)));
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int axis = horizontal() ? 0 : 1;
  auto along = [axis](Vector2& v) -> float& { return axis == 0 ? v.x : v.y; };
  if (RectTransform* f = fillRect.get()) {
    Vector2 mn = f->anchorMin, mx = f->anchorMax;
    // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
    along(mn) = reversed() ? 1 - n : 0;
    along(mx) = reversed() ? 1 : n;
    f->anchorMin = mn;
    f->anchorMax = mx;
  }
  if (RectTransform* h = handleRect.get()) {
    Vector2 mn = h->anchorMin, mx = h->anchorMax;
    // Equal anchors leave the handle's length to its sizeDelta.
    along(mn) = along(mx) = reversed() ? 1 - n : n;
    h->anchorMin = mn;
    h->anchorMax = mx;
  }
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  UpdateVisuals();
}

void Slider::FromPointer(const PointerEventData& e) {
  if (!IsInteractable()) return;
  // The handle's parent area is what the value spans; the slider's own rectangle without one.
  RectTransform* area = dynamic_cast<RectTransform*>(transform());
  if (RectTransform* h = handleRect.get())
    if (auto* p = dynamic_cast<RectTransform*>(h->parent())) area = p;
  Vector2 local;
  if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, &local))
    return;
  Rect r = area->rect();
  float length = horizontal() ? r.width : r.height;
  if (length <= 0) return;
  // A pointer past either end gives a fraction outside 0..1, which SetNormalizedValue clamps.
  float n = ((horizontal() ? local.x - r.x : local.y - r.y)) / length;
  SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  FromPointer(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& e) {
  FromPointer(e);
}
