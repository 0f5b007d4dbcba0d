#pragma once
// The window's input devices: SDL events pumped at the start of each frame and turned into the
// game's named controls and pointer events. Keys drive the player's bindings (ControlBindings:
// A / Left -> "Left", Space -> "Fire", Escape -> "Pause", ...) and the menus' fixed ones (Escape
// and Backspace -> "Cancel", Return -> "Submit", the arrows -> "MenuLeft" ... "MenuDown"), and
// every key is also pressed as "Key:<name>" ("Key:A", "Key:Space"). Controller buttons go the
// same way (A -> "Fire" and "Submit", B -> "Booster3" and "Cancel", the d-pad -> the directions
// and the menu directions). A battle reads "Fire" and the aiming directions; the menus read
// "Submit", "Cancel" and both sets of directions. While a capture waits (a binding being chosen)
// the next key or button press goes to it alone. Mouse and
// touch become pointer events in output pixels (HiDPI-aware); a game controller drives the axes
// "Horizontal" and "Vertical" and the same controls as the keys. F11 and Alt+Enter switch
// fullscreen; closing the window asks the engine to quit. Typed text (SDL_TEXTINPUT) goes to
// Input::PushText while a text field has text input on.
//
// The window belongs to the render module, which hands the devices what they need of it as an
// InputWindow when it creates them.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

/// What the input devices need from the window they come with.
struct InputWindow {
  /// The window's drawing area in output pixels (pointer positions are given in these).
  std::function<int()> outputWidth;
  std::function<int()> outputHeight;
  /// Switches between a window and fullscreen.
  std::function<void()> toggleFullscreen;
};

class SdlInput final : public EngineSystem {
 public:
  /// Without a window's facilities (a test feeding devices) pointers are given in the screen's
  /// pixels (Screen::width() x Screen::height()) and the fullscreen keys do nothing.
  explicit SdlInput(InputWindow window = {});
  ~SdlInput() override;

  /// Pumps the SDL events of this frame (before InputFrame publishes the pointer events).
  void BeginFrame() override;

  /// Binds an SDL key name ("A", "Left", "Space", "Return", "1") to a further control, on top of
  /// the player's bindings; one key may drive several controls.
  static void BindKey(const std::string& keyName, const std::string& control);
  /// The controls a key drives: the player's bindings, then the further ones (the menus' fixed
  /// directions, MenuControlsFor, come on top).
  static std::vector<std::string> ControlsForKey(const std::string& keyName);
  /// Binds a controller button by its SDL name ("a", "b", "start", "dpleft") to a control; one
  /// button may drive several controls (A is "Fire" and "Submit").
  static void BindPadButton(const std::string& buttonName, const std::string& control);
  static std::vector<std::string> ControlsForPadButton(const std::string& buttonName);
  /// The menus' direction controls a key ("Up") or controller button ("dpup") drives; fixed.
  static std::vector<std::string> MenuControlsFor(const std::string& name);
  /// Back to the starting bindings (keys and controller buttons, the player's too, not stored);
  /// a waiting capture ends.
  static void ResetBindings();

  /// The next key or controller button pressed goes to take (its SDL name; pad: a controller
  /// button) instead of driving any control; then the capture ends. A second call replaces it.
  static void CaptureNext(std::function<void(const std::string& name, bool pad)> take);
  static void StopCapture();
  static bool capturing();

  /// A key went down or up: presses or releases its controls and "Key:<name>". Each key is its
  /// own source, so A and Left held together keep "Left" down until both are up.
  static void HandleKey(const std::string& keyName, bool down);
  /// Keys that edit text (Backspace, Return, Escape, the arrows, ...): while text input is on
  /// (Input::StartTextInput) a key press drives only "Key:<name>" of these, and nothing for the
  /// others, whose letters arrive as typed text.
  static bool IsEditingKey(const std::string& keyName);
  /// A controller button by its SDL name ("a", "start", "dpleft", ...).
  static void HandlePadButton(const std::string& buttonName, bool down);
  /// A controller axis by its SDL name ("leftx", "lefty", "righttrigger"), value in -1..1
  /// (sticks: y down is positive, as SDL reports it).
  static void HandlePadAxis(const std::string& axisName, float value);

  /// Sticks inside this radius read as centred.
  static constexpr float DEAD_ZONE = 0.2f;
  /// Past this a stick also presses Left / Right / Up / Down, a trigger presses Fire.
  static constexpr float PRESS_THRESHOLD = 0.5f;

 private:
  void OpenControllers();
  int OutputWidth() const;
  int OutputHeight() const;
  /// Window units to output pixels (2x on a typical HiDPI screen).
  Vector2 ToOutput(unsigned windowId, float x, float y) const;

  InputWindow window_;
  std::vector<void*> controllers_;
};
