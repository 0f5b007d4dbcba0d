/*
 * Runs one activity and interactability check before any click listener is invoked.
 */
#include "platform/ui/button.h"

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}
