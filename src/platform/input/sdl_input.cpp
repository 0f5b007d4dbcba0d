/*
 * Drains SDL's event queue once per frame and translates it into named controls, axes, pointer
 * events and typed text in Input. Keys and pad buttons pass first through a possible capture, then
 * through the player's bindings, the further bindings kept here and the fixed menu directions.
 * Binding tables and the capture are shared by the whole program, which lets scripts call the
 * static handlers without a device object. Each press carries a source number made from the
 * input's name, and the release must use the same number to let go of the right hold.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/core/log.h"
#include "platform/device/screen.h"
#include "platform/input/control_bindings.h"
#include "platform/input/input.h"

namespace {

// Sources for Input::Press: one per key, pad button and stick direction.
constexpr int KEY_SOURCE = 100000;
constexpr int PAD_SOURCE = 200000;
constexpr int STICK_SOURCE = 300000;

using BindingTable = std::multimap<std::string, std::string>;

// Beside the player's bindings (ControlBindings) a device input may drive the menus' controls:
// gamepad A fires in a battle and presses the focused button in a menu; Escape pauses and goes
// back. These stay whatever the player binds.
BindingTable StartingKeyBindings() {
  // Returned by value, so ResetBindings can replace the live table with a fresh copy.
  return {{"Escape", "Cancel"},
          {"Backspace", "Cancel"},
          {"Return", "Submit"},
          {"Keypad Enter", "Submit"}};
}

BindingTable StartingPadBindings() {
  return {{"a", "Submit"}, {"b", "Cancel"}};
}

// The menus' own directions: the arrows and the d-pad move the focus however the player has
// bound the battle's Left, Right, Up and Down.
const BindingTable& MenuDirections() {
  // Keys and pad buttons share one table, which works because their names differ: "Up" is a key,
  // "dpup" a button.
  static const BindingTable table{
      {"Up", "MenuUp"},   {"Down", "MenuDown"},   {"Left", "MenuLeft"},   {"Right", "MenuRight"},
      {"dpup", "MenuUp"}, {"dpdown", "MenuDown"}, {"dpleft", "MenuLeft"}, {"dpright", "MenuRight"}};
  return table;
}

// The one waiting capture; an empty function means none is waiting.
struct Capture {
  std::function<void(const std::string&, bool)> take;
};

Capture& CaptureState() {
  static Capture c;
  return c;
}

/// Hands a press to the capture when one waits; true when it took it.
bool Captured(const std::string& name, bool pad, bool down) {
  // Only presses are taken. A release passes on, so a key held since before the capture began can
  // still let go of its controls.
  Capture& c = CaptureState();
  if (!down || !c.take) return false;
  auto take = std::move(c.take);
  // The slot is emptied before the call, so the callback may ask for another capture without
  // losing it on return.
  c.take = nullptr;
  take(name, pad);
  return true;
}

BindingTable& KeyBindings() {
  static BindingTable b = StartingKeyBindings();
  return b;
}

BindingTable& PadBindings() {
  static BindingTable b = StartingPadBindings();
  return b;
}

// Adding a pair that is already there changes nothing, so repeated calls do not pile up entries.
void Bind(BindingTable& table, const std::string& input, const std::string& control) {
  auto range = table.equal_range(input);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == control) return;
  table.emplace(input, control);
}

// Appends to the list passed in, which lets callers put the player's own bindings ahead of these.
std::vector<std::string> ControlsOf(const BindingTable& table, const std::string& input,
                                    std::vector<std::string> out = {}) {
  auto range = table.equal_range(input);
  for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
  return out;
}

// The remainder keeps each kind in its own range: keys get 100000 to 189999 and pad buttons 200000
// to 289999, below the stick sources. The same name gives the same number throughout a run, so a
// release matches its press.
int SourceOf(int base, const std::string& name) {
  return base + static_cast<int>(std::hash<std::string>{}(name) % 90000);
}

void Hold(const std::string& control, int source, bool down) {
  if (down)
    Input::Press(control, source);
  else
    Input::Release(control, source);
}

// With a dead zone of 0.2 a push of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and -0.6 becomes -0.5.
// The upper limit matters because SDL's lowest axis value lands slightly beyond -1.
float Shaped(float v) {
  float a = std::fabs(v);
  if (a < SdlInput::DEAD_ZONE) return 0;
  // Rescale past the dead zone so a full push still reads 1.
  return std::copysign(std::min(1.0f, (a - SdlInput::DEAD_ZONE) / (1 - SdlInput::DEAD_ZONE)), v);
}

void PushPointer(PointerEvent::Type type, Vector2 at, int id) {
  PointerEvent e;
  e.type = type;
  e.position = at;
  e.pointerId = id;
  Input::PushPointer(e);
}

}  // namespace

// A missing controller subsystem is only logged; keyboard, mouse and touch go on working.
SdlInput::SdlInput(InputWindow window) : window_(std::move(window)) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Warning("Game controllers not available: ", SDL_GetError());
  OpenControllers();
  // SDL starts with text input on; it goes on only while a text field is edited (a phone shows
  // its keyboard for it).
  SDL_StopTextInput();
  Input::SetTextInputSwitch([](bool on) {
    if (on)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  });
  // Text input may have been requested before this object existed, so SDL is brought in line with
  // the current state.
  if (Input::textInputActive()) SDL_StartTextInput();
}

// The switch is taken back first so Input no longer reaches SDL through it. Controllers must be
// closed before their subsystem shuts down.
SdlInput::~SdlInput() {
  Input::SetTextInputSwitch(nullptr);
  for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Runs at start and whenever a controller comes or goes. Device indices shift at such moments, so
// the whole list is rebuilt rather than patched. SDL reports buttons and axes only for controllers
// that are open.
void SdlInput::OpenControllers() {
  for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
  controllers_.clear();
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i))
      if (SDL_GameController* c = SDL_GameControllerOpen(i)) controllers_.push_back(c);
}

int SdlInput::OutputWidth() const {
  return window_.outputWidth ? window_.outputWidth() : Screen::width();
}

int SdlInput::OutputHeight() const {
  return window_.outputHeight ? window_.outputHeight() : Screen::height();
}

// In an 800x600 window with a 1600x1200 output, (400, 300) becomes (800, 600). An unknown window
// leaves the point unscaled, and the lower bound of 1 avoids dividing by zero.
Vector2 SdlInput::ToOutput(unsigned windowId, float x, float y) const {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  if (!w) return {x, y};
  int ww = 1, wh = 1;
  SDL_GetWindowSize(w, &ww, &wh);
  float sx = static_cast<float>(OutputWidth()) / std::max(1, ww);
  float sy = static_cast<float>(OutputHeight()) / std::max(1, wh);
  return {x * sx, y * sy};
}

void SdlInput::BindKey(const std::string& keyName, const std::string& control) {
  Bind(KeyBindings(), keyName, control);
}

std::vector<std::string> SdlInput::ControlsForKey(const std::string& keyName) {
  return ControlsOf(KeyBindings(), keyName, ControlBindings::ControlsForKey(keyName));
}

void SdlInput::BindPadButton(const std::string& buttonName, const std::string& control) {
  Bind(PadBindings(), buttonName, control);
}

std::vector<std::string> SdlInput::ControlsForPadButton(const std::string& buttonName) {
  return ControlsOf(PadBindings(), buttonName, ControlBindings::ControlsForPadButton(buttonName));
}

std::vector<std::string> SdlInput::MenuControlsFor(const std::string& name) {
  return ControlsOf(MenuDirections(), name);
}

void SdlInput::ResetBindings() {
  KeyBindings() = StartingKeyBindings();
  PadBindings() = StartingPadBindings();
  ControlBindings::ResetToDefaults();
  StopCapture();
}

// Passing an empty function has the same effect as StopCapture.
void SdlInput::CaptureNext(std::function<void(const std::string& name, bool pad)> take) {
  CaptureState().take = std::move(take);
}

void SdlInput::StopCapture() {
  CaptureState().take = nullptr;
}

bool SdlInput::capturing() {
  return static_cast<bool>(CaptureState().take);
}

// Up and Down are not in the list, so pressing them while typing drives nothing.
bool SdlInput::IsEditingKey(const std::string& keyName) {
  static const std::vector<std::string> keys = {"Backspace", "Delete", "Return", "Keypad Enter",
                                                "Escape",    "Tab",    "Left",   "Right",
                                                "Home",      "End"};
  return std::find(keys.begin(), keys.end(), keyName) != keys.end();
}

// The order matters: a capture takes the press before anything else, then typing limits it, and
// only then do the bindings apply.
void SdlInput::HandleKey(const std::string& keyName, bool down) {
  if (keyName.empty() || Captured(keyName, false, down)) return;
  int source = SourceOf(KEY_SOURCE, keyName);
  // The keyboard types: letters come as text, and only the editing keys are keys. A key let go
  // is let go everywhere (it may have gone down before the typing began).
  if (down && Input::textInputActive()) {
    // While typing, Left presses "Key:Left" alone, so moving the caret does not also move the menu
    // focus or the aim.
    if (IsEditingKey(keyName)) Hold("Key:" + keyName, source, true);
    return;
  }
  for (const std::string& control : ControlsForKey(keyName)) Hold(control, source, down);
  for (const std::string& control : MenuControlsFor(keyName)) Hold(control, source, down);
  Hold("Key:" + keyName, source, down);
}

// Unlike keys, buttons have no "Key:" control and still drive their controls while text is being
// typed.
void SdlInput::HandlePadButton(const std::string& buttonName, bool down) {
  if (buttonName.empty() || Captured(buttonName, true, down)) return;
  int source = SourceOf(PAD_SOURCE, buttonName);
  for (const std::string& control : ControlsForPadButton(buttonName)) Hold(control, source, down);
  for (const std::string& control : MenuControlsFor(buttonName)) Hold(control, source, down);
}

void SdlInput::HandlePadAxis(const std::string& axisName, float value) {
  if (axisName == "leftx") {
    float v = Shaped(value);
    Input::SetAxis("Horizontal", v);
    // Both directions are updated on each report, so a stick flung from left to right lets go of
    // Left as it presses Right. The threshold is compared with the rescaled value, so the stick
    // itself must be pushed to about 0.6.
    Hold("Left", STICK_SOURCE + 1, v <= -PRESS_THRESHOLD);
    Hold("Right", STICK_SOURCE + 2, v >= PRESS_THRESHOLD);
  } else if (axisName == "lefty") {
    float v = -Shaped(value);  // up is positive for the game
    Input::SetAxis("Vertical", v);
    Hold("Down", STICK_SOURCE + 3, v <= -PRESS_THRESHOLD);
    Hold("Up", STICK_SOURCE + 4, v >= PRESS_THRESHOLD);
  } else if (axisName == "righttrigger") {
    // The trigger is compared unscaled, with no dead zone, and sets no axis.
    Hold("Fire", STICK_SOURCE + 5, value >= PRESS_THRESHOLD);
  }
}

void SdlInput::BeginFrame() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        Engine::Get().RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) Engine::Get().RequestQuit();
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          SDL_Window* w = SDL_GetWindowFromID(ev.window.windowID);
          bool full = w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
          // Comes after the window has its new size, whether the player or the program changed it.
          Screen::ReportSize(OutputWidth(), OutputHeight(), full);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        bool down = ev.type == SDL_KEYDOWN;
        // Auto-repeat is dropped here, so holding a key counts as one press.
        if (down && ev.key.repeat) break;
        SDL_Keycode key = ev.key.keysym.sym;
        bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
        // Handled before HandleKey, so Alt+Enter does not also press "Submit" and neither shortcut
        // can be captured as a binding.
        if (down && (key == SDLK_F11 || (alt && key == SDLK_RETURN))) {
          if (window_.toggleFullscreen) window_.toggleFullscreen();
          break;
        }
        // Scancodes name the key's position, so bindings stay on the same physical keys under
        // another keyboard layout. A key without a name gives an empty string, which HandleKey
        // ignores.
        HandleKey(SDL_GetScancodeName(ev.key.keysym.scancode), down);
        break;
      }
      case SDL_TEXTINPUT:
        Input::PushText(ev.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // SDL also reports touches as mouse events. They are skipped because the finger events
        // below already cover them, and a tap would otherwise arrive twice.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        PushPointer(
            ev.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
            ToOutput(ev.button.windowID, ev.button.x, ev.button.y), 0);
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        PushPointer(PointerEvent::Type::Move,
                    ToOutput(ev.motion.windowID, ev.motion.x, ev.motion.y), 0);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        PointerEvent::Type t = ev.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                               : ev.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                         : PointerEvent::Type::Move;
        // Touch comes normalised to the window; pointer 0 stays the mouse's.
        Vector2 at{ev.tfinger.x * OutputWidth(), ev.tfinger.y * OutputHeight()};
        // Finger 0 becomes pointer 1 and finger 1003 becomes pointer 4.
        PushPointer(t, at, 1 + static_cast<int>(ev.tfinger.fingerId % 1000));
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
        OpenControllers();
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const char* name = SDL_GameControllerGetStringForButton(
            static_cast<SDL_GameControllerButton>(ev.cbutton.button));
        if (name) HandlePadButton(name, ev.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        const char* name =
            SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(ev.caxis.axis));
        // Sticks come as -32768 to 32767 and triggers as 0 to 32767.
        if (name) HandlePadAxis(name, ev.caxis.value / 32767.0f);
        break;
      }
      default:
        break;
    }
  }
}
