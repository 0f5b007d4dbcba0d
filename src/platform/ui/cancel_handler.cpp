/*
 * Keeps a static list of enabled handlers and carries out the Cancel action of a single one. The
 * free functions attach a handler to an object; the screen variants build on the panel ones and
 * then turn focus capture off.
 */
#include "platform/ui/cancel_handler.h"

#include <algorithm>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"

bool CancelHandler::Cancel() {
  // The callback wins when both it and a button are set.
  if (onCancel) {
    onCancel();
    return true;
  }
  // A hidden or inert button falls through to false, which tells the caller that nothing ran.
  if (Button* b = cancelButton.get(); b && b->isActiveAndEnabled() && b->IsInteractable()) {
    b->Press();
    return true;
  }
  return false;
}

bool CancelHandler::AnyCapturesFocus() {
  for (CancelHandler* h : enabled_)
    if (h->capturesFocus && h->alive() && h->isActiveAndEnabled()) return true;
  return false;
}

void CancelHandler::OnEnable() {
  enabled_.push_back(this);
}

void CancelHandler::OnDisable() {
  std::erase(enabled_, this);
}

CancelHandler* AddCancelHandler(Transform* panel, std::function<void()> onCancel) {
  if (!panel) return nullptr;
  auto* h = panel->gameObject()->AddComponent<CancelHandler>();
  h->onCancel = std::move(onCancel);
  return h;
}

CancelHandler* AddCancelButton(Transform* panel, Button* button) {
  // A null panel gives a null handler, so callers check the result before touching it.
  if (!panel) return nullptr;
  auto* h = panel->gameObject()->AddComponent<CancelHandler>();
  h->cancelButton = button;
  return h;
}

CancelHandler* AddScreenBack(Transform* screenRoot, Button* back) {
  CancelHandler* h = AddCancelButton(screenRoot, back);
  if (h) h->capturesFocus = false;
  return h;
}

CancelHandler* AddScreenBack(Transform* screenRoot, std::function<void()> onBack) {
  CancelHandler* h = AddCancelHandler(screenRoot, std::move(onBack));
  if (h) h->capturesFocus = false;
  return h;
}
