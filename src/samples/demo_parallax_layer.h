#pragma once
// A backdrop band that follows the camera by a fraction of its motion (1 stays fixed on the
// screen, 0 stays in the world) and wraps its copies of one picture around, so a band a few
// screens wide covers a hill of any length.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class DemoParallaxLayer : public Component {
 public:
  /// Share of the camera's motion the band takes on, per axis.
  Vector2 parallax{0.9f, 0.9f};
  /// World units between two copies of the picture.
  float tileWidth = 20;
  /// Band position while the camera stands at cameraOrigin.
  Vector2 origin;
  Vector2 cameraOrigin;

  /// World x of the band's anchor and the index of the copy nearest the camera, for a camera
  /// at cameraX: copies k - 1, k, k + 1 stand at anchor + (k + i) * tileWidth.
  static float AnchorX(float cameraX, float cameraOriginX, float originX, float parallaxX);
  static int NearestCopy(float cameraX, float anchorX, float tileWidth);

  void LateUpdate() override;
};
