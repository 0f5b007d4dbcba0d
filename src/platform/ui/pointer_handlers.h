#pragma once
// Pointer callbacks of interface components. A component takes part in pointer routing by
// deriving from the interfaces it handles; the event system finds them on the object under the
// pointer and its ancestors.

#include "platform/core/math.h"

class GameObject;

/// One pointer (the mouse or one touch) as the event system sees it. Positions are output pixels,
/// y down, like the input layer's; RectTransformUtility converts them to canvas units.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  /// Movement since the previous event of this pointer, output pixels.
  Vector2 delta;
  Vector2 pressPosition;
  /// The topmost raycast target under the pointer now (may be null).
  GameObject* pointerCurrentRaycast = nullptr;
  /// The object that received the press (null when none took it).
  GameObject* pointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  bool dragging = false;
  bool eligibleForClick = false;
  /// Canvas scale factor of the canvas the press landed in (output pixels per canvas unit).
  float scaleFactor = 1;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
/// Called on press for the object that would be dragged (a scroll area stops its glide here).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
/// The "Submit" control while this object is selected (keyboard or gamepad).
class ISubmitHandler {
 public:
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit() = 0;
};
