/*
 * Sets one motor speed on a group of wheel and hinge joints and shifts track textures by a wheel's
 * spin. Neither function keeps state of its own, and both skip empty references in their lists.
 */
#include "battle/tank_drive.h"

#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/wheel_joint2d.h"
#include "platform/render/line_renderer.h"

void TankDrive::DriveWheels(const std::vector<Ref<WheelJoint2D>>& wheels,
                            const std::vector<Ref<HingeJoint2D>>& hinges, float motorSpeed,
                            float maxTorque) {
  for (const auto& wheel : wheels) {
    if (!wheel) continue;
    wheel->useMotor = true;
    wheel->motor = JointMotor2D{motorSpeed, maxTorque};
  }
  for (const auto& hinge : hinges) {
    if (!hinge) continue;
    hinge->useMotor = true;
    hinge->motor = JointMotor2D{motorSpeed * 0.5f, maxTorque};
  }
}

void TankDrive::ScrollTracks(const std::vector<Ref<LineRenderer>>& tracks, const Rigidbody2D* wheel,
                             float divisor) {
  // Without a wheel the tracks stand still. No frame time enters, so the call rate sets the pace:
  // a spin of 400 over a divisor of 4000 adds 0.1 per call.
  float spin = wheel ? wheel->angularVelocity() : 0;
  for (const auto& track : tracks)
    if (track) track->textureOffset += spin / divisor;
}
