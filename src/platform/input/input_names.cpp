/*
 * Looks up how an input name is displayed in one of two constant tables, chosen by the pad flag
 * and searched by exact, case-sensitive name. A row pairs plain text with an optional string table
 * key, so a caller asks WordKey first and uses Short when that comes back empty. Names without a
 * row still give a usable result, because Short returns them as they are or shortens them.
 */
#include "platform/input/input_names.h"

#include <map>

namespace {

struct Shown {
  const char* wordKey;  // empty: not words
  const char* text;
};

// Built on the first call and kept for the whole run, so the reference handed out stays valid.
const std::map<std::string, Shown, std::less<>>& KeyTable() {
  static const std::map<std::string, Shown, std::less<>> table{
      {"Space", {"key_space", "Space"}}, {"Left", {"key_left", "Left"}},
      {"Right", {"key_right", "Right"}}, {"Up", {"key_up", "Up"}},
      {"Down", {"key_down", "Down"}},    {"Escape", {"", "Esc"}},
      {"Return", {"", "Enter"}},         {"Keypad Enter", {"", "Num Enter"}},
      {"Left Shift", {"", "L Shift"}},   {"Right Shift", {"", "R Shift"}},
      {"Left Ctrl", {"", "L Ctrl"}},     {"Right Ctrl", {"", "R Ctrl"}},
      {"Left Alt", {"", "L Alt"}},       {"Right Alt", {"", "R Alt"}},
      {"Left GUI", {"", "L Win"}},       {"Right GUI", {"", "R Win"}},
      {"PageUp", {"", "PgUp"}},          {"PageDown", {"", "PgDn"}},
      {"Delete", {"", "Del"}},           {"Insert", {"", "Ins"}},
      {"CapsLock", {"", "Caps Lock"}},
  };
  return table;
}

const std::map<std::string, Shown, std::less<>>& PadTable() {
  static const std::map<std::string, Shown, std::less<>> table{
      {"a", {"", "A"}},
      {"b", {"", "B"}},
      {"x", {"", "X"}},
      {"y", {"", "Y"}},
      {"back", {"", "Back"}},
      {"start", {"", "Start"}},
      {"leftstick", {"", "LS"}},
      {"rightstick", {"", "RS"}},
      {"leftshoulder", {"", "LB"}},
      {"rightshoulder", {"", "RB"}},
      {"dpup", {"pad_dpup", "D-pad up"}},
      {"dpdown", {"pad_dpdown", "D-pad down"}},
      {"dpleft", {"pad_dpleft", "D-pad left"}},
      {"dpright", {"pad_dpright", "D-pad right"}},
      {"misc1", {"", "Share"}},
      {"touchpad", {"", "Touchpad"}},
  };
  return table;
}

}  // namespace

// An unknown name and a known one that is not words both give an empty string.
std::string InputNames::WordKey(const std::string& name, bool pad) {
  const auto& table = pad ? PadTable() : KeyTable();
  auto it = table.find(name);
  return it == table.end() ? std::string() : std::string(it->second.wordKey);
}

std::string InputNames::Short(const std::string& name, bool pad) {
  const auto& table = pad ? PadTable() : KeyTable();
  auto it = table.find(name);
  if (it != table.end()) return it->second.text;
  // SDL's key names read well as they are ("A", "F5", "Tab"); its keypad ones are long.
  constexpr std::string_view KEYPAD = "Keypad ";
  // "Keypad 5" loses its first 7 characters and becomes "Num 5". Pad names skip this rule.
  if (!pad && name.starts_with(KEYPAD)) return "Num " + name.substr(KEYPAD.size());
  return name;
}
