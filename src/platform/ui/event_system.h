#pragma once
// Routes the frame's pointer events to the interface: each press, move and release is hit-tested
// against raycast target graphics, topmost canvas and last sibling first, and the handlers on the
// hit object or its nearest ancestors get press, release, click (down and up on the same object
// with the same pointer, not turned into a drag), enter, exit and drag calls. Several touches are
// tracked apart by pointer id.
//
// Keys and gamepads: "Up", "Down", "Left" and "Right" (or "MenuUp" ... "MenuRight") move the
// selection to the nearest shown selectable that way (Navigation), repeating while held; "Submit"
// presses the selected object once per press and shows it pressed while held; "Cancel" runs the
// topmost CancelHandler. The focus is drawn (FocusFrame) while the keys drive it; the pointer takes
// over on its first event and the next key brings the focus back. A selection that is hidden,
// covered, disabled or gone is dropped; while the keys drive the focus it then goes back to it when
// it shows again (a closed popup), or else to the default of what is shown once the screen settles
// (a new page). While a text field edits (InputField), the keys are its own.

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
  /// Directional moves, Submit and Cancel from keys and gamepads. A screen whose keys play the
  /// game turns them off with a NavigationOff (the battle: the same controls aim and fire), but
  /// a panel that captures focus (CancelHandler) is navigated all the same while it is open.
  bool sendNavigationEvents = true;
  std::string submitControl = "Submit";
  std::string cancelControl = "Cancel";
  /// Up, down, left, right: the player's bindings, and the keys that always move the focus (the
  /// arrows and the d-pad, whatever the player binds).
  std::string moveControls[4] = {"Up", "Down", "Left", "Right"};
  std::string fixedMoveControls[4] = {"MenuUp", "MenuDown", "MenuLeft", "MenuRight"};
  /// A held direction moves again after this many seconds, then every repeatInterval (unscaled
  /// game time: a paused battle's panel still repeats, and headless runs repeat the same).
  float repeatDelay = 0.4f;
  float repeatInterval = 0.12f;
  /// Reference size of pointer events in canvas space (input scripts).
  Vector2 referenceResolution{1920, 1080};

  /// A pointer (any, for -1) is over a raycast target of the interface now.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go);
  /// The selected object is drawn with the focus frame (keys or a gamepad drive the focus).
  bool focusVisible() const;
  /// Keys and gamepads navigate now (sendNavigationEvents, and no NavigationOff or an open panel
  /// that captures focus).
  bool navigating() const;
  /// The object Submit holds down now, or null.
  GameObject* submitPressedGameObject() const { return submitPressed_.get(); }
  /// A navigation press towards an axis direction (x right, y up): shows the focus, selects the
  /// first shown selectable when nothing is selected, else moves. False when nothing moved.
  bool Move(Vector2 direction);
  /// What a Cancel press does: runs the topmost active CancelHandler; false when none acted.
  bool Cancel();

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

  void DropLostSelection();
  void Refocus();
  void Navigate();
  bool MoveHeld(int i) const;
  void Select(GameObject* go);

  std::vector<PointerState> pointers_;
  Ref<GameObject> selected_;
  Ref<GameObject> submitPressed_;
  Ref<GameObject> returnTo_;
  bool hadSelection_ = false;
  bool submitHeld_ = false;
  bool cancelHeld_ = false;
  bool moveHeld_[4] = {};
  int repeating_ = -1;
  float repeatLeft_ = 0;
  // The focus was lost while the keys drove it: it goes to the next default once shown.
  bool refocus_ = false;
  std::vector<Vector2> lastCentres_;
  static inline std::vector<EventSystem*> enabled_;
};
