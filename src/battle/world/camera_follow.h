#pragma once
// Keeps the battle camera 6 units ahead of and 0.4 above the player's tank, easing towards it.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class Transform;

class CameraFollow : public Component {
 public:
  Ref<Transform> playerTank;
  /// Easing rate per second.
  float camMoveSpeed = 4;

  /// Where the camera frames the tank: 6 units ahead, 0.4 above, at z -20.
  static constexpr float OFFSET_X = 6;
  static constexpr float OFFSET_Y = 0.4f;
  static constexpr float CAMERA_Z = -20;
  static Vector3 TargetFor(Vector3 tankPosition);

  /// Takes the battle's selected tank (when there is one) and jumps to its framing at once.
  void OnEnable() override;
  /// Eases each coordinate camMoveSpeed x step of the way (at most all of it) towards the
  /// framing, unless the player is dead or there is no tank.
  void FixedUpdate() override;
};
