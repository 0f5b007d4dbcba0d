/*
 * Keeps the list of registered toggles and switches the others off when one reports that it is on.
 * The changes go through Toggle::Set, so listeners hear of them.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/ui/toggle.h"

void ToggleGroup::RegisterToggle(Toggle* t) {
  if (t && std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  std::erase(toggles_, t);
}

void ToggleGroup::OnDestroy() {
  for (Toggle* t : toggles_) t->group_ = nullptr;
  toggles_.clear();
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
  // Walks a copy because listeners called by Set may register or unregister toggles.
  for (Toggle* t : std::vector<Toggle*>(toggles_))
    if (t != toggle && t->isOn()) t->Set(false, true);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff() {
  bool keep = allowSwitchOff;
  // Lifted for the loop, as Set would otherwise refuse to switch off the last toggle; the old
  // value is restored afterwards.
  allowSwitchOff = true;
  for (Toggle* t : std::vector<Toggle*>(toggles_)) t->Set(false, true);
  allowSwitchOff = keep;
}
