#pragma once
// How a key or controller button is shown to the player: short as printed on the key ("Esc",
// "Enter", "L Shift", "Num 5") or on the pad ("A", "LB", "Start"), or, where words are
// involved ("Space", the arrows, the d-pad), a string table key the interface words in the
// player's language.
//
//   std::string k = InputNames::WordKey(name, pad);
//   std::string shown = k.empty() ? InputNames::Short(name, pad) : Localised(k);

#include <string>

class InputNames {
 public:
  /// The string table key of a name that is words ("key_space", "key_left", "pad_dpleft"), or
  /// empty for a name shown as it stands.
  static std::string WordKey(const std::string& name, bool pad);
  /// The name as printed on the key or button (English for the words WordKey covers).
  static std::string Short(const std::string& name, bool pad);
};
