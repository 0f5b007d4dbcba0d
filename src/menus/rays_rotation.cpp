/*
 * Scales the turn by frame time, so the frame rate does not change its pace.
 */
#include "menus/rays_rotation.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

void RaysRotation::Update() {
  transform()->Rotate(DEGREES_PER_SECOND * Time::deltaTime);
}
