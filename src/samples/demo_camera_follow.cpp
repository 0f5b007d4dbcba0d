/*
 * Eases the camera towards target plus offset, or snaps it there, keeping its own z.
 */
#include "samples/demo_camera_follow.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"

float DemoCameraFollow::GapLeft(float k, float dt) {
  return std::exp(-k * dt);
}

void DemoCameraFollow::Snap() {
  if (!target) return;
  Vector3 t = target->position();
  Vector3 p = transform()->position();
  transform()->SetPosition({t.x + offset.x, t.y + offset.y, p.z});
}

void DemoCameraFollow::Update() {
  if (!target) return;
  Vector3 t = target->position();
  Vector3 p = transform()->position();
  // With sharpness 3 at 60 frames per second, exp(-0.05) leaves about 95% of the gap.
  float keep = GapLeft(sharpness, Time::deltaTime);
  Vector3 want{t.x + offset.x, t.y + offset.y, p.z};
  transform()->SetPosition(want + (p - want) * keep);
}
