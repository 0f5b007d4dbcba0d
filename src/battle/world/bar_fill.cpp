/*
 * Sizes a bar's sprite to a stored share of its full width, keeping the share until a picture is
 * there.
 */
#include "battle/world/bar_fill.h"

#include <algorithm>

#include "platform/render/sprite_renderer.h"

void BarFill::SetFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
  Apply();
}

void BarFill::Awake() {
  if (!picture) picture = GetComponent<SpriteRenderer>();
  Apply();
}

void BarFill::Apply() {
  if (!picture) return;
  picture->size = Vector2{fullWidth * fillAmount_, height};
}
