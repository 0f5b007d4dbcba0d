#include "platform/input/input.h"

#include <map>
#include <set>
#include <utility>

#include "platform/core/time.h"

namespace {
struct ControlState {
  std::set<int> holders;
  int64_t downFrame = -1;
  int64_t upFrame = -1;
  // Went down or up since the last BeginFrame; becomes "this frame" there.
  bool pendingDown = false;
  bool pendingUp = false;
  // Pressed and let go between two frames (a quick tap): held for the frame that sees the
  // press, let go in the one after.
  bool tapHeld = false;
};
struct State {
  std::map<std::string, ControlState, std::less<>> controls;
  std::map<std::string, float, std::less<>> axes;
  std::vector<PointerEvent> queued, current;
  Vector2 pointer;
  bool focusByKeys = false;
  std::string typedQueued, typed;
  bool textInput = false;
};
// The device's switch outlives Clear: the window and its keyboard stay.
std::function<void(bool)>& TextInputSwitch() {
  static std::function<void(bool)> turn;
  return turn;
}
State& S() {
  static State s;
  return s;
}
}  // namespace

bool Input::GetButton(const std::string& control) {
  auto it = S().controls.find(control);
  return it != S().controls.end() && (!it->second.holders.empty() || it->second.tapHeld);
}

bool Input::GetButtonDown(const std::string& control) {
  auto it = S().controls.find(control);
  return it != S().controls.end() && it->second.downFrame == Time::frameCount;
}

bool Input::GetButtonUp(const std::string& control) {
  auto it = S().controls.find(control);
  return it != S().controls.end() && it->second.upFrame == Time::frameCount;
}

void Input::Press(const std::string& control, int source) {
  auto& c = S().controls[control];
  bool wasUp = c.holders.empty();
  c.holders.insert(source);
  if (wasUp) c.pendingDown = true;
}

void Input::Release(const std::string& control, int source) {
  auto it = S().controls.find(control);
  if (it == S().controls.end()) return;
  auto& c = it->second;
  if (!c.holders.erase(source)) return;
  if (c.holders.empty()) c.pendingUp = true;
}

void Input::ReleaseAll() {
  for (auto& [name, c] : S().controls) {
    if (!c.holders.empty()) c.pendingUp = true;
    c.holders.clear();
  }
}

float Input::GetAxis(const std::string& axis) {
  auto it = S().axes.find(axis);
  return it == S().axes.end() ? 0.0f : it->second;
}

void Input::SetAxis(const std::string& axis, float value) {
  S().axes[axis] = Mathf::Clamp(value, -1.0f, 1.0f);
}

bool Input::focusByKeys() {
  return S().focusByKeys;
}

void Input::SetFocusByKeys(bool on) {
  S().focusByKeys = on;
}

void Input::StartTextInput() {
  if (S().textInput) return;
  S().textInput = true;
  if (TextInputSwitch()) TextInputSwitch()(true);
}

void Input::StopTextInput() {
  if (!S().textInput) return;
  S().textInput = false;
  S().typedQueued.clear();
  if (TextInputSwitch()) TextInputSwitch()(false);
}

bool Input::textInputActive() {
  return S().textInput;
}

void Input::SetTextInputSwitch(std::function<void(bool on)> turn) {
  TextInputSwitch() = std::move(turn);
}

void Input::PushText(const std::string& utf8) {
  if (S().textInput) S().typedQueued += utf8;
}

const std::string& Input::inputString() {
  return S().typed;
}

void Input::PushPointer(const PointerEvent& e) {
  S().queued.push_back(e);
}

const std::vector<PointerEvent>& Input::pointerEvents() {
  return S().current;
}

Vector2 Input::pointerPosition() {
  return S().pointer;
}

void Input::BeginFrame() {
  auto& s = S();
  // Presses and releases count in the first frame that sees them: devices and scripts act just
  // before this in the same frame; a press made between frames (a test, a tool) lands in the next.
  // A tap made between two frames is a press in the next frame and a release in the one after,
  // so that code reading the held state sees it too.
  for (auto& [name, c] : s.controls) {
    if (c.tapHeld) {
      c.tapHeld = false;
      // Pressed again meanwhile: it stays down.
      if (c.holders.empty() && !c.pendingDown) c.upFrame = Time::frameCount;
    }
    if (c.pendingDown) c.downFrame = Time::frameCount;
    if (c.pendingDown && c.pendingUp && c.holders.empty()) {
      c.tapHeld = true;
    } else if (c.pendingUp && c.holders.empty()) {
      c.upFrame = Time::frameCount;
    }
    c.pendingDown = c.pendingUp = false;
  }
  s.typed.swap(s.typedQueued);
  s.typedQueued.clear();
  s.current.swap(s.queued);
  s.queued.clear();
  if (!s.current.empty()) s.pointer = s.current.back().position;
}

void Input::Clear() {
  if (S().textInput && TextInputSwitch()) TextInputSwitch()(false);
  S() = State{};
}
