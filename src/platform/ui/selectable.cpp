/*
 * Works out one state from the interactable flag, the canvas groups, the pointer flags and the
 * event system, and fades the target graphic to that state's colour. Pointer handlers change the
 * flags and reapply the tint at once. LateUpdate reapplies it each frame, since the other inputs
 * can change without a pointer event.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"

void Selectable::Awake() {
  // A copy made by Instantiate still points at the original's graphic: take our own instead.
  if (Graphic* g = targetGraphic.get();
      g && !g->transform()->IsChildOf(transform()) && g->transform() != transform())
    targetGraphic = nullptr;
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

// The order of the tests is the priority: a disabled widget does not show as pressed, and hovering
// hides selection. Leaving the widget does not end a press, as OnPointerExit clears only
// pointerInside_.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  EventSystem* es = EventSystem::current();
  if (pointerDown_ || (es && es->submitPressedGameObject() == gameObject()))
    return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  if (es && es->currentSelectedGameObject() == gameObject()) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::ApplyTransition() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  if (transition != Transition::ColorTint) {
    // White clears a tint left from before the transition was switched off.
    g->CrossFadeColor(Color::white());
    return;
  }
  Color c = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal:
      c = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  float m = colors.colorMultiplier;
  // Alpha is multiplied and capped too: a multiplier of 2 makes the default disabled colour
  // opaque.
  g->CrossFadeColor({std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
                     std::min(1.0f, c.a * m)});
}

void Selectable::LateUpdate() {
  ApplyTransition();
}

void Selectable::OnDisable() {
  // Otherwise a widget disabled during a press would come back pressed.
  pointerDown_ = pointerInside_ = false;
  if (Graphic* g = targetGraphic.get()) g->CrossFadeColor(Color::white());
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pointerDown_ = true;
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
  ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
  // No IsInteractable test here: a widget locked during a press must still let go.
  pointerDown_ = false;
  ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyTransition();
}
