#include "battle/fade_died_tank_parts.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"

void FadeDiedTankParts::Start() {
  fadeTimer = VISIBLE_SECONDS;
  pictureDiedTankPart = GetComponent<SpriteRenderer>();
  // Parts without a picture of their own (joint holders, empty groups) have nothing to fade.
  if (pictureDiedTankPart)
    colorDiedTankPart = pictureDiedTankPart->color;
  else
    colorDiedTankPart.a = 0;
}

void FadeDiedTankParts::Update() {
  if (colorDiedTankPart.a <= 0 || !pictureDiedTankPart) return;
  fadeTimer -= Time::deltaTime;
  if (fadeTimer > 0) return;
  colorDiedTankPart.a = std::max(0.0f, colorDiedTankPart.a - FADE_PER_SECOND * Time::deltaTime);
  pictureDiedTankPart->color = colorDiedTankPart;
}
