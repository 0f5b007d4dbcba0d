#pragma once
// A backdrop layer that copies a share of the camera's motion and wraps around so one picture
// repeats endlessly.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class Transform;
struct Sprite;

class ParallaxBackground : public Component {
 public:
  /// Share of the camera's motion copied per axis (1 keeps the layer fixed on screen).
  Vector2 parallaxEffectMultiplier;
  /// The main camera, taken at start when not set.
  Ref<Transform> cameraTransform;
  Vector3 lastCameraPosition;
  /// Width of the layer's picture in world units; the layer wraps by it.
  float textureUnitSizeX = 1;

  /// Width in world units of a sprite shown at local x scale scaleX.
  static float UnitWidth(const Sprite& sprite, float scaleX);

  /// Takes the camera and its position, and the picture's width from the SpriteRenderer here.
  void Start() override;
  /// Copies the share of the camera's motion, then wraps the layer next to the camera once it
  /// is a picture's width or more away.
  void LateUpdate() override;
};
