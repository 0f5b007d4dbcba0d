/*
 * Moves a backdrop layer by a share of the camera's motion since the last frame. Start records the
 * camera position that the first LateUpdate measures from, and LateUpdate renews it each time.
 * Once the camera is a picture width away, the layer is put back within one width of it.
 */
#include "battle/world/parallax_background.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

float ParallaxBackground::UnitWidth(const Sprite& sprite, float scaleX) {
  // Zero pixels per unit would divide by zero; the 0 returned instead turns wrapping off in
  // LateUpdate. Otherwise 1024 pixels at 100 per unit and scale 2 give 20.48.
  if (sprite.pixelsPerUnit <= 0) return 0;
  return sprite.rect.width / sprite.pixelsPerUnit * scaleX;
}

void ParallaxBackground::Start() {
  if (!cameraTransform) {
    if (Camera* cam = Camera::main()) cameraTransform = cam->transform();
  }
  if (cameraTransform) lastCameraPosition = cameraTransform->position();
  auto* picture = GetComponent<SpriteRenderer>();
  if (picture && picture->sprite) {
    textureUnitSizeX = UnitWidth(*picture->sprite, transform()->localScale().x);
  }
}

void ParallaxBackground::LateUpdate() {
  if (!cameraTransform) return;
  Vector3 cam = cameraTransform->position();
  Vector3 delta = cam - lastCameraPosition;
  transform()->Translate(
      {delta.x * parallaxEffectMultiplier.x, delta.y * parallaxEffectMultiplier.y, 0});
  lastCameraPosition = cam;

  if (textureUnitSizeX <= 0) return;
  Vector3 p = transform()->position();
  float gap = cam.x - p.x;
  if (std::fabs(gap) >= textureUnitSizeX) {
    // fmod keeps the sign of the gap, so the picture lands where its repeat would have been.
    transform()->SetPosition({cam.x + std::fmod(gap, textureUnitSizeX), p.y, p.z});
  }
}
