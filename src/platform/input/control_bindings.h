#pragma once
// The player's bindings of the controls a battle reads: for each of "Left", "Right", "Up",
// "Down", "Fire", "Booster1".."Booster3" and "Pause" a key, a second key (may be none) and a
// controller button, by their SDL names ("A", "Space", "Escape"; "a", "start", "dpleft").
//
//   BindResult r = ControlBindings::Bind("Fire", BindingSlot::Key, "F");
//   // r.swappedControl names the control that had F; it now has Fire's old key.
//
// A key or button drives at most one of these controls: binding one that another control holds
// swaps the two (the other gets this slot's old input). Escape belongs to Pause alone. The
// bindings live in the preferences store, are applied the moment they change, and a stored value
// that is not a known name, or that puts two controls on one input, is replaced by its default
// (with a log line) while the others are kept. The menus' Submit, Cancel and direction keys are
// not among these: SdlInput keeps them fixed.

#include <array>
#include <string>
#include <vector>

#include "platform/core/event.h"

enum class BindingSlot { Key = 0, SecondKey = 1, Pad = 2 };

struct BindResult {
  /// The input is on the slot now.
  bool bound = false;
  /// The control that held the input and took this slot's old one in exchange (empty: none).
  std::string swappedControl;
  BindingSlot swappedSlot = BindingSlot::Key;
  /// What the other control got: this slot's old input (empty when it had none).
  std::string swappedInput;
};

class ControlBindings {
 public:
  static constexpr int SLOTS = 3;
  /// The controls the player binds, in the order the settings window lists them.
  static const std::vector<std::string>& PlayerControls();

  /// The input on a slot; empty when none (or the control is not a player control).
  static std::string Get(const std::string& control, BindingSlot slot);
  /// The starting input of a slot.
  static std::string Default(const std::string& control, BindingSlot slot);
  /// Puts the input on the slot, swapping with the control that held it; stores and applies at
  /// once. Refused (bound false, nothing changes) for an unknown name, a key on the pad slot or
  /// the reverse, and Escape on any control but Pause.
  static BindResult Bind(const std::string& control, BindingSlot slot, const std::string& input);
  /// Back to the starting bindings, stored.
  static void RestoreDefaults();
  /// Back to the starting bindings without storing (a fresh start, tests).
  static void ResetToDefaults();
  /// Reads the stored bindings (logging and replacing any that is unknown or doubled).
  static void Load();

  /// The player controls a key or controller button drives.
  static std::vector<std::string> ControlsForKey(const std::string& keyName);
  static std::vector<std::string> ControlsForPadButton(const std::string& buttonName);

  /// A key name SDL knows ("A", "Left Shift", "Keypad 5").
  static bool IsKeyName(const std::string& name);
  /// A controller button the game binds ("a", "leftshoulder", "dpup"; not the guide button).
  static bool IsPadButtonName(const std::string& name);
  /// Whether the input may go on the slot (the rules Bind checks).
  static bool Allowed(const std::string& control, BindingSlot slot, const std::string& input);

  /// The preference key of a slot ("Binding.Fire.Key", ".SecondKey", ".Pad"), a string.
  static std::string PrefKey(const std::string& control, BindingSlot slot);

  /// Raised after the bindings changed (a bind, a restore, a load).
  static inline Event<> OnChanged;
};
