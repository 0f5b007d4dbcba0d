#pragma once
// Keeps the battle camera 6 units ahead of and 0.4 above the player's tank, easing towards it.
// The battle controller hands it each new tank and it stops when told (the tank was destroyed).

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

  /// Follows this tank from now on. A follow that was stopped starts again with a jump to the
  /// tank's framing; a running one eases over to it.
  void Follow(Transform* tank);
  /// Stops where the camera is, until the next Follow.
  void StopFollowing();

  /// Jumps to the framing of the tank it follows, if any.
  void OnEnable() override;
  /// Eases each coordinate camMoveSpeed x step of the way (at most all of it) towards the
  /// framing; stands still without a tank.
  void FixedUpdate() override;
};
