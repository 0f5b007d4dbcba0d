/*
 * Holds an on/off state and keeps the checkmark and an optional group in step with it. Clicks,
 * submits and the public setters all end in Set, which applies the group's rule, stores the state,
 * tells the group and then the listeners.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/toggle_group.h"

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = g;
  // A disabled toggle registers later, in OnEnable.
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
  // No change means no event, but the checkmark is still brought into line.
  if (isOn_ == on) {
    ShowGraphic();
    return;
  }
  // The last toggle on in a group that must keep one stays on.
  ToggleGroup* g = group_.get();
  if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
    bool another = false;
    for (Toggle* t : g->ActiveToggles()) another = another || t != this;
    if (!another) return;
  }
  isOn_ = on;
  ShowGraphic();
  // isOn_ is already true here, so the others may switch off without breaking the keep-one rule,
  // and they are off before this toggle's listeners run.
  if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(this);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) {
  Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
  Set(on, false);
}

void Toggle::Flip() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  Flip();
}
void Toggle::OnSubmit() {
  Flip();
}
