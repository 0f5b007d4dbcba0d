#pragma once
// What the "Cancel" control (Escape, Backspace, gamepad B) does on a screen or a panel: the
// topmost active handler (the one drawn last) runs its action, or presses its cancel button when
// it has no action. A handler that captures focus also keeps keyboard and gamepad navigation
// inside its object while it is active, so the focus never wanders behind an open popup.

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

class Button;
class Transform;

class CancelHandler : public Cloneable<CancelHandler> {
 public:
  /// Runs on Cancel; when empty, cancelButton is pressed instead.
  std::function<void()> onCancel;
  /// Pressed on Cancel (as the pointer would: nothing while it is hidden or not interactable).
  Ref<Button> cancelButton;
  /// Navigation stays among the selectables under this object while it is active. A screen's
  /// own Back handler leaves it off, so every button of the screen stays reachable.
  bool capturesFocus = true;

  /// Runs the action; true when there was one to run.
  bool Cancel();
  /// An active handler captures focus somewhere: its panel is navigated even where the screen
  /// leaves navigation off (a battle's end panel).
  static bool AnyCapturesFocus();

  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline std::vector<CancelHandler*> enabled_;
};

/// A popup or panel: Cancel runs onCancel while it is shown, and navigation stays inside it.
CancelHandler* AddCancelHandler(Transform* panel, std::function<void()> onCancel);
/// The same, pressing the panel's own Close or Back button.
CancelHandler* AddCancelButton(Transform* panel, Button* button);
/// A whole screen's Back: Cancel presses it when no panel in front takes the Cancel first.
CancelHandler* AddScreenBack(Transform* screenRoot, Button* back);
CancelHandler* AddScreenBack(Transform* screenRoot, std::function<void()> onBack);
