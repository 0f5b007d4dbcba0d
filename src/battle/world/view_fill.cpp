/*
 * Recomputes the scale in every LateUpdate, so the picture keeps covering the view when the window
 * or the camera size changes.
 */
#include "battle/world/view_fill.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

float ViewFill::CoverScale(Vector2 picture, Vector2 view) {
  if (picture.x <= 0 || picture.y <= 0) return 1;
  // The larger ratio wins: a 10 by 8 picture in a 20 by 10 view grows by 2, not 1.25.
  return std::max({1.0f, view.x / picture.x, view.y / picture.y});
}

void ViewFill::LateUpdate() {
  Camera* camera = GetComponentInParent<Camera>();
  auto* picture = GetComponent<SpriteRenderer>();
  if (!camera || !picture || !picture->sprite) return;
  float halfHeight = camera->orthographicSize;
  Vector2 view{2 * halfHeight * camera->aspect(), 2 * halfHeight};
  float grow = CoverScale(picture->drawnSize(), view);
  transform()->SetLocalScale({grow, grow, 1});
}
