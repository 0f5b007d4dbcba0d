#pragma once
// The rising edge of a named control, read from its held state each frame. Unlike
// Input::GetButtonDown it also catches a press made between two frames (tests, tools).
#include <string>

#include "platform/input/input.h"

class DemoButtonEdge {
 public:
  explicit DemoButtonEdge(std::string control) : control_(std::move(control)) {}
  /// True in the first frame the control is held after being up; call once per frame.
  bool Pressed() {
    bool now = Input::GetButton(control_);
    bool edge = now && !held_;
    held_ = now;
    return edge;
  }

 private:
  std::string control_;
  bool held_ = false;
};
