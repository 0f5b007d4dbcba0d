#include "samples/demo_parallax_layer.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

float DemoParallaxLayer::AnchorX(float cameraX, float cameraOriginX, float originX,
                                 float parallaxX) {
  return originX + (cameraX - cameraOriginX) * parallaxX;
}

int DemoParallaxLayer::NearestCopy(float cameraX, float anchorX, float tile) {
  if (tile <= 0) return 0;
  return static_cast<int>(std::floor((cameraX - anchorX) / tile + 0.5f));
}

void DemoParallaxLayer::LateUpdate() {
  Camera* cam = Camera::main();
  if (!cam) return;
  Vector3 c = cam->transform()->position();
  float ax = AnchorX(c.x, cameraOrigin.x, origin.x, parallax.x);
  float y = origin.y + (c.y - cameraOrigin.y) * parallax.y;
  int k = NearestCopy(c.x, ax, tileWidth);
  // The band object sits on the copy nearest the camera; its children are laid out at
  // -1, 0, +1 tiles around it when the scene is built.
  Vector3 p = transform()->localPosition();
  transform()->SetLocalPosition({ax + static_cast<float>(k) * tileWidth, y, p.z});
}
