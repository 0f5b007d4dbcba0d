#include "battle/world/camera_follow.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

Vector3 CameraFollow::TargetFor(Vector3 tank) {
  return {tank.x + OFFSET_X, tank.y + OFFSET_Y, CAMERA_Z};
}

void CameraFollow::Follow(Transform* tank) {
  playerTank = tank;
  SetEnabled(true);
}

void CameraFollow::StopFollowing() {
  SetEnabled(false);
}

void CameraFollow::OnEnable() {
  if (playerTank) transform()->SetPosition(TargetFor(playerTank->position()));
}

void CameraFollow::FixedUpdate() {
  if (!playerTank) return;
  float t = std::clamp(camMoveSpeed * Time::fixedDeltaTime, 0.0f, 1.0f);
  transform()->SetPosition(
      Vector3::Lerp(transform()->position(), TargetFor(playerTank->position()), t));
}
