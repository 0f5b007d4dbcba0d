#include "platform/input/control_bindings.h"

#include <SDL.h>

#include <map>

#include "platform/core/log.h"
#include "platform/store/player_prefs.h"

namespace {

using Slots = std::array<std::string, ControlBindings::SLOTS>;

const std::vector<std::pair<std::string, Slots>>& Starting() {
  static const std::vector<std::pair<std::string, Slots>> table{
      {"Left", {"A", "Left", "dpleft"}}, {"Right", {"D", "Right", "dpright"}},
      {"Up", {"W", "Up", "dpup"}},       {"Down", {"S", "Down", "dpdown"}},
      {"Fire", {"Space", "", "a"}},      {"Booster1", {"1", "", "x"}},
      {"Booster2", {"2", "", "y"}},      {"Booster3", {"3", "", "b"}},
      {"Pause", {"Escape", "", "start"}}};
  return table;
}

std::map<std::string, Slots, std::less<>>& Current() {
  static std::map<std::string, Slots, std::less<>> current = [] {
    std::map<std::string, Slots, std::less<>> m;
    for (const auto& [control, slots] : Starting()) m[control] = slots;
    return m;
  }();
  return current;
}

int Index(BindingSlot slot) {
  return static_cast<int>(slot);
}

bool IsPad(BindingSlot slot) {
  return slot == BindingSlot::Pad;
}

constexpr BindingSlot ALL_SLOTS[] = {BindingSlot::Key, BindingSlot::SecondKey, BindingSlot::Pad};

const char* SlotName(BindingSlot slot) {
  switch (slot) {
    case BindingSlot::Key:
      return "Key";
    case BindingSlot::SecondKey:
      return "SecondKey";
    case BindingSlot::Pad:
      return "Pad";
  }
  return "Key";
}

/// A stored value the slot may hold: a known name under the rules, or none on a key slot (a
/// swap can leave a key slot empty).
bool StoredValueFits(const std::string& control, BindingSlot slot, const std::string& v) {
  if (v.empty()) return !IsPad(slot);
  return ControlBindings::Allowed(control, slot, v);
}

void Write() {
  for (const auto& [control, slots] : Current())
    for (BindingSlot slot : ALL_SLOTS)
      PlayerPrefs::SetString(ControlBindings::PrefKey(control, slot), slots[Index(slot)]);
  PlayerPrefs::Save();
}

/// A control with no key in its first slot but one in its second shows it first.
void Promote(Slots& s) {
  if (s[0].empty() && !s[1].empty()) std::swap(s[0], s[1]);
}

}  // namespace

const std::vector<std::string>& ControlBindings::PlayerControls() {
  static const std::vector<std::string> controls = [] {
    std::vector<std::string> v;
    for (const auto& entry : Starting()) v.push_back(entry.first);
    return v;
  }();
  return controls;
}

std::string ControlBindings::Get(const std::string& control, BindingSlot slot) {
  auto it = Current().find(control);
  return it == Current().end() ? std::string() : it->second[Index(slot)];
}

std::string ControlBindings::Default(const std::string& control, BindingSlot slot) {
  for (const auto& [name, slots] : Starting())
    if (name == control) return slots[Index(slot)];
  return {};
}

bool ControlBindings::IsKeyName(const std::string& name) {
  if (name.empty()) return false;
  SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
  // SDL reads names in any case; keys arrive under its own spelling ("A", "Left Shift").
  return code != SDL_SCANCODE_UNKNOWN && name == SDL_GetScancodeName(code);
}

bool ControlBindings::IsPadButtonName(const std::string& name) {
  if (name.empty()) return false;
  SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
  if (b == SDL_CONTROLLER_BUTTON_INVALID || b == SDL_CONTROLLER_BUTTON_GUIDE) return false;
  const char* canonical = SDL_GameControllerGetStringForButton(b);
  return canonical && name == canonical;
}

bool ControlBindings::Allowed(const std::string& control, BindingSlot slot,
                              const std::string& input) {
  if (!Current().contains(control)) return false;
  if (IsPad(slot)) return IsPadButtonName(input);
  if (!IsKeyName(input)) return false;
  // Escape is the menus' way back; in a battle it can only pause.
  return input != "Escape" || control == "Pause";
}

BindResult ControlBindings::Bind(const std::string& control, BindingSlot slot,
                                 const std::string& input) {
  BindResult result;
  if (!Allowed(control, slot, input)) return result;
  auto& table = Current();
  Slots& own = table[control];
  std::string old = own[Index(slot)];
  result.bound = true;
  if (old == input) return result;
  // The holder of the input on the same device gives it up for this slot's old input.
  for (auto& [other, slots] : table) {
    for (BindingSlot s : ALL_SLOTS) {
      if (IsPad(s) != IsPad(slot) || slots[Index(s)] != input) continue;
      if (other == control && s == slot) continue;
      slots[Index(s)] = old;
      result.swappedControl = other;
      result.swappedSlot = s;
      result.swappedInput = old;
    }
  }
  own[Index(slot)] = input;
  for (auto& [name, slots] : table) Promote(slots);
  Write();
  OnChanged();
  return result;
}

void ControlBindings::ResetToDefaults() {
  for (const auto& [control, slots] : Starting()) Current()[control] = slots;
}

void ControlBindings::RestoreDefaults() {
  ResetToDefaults();
  Write();
  OnChanged();
}

void ControlBindings::Load() {
  auto& table = Current();
  ResetToDefaults();
  for (auto& [control, slots] : table) {
    for (BindingSlot slot : ALL_SLOTS) {
      std::string key = PrefKey(control, slot);
      if (!PlayerPrefs::HasKey(key)) continue;
      // A stored value that is not text reads as this, which no key or button is called.
      std::string v = PlayerPrefs::GetString(key, "(not text)");
      if (StoredValueFits(control, slot, v)) {
        slots[Index(slot)] = v;
      } else {
        Log::Warning("Control binding ", key, " = '", v, "' is not a usable ",
                     IsPad(slot) ? "button" : "key", "; using '", slots[Index(slot)], "'");
      }
    }
  }
  // Two controls on one input: each stored one of them goes back to its default. A default
  // may meet another stored value in turn, so this runs until every input has one control;
  // every round puts at least one slot back to its default (the defaults never collide).
  for (bool clash = true; clash;) {
    clash = false;
    std::map<std::pair<bool, std::string>, std::vector<std::pair<std::string, BindingSlot>>>
        holders;
    for (const auto& [control, slots] : table)
      for (BindingSlot slot : ALL_SLOTS)
        if (!slots[Index(slot)].empty())
          holders[{IsPad(slot), slots[Index(slot)]}].emplace_back(control, slot);
    for (const auto& [input, list] : holders) {
      if (list.size() < 2) continue;
      for (const auto& [control, slot] : list) {
        std::string fallback = Default(control, slot);
        if (table[control][Index(slot)] == fallback) continue;
        Log::Warning("Control binding ", PrefKey(control, slot), " = '", input.second,
                     "' is bound twice; using '", fallback, "'");
        table[control][Index(slot)] = fallback;
        clash = true;
      }
    }
  }
  for (auto& [name, slots] : table) Promote(slots);
  OnChanged();
}

std::vector<std::string> ControlBindings::ControlsForKey(const std::string& keyName) {
  std::vector<std::string> out;
  if (keyName.empty()) return out;
  for (const auto& [control, slots] : Starting()) {
    const Slots& now = Current()[control];
    if (now[0] == keyName || now[1] == keyName) out.push_back(control);
  }
  return out;
}

std::vector<std::string> ControlBindings::ControlsForPadButton(const std::string& buttonName) {
  std::vector<std::string> out;
  if (buttonName.empty()) return out;
  for (const auto& [control, slots] : Starting())
    if (Current()[control][2] == buttonName) out.push_back(control);
  return out;
}

std::string ControlBindings::PrefKey(const std::string& control, BindingSlot slot) {
  return "Binding." + control + "." + SlotName(slot);
}
