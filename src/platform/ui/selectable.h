#pragma once
// Base of the widgets the pointer works: tints its target graphic by state (normal, highlighted
// under the mouse, pressed (by the pointer or by Submit), selected, disabled) and answers whether
// it can be used now. The keyboard focus itself is drawn by FocusFrame.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handlers.h"

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor = Color::FromBytes(245, 245, 245);
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color selectedColor = Color::FromBytes(245, 245, 245);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  /// Multiplies the state colours (kept at 1 by most panels).
  float colorMultiplier = 1;
};

class Selectable : public Cloneable<Selectable>,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  /// False: no clicks, no drags, drawn with disabledColor.
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  /// Tinted by state; the Graphic on this object when left empty.
  Ref<Graphic> targetGraphic;
  /// Keyboard and gamepad navigation that starts with nothing selected lands here first (when
  /// it is shown), before the top-left-most selectable.
  bool defaultFocus = false;

  /// interactable, and no CanvasGroup above forbids it.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  bool isPointerDown() const { return pointerDown_; }
  bool isPointerInside() const { return pointerInside_; }

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

  /// Applies the tint of the current state now (LateUpdate does it every frame).
  void ApplyTransition();

 private:
  bool pointerDown_ = false;
  bool pointerInside_ = false;
};
