#include "battle/world/camera_follow.h"

#include <algorithm>

#include "battle/game_manager_cs.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace {

Transform* SelectedTank() {
  GameManagerCS* manager = GameManagerCS::Instance.get();
  if (!manager || !manager->selectedTank) return nullptr;
  return manager->selectedTank->transform();
}

}  // namespace

Vector3 CameraFollow::TargetFor(Vector3 tank) {
  return {tank.x + OFFSET_X, tank.y + OFFSET_Y, CAMERA_Z};
}

void CameraFollow::OnEnable() {
  if (Transform* tank = SelectedTank()) playerTank = tank;
  if (playerTank) transform()->SetPosition(TargetFor(playerTank->position()));
}

void CameraFollow::FixedUpdate() {
  GameManagerCS* manager = GameManagerCS::Instance.get();
  if (manager && manager->isDead) return;
  // A new tank replaces the old one after a respawn; follow whichever is current.
  if (Transform* tank = SelectedTank()) playerTank = tank;
  if (!playerTank) return;
  float t = std::clamp(camMoveSpeed * Time::fixedDeltaTime, 0.0f, 1.0f);
  transform()->SetPosition(
      Vector3::Lerp(transform()->position(), TargetFor(playerTank->position()), t));
}
