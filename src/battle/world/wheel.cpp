/*
 * Copies position only; without a wheel set, the point stays put.
 */
#include "battle/world/wheel.h"

#include "platform/core/transform.h"

void Wheel::Follow() {
  if (pos) transform()->SetPosition(pos->position());
}
