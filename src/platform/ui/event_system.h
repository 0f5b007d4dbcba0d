#pragma once
// Routes the frame's pointer events to the interface: each press, move and release is hit-tested
// against raycast target graphics, topmost canvas and last sibling first, and the handlers on the
// hit object or its nearest ancestors get press, release, click (down and up on the same object
// with the same pointer, not turned into a drag), enter, exit and drag calls. Several touches are
// tracked apart by pointer id. The "Submit" control presses the selected object.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/pointer_handlers.h"

class Canvas;

class EventSystem : public Cloneable<EventSystem> {
 public:
  /// The last enabled event system, or null.
  static EventSystem* current();

  /// Output pixels a pressed pointer must travel before a drag begins.
  float pixelDragThreshold = 10;
  bool sendNavigationEvents = true;
  std::string submitControl = "Submit";
  /// Reference size of pointer events in canvas space (input scripts).
  Vector2 referenceResolution{1920, 1080};

  /// A pointer (any, for -1) is over a raycast target of the interface now.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }

  /// Handles these events now (Update passes the frame's events).
  void Process(const std::vector<PointerEvent>& events);
  /// The object of the topmost raycast target under an output pixel, or null.
  static GameObject* RaycastScreen(Vector2 screenPoint, float* scaleFactor = nullptr);
  /// Output pixels of an event (canvas-space events are scaled from the reference size).
  Vector2 ToScreen(const PointerEvent& e) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct PointerState {
    PointerEventData data;
    Ref<Component> press, click, drag, hover;
    Ref<GameObject> over;
    bool pressed = false;
    bool released = false;
  };
  PointerState& State(int id);
  void Handle(const PointerEvent& e);
  void UpdateHover(PointerState& s, GameObject* hit);
  void ReleasePointer(PointerState& s, GameObject* hit);

  std::vector<PointerState> pointers_;
  Ref<GameObject> selected_;
  bool submitHeld_ = false;
  static inline std::vector<EventSystem*> enabled_;
};
