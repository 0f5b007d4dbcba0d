#pragma once
// A pressable button: onClick runs when a pointer goes down and up on it (same pointer, no drag
// in between), or on Submit while it is selected, and only while it is interactable.

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

class Button : public Cloneable<Button, Selectable>,
               public IPointerClickHandler,
               public ISubmitHandler {
 public:
  UIEvent<> onClick;

  /// Clicks it as the pointer would: nothing when inactive or not interactable.
  void Press();
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit() override { Press(); }
};
