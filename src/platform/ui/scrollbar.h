#pragma once
// A bar with a handle: value 0..1 places the handle, size 0..1 is the handle's share of the bar.
// Dragging the handle or the bar sets the value; scroll areas follow it and drive it back.

#include "platform/core/object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

class RectTransform;

class Scrollbar : public Cloneable<Scrollbar, Selectable>,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  /// Moves inside this bar's rectangle (its parent is stretched over the bar).
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  /// 0..1 share of the bar the handle covers.
  float size = 0.2f;
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  /// Clamped to 0..1; listeners hear of a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// Places the handle for the current value and size.
  void UpdateVisuals();

  void LateUpdate() override;
  /// A press on the bar jumps the handle's centre there.
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  bool horizontal() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  }
  bool reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  }
  float value_ = 0;
};
