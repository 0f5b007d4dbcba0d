#pragma once
// What the player's and the enemies' driving share: turning the wheels and scrolling the tracks.

#include <vector>

#include "platform/core/object.h"

class WheelJoint2D;
class HingeJoint2D;
class LineRenderer;
class Rigidbody2D;

namespace TankDrive {
/// Motor speed (degrees per second, positive rolls left) on every wheel joint, half of it on
/// every hinge joint, each with maxTorque.
void DriveWheels(const std::vector<Ref<WheelJoint2D>>& wheels,
                 const std::vector<Ref<HingeJoint2D>>& hinges, float motorSpeed, float maxTorque);
/// Moves the tracks' texture on by the wheel's spin (degrees per second) over divisor.
void ScrollTracks(const std::vector<Ref<LineRenderer>>& tracks, const Rigidbody2D* wheel,
                  float divisor);
}  // namespace TankDrive
