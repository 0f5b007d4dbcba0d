#pragma once
// One picture of a bar whose visible share grows from its left edge: the sprite is drawn with a
// left pivot and its width is fullWidth * fillAmount.

#include "platform/core/component.h"
#include "platform/core/object.h"

class SpriteRenderer;

class BarFill : public Cloneable<BarFill> {
 public:
  /// The drawn picture; its sprite should have its pivot on the left edge.
  Ref<SpriteRenderer> picture;
  /// Width of the full bar, local world units.
  float fullWidth = 1;
  /// Height of the bar, local world units.
  float height = 0.1f;

  /// Share of the bar shown, 0..1.
  float fillAmount() const { return fillAmount_; }
  /// Clamps to 0..1 and resizes the picture.
  void SetFillAmount(float amount);

  void Awake() override;

 private:
  float fillAmount_ = 1;
  void Apply();
};
