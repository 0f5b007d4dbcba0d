#pragma once
// A value between minValue and maxValue shown by a fill rectangle and a handle; pressing or
// dragging on the slider sets the value from the pointer.

#include "platform/core/object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

class RectTransform;

class Slider : public Cloneable<Slider, Selectable>,
               public IDragHandler,
               public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  /// Stretched from the start edge to the value.
  Ref<RectTransform> fillRect;
  /// Placed at the value.
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  /// Values are rounded to whole numbers.
  bool wholeNumbers = false;
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  /// Clamped (and rounded with wholeNumbers); listeners hear of a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// 0..1 between minValue and maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  void UpdateVisuals();

  void LateUpdate() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  void Set(float v, bool notify);
  void FromPointer(const PointerEventData& e);
  bool horizontal() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  }
  bool reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  }
  float value_ = 0;
};
