#pragma once
// Input scripts: timed actions on the real-time clock, one per line.
//
//   # seconds  action
//   0.5  press Right
//   2.0  release Right
//   2.5  hold Fire 1.5       # press now, release 1.5 s later
//   3.0  tap 960 540         # pointer tap at a canvas point (1920x1080 reference)
//   4.0  key F               # the key F pressed and let go 0.1 s later, as the keyboard does
//   5.0  text PLAYER 7         # typed into the text field being edited (the rest of the line)
//   5.5  key Backspace
//   6.0  key Return
//   9.0  quit

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

class InputScript : public EngineSystem {
 public:
  struct Action {
    double at = 0;
    enum class Kind {
      Press,
      Release,
      PointerDown,
      PointerUp,
      KeyDown,
      KeyUp,
      Text,
      Quit
    } kind = Kind::Press;
    /// The control or key name; for Text, the text typed.
    std::string control;
    float x = 0, y = 0;
  };

  /// Parses a script; on a bad line returns false and *error names the line.
  bool Parse(const std::string& text, std::string* error);
  /// When set, the control names a script may press, release or hold; any other name is a bad
  /// line. Unset, every name is taken.
  std::function<bool(const std::string&)> isControl;
  bool LoadFile(const std::string& path, std::string* error);
  void BeginFrame() override;
  bool finished() const { return next_ >= actions_.size(); }
  const std::vector<Action>& actions() const { return actions_; }

  /// Source id the script presses controls with.
  static constexpr int SOURCE = 100;

 private:
  std::vector<Action> actions_;
  size_t next_ = 0;
};
