#pragma once
// An on/off switch: a click flips it (in a group that does not allow switching off, an on toggle
// stays on); the checkmark graphic shows while it is on.

#include "platform/core/object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

class ToggleGroup;

class Toggle : public Cloneable<Toggle, Selectable>,
               public IPointerClickHandler,
               public ISubmitHandler {
 public:
  /// The checkmark; enabled while on.
  Ref<Graphic> graphic;
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Listeners hear of a change; joining a group's "on" turns the others off.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void Flip();
  void ShowGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};
