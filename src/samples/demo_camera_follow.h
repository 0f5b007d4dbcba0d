#pragma once
// Keeps the camera on a target with a smooth lag: each frame it closes the same share of the
// gap per second whatever the frame rate. It moves in Update, after the physics has placed the
// target, so the backdrop bands (LateUpdate) read where the camera is this frame.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class Transform;

class DemoCameraFollow : public Component {
 public:
  Ref<Transform> target;
  /// World units from the target to the camera centre.
  Vector2 offset{1, 2.5f};
  /// 1/s: how fast the gap closes (the gap shrinks by e^(-sharpness * dt) each frame).
  float sharpness = 3;

  /// Share of the gap left after dt seconds.
  static float GapLeft(float sharpness, float dt);
  /// Puts the camera on the target at once (scene start, reset).
  void Snap();
  void Update() override;
};
