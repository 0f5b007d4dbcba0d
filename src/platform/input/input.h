#pragma once
// Named controls ("Left", "Fire", "Pause", ...) shared by devices, key bindings, on-screen
// buttons and input scripts, plus the pointer events of the frame.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Down;
  /// Window pixels, y down; or reference canvas units (1920x1080) when canvasSpace is set.
  Vector2 position;
  int pointerId = 0;
  bool canvasSpace = false;
};

class Input {
 public:
  /// Held now.
  static bool GetButton(const std::string& control);
  /// Went down in this frame: the first frame whose start saw the press (devices and scripts
  /// press at the start of a frame; a press made between frames counts in the next one).
  static bool GetButtonDown(const std::string& control);
  /// Went up in this frame, counted the same way.
  static bool GetButtonUp(const std::string& control);
  /// A device, script or on-screen button pressing or releasing a control. Several sources
  /// may hold one control; it is up when the last lets go.
  static void Press(const std::string& control, int source = 0);
  static void Release(const std::string& control, int source = 0);
  static void ReleaseAll();

  /// -1..1 for sticks and the like; 0 when nothing pushes it.
  static float GetAxis(const std::string& axis);
  static void SetAxis(const std::string& axis, float value);

  /// The player moves the interface focus with keys or a gamepad (rather than the pointer); the
  /// interface shows the focus while this holds, from one screen to the next.
  static bool focusByKeys();
  static void SetFocusByKeys(bool on);

  /// Typed text: while text input is on, the keyboard types (on a phone the on-screen keyboard
  /// shows) and its text arrives here; while it is off, typed text is dropped. The device layer
  /// that shows the keyboard hands its switch over with SetTextInputSwitch.
  static void StartTextInput();
  static void StopTextInput();
  static bool textInputActive();
  static void SetTextInputSwitch(std::function<void(bool on)> turn);
  /// A device or script typed UTF-8 text; it counts in the next frame's inputString.
  static void PushText(const std::string& utf8);
  /// The text typed for this frame (UTF-8), empty when none.
  static const std::string& inputString();

  static void PushPointer(const PointerEvent& e);
  /// Pointer events of the current frame, in arrival order.
  static const std::vector<PointerEvent>& pointerEvents();
  static Vector2 pointerPosition();

  /// Moves the queued pointer events and typed text into view; InputFrame calls it after the
  /// devices and scripts have had their turn in BeginFrame.
  static void BeginFrame();
  static void Clear();
};

/// Publishes the frame's pointer events; added to the engine after every input source.
class InputFrame : public EngineSystem {
 public:
  void BeginFrame() override { Input::BeginFrame(); }
};
