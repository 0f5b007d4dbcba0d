/*
 * Turns a tank's steps of speeding up and braking into joint motor speeds, engine volume, dust and
 * exhaust. The shared state is speed: Accelerate and Brake ramp it, Roll copies it into mot, and
 * ApplyMotor hands that to the joints. SetRamps has to run before the first step, because the
 * rates per second start at 0.
 */
#include "battle/tank_running_gear.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace {

void SetRate(ParticleSystem* emitter, float rate) {
  if (emitter) emitter->rateOverTime = rate;
}

}  // namespace

void TankRunningGear::MeasureWheel() {
  if (!wheelBody) return;
  if (auto* picture = wheelBody->GetComponent<SpriteRenderer>()) {
    float width = picture->bounds().size().x;
    if (width > 0) bottomWheelSize = width;
  }
}

void TankRunningGear::SetRamps(float soundRampVolume) {
  timeAcceleration = std::max(timeAcceleration, 1e-3f);
  timeDeceleration = std::max(timeDeceleration, 1e-3f);
  speed = 0;
  // Takes the sign of maxSpeed, so a positive maxSpeed gives a ramp to the left. Accelerate adds
  // the rate as it stands, so rolling right needs it negated after this call.
  acceleratePerSec = maxSpeed / timeAcceleration;
  deceleratePerSec = maxSpeed / timeDeceleration;
  soundMoveAccelerationPerSec = soundRampVolume / timeAcceleration;
  soundMoveDecelerationPerSec = soundRampVolume / timeDeceleration;
}

void TankRunningGear::SetEmitterRates(float backDustRate, float frontDustRate, float smokeRate) {
  SetRate(backDust, backDustRate);
  SetRate(frontDust, frontDustRate);
  SetRate(smoke, smokeRate);
}

void TankRunningGear::StartEngineSound(AudioSource* source, bool soundOn) {
  if (!source) return;
  source->volume = 0;
  if (soundOn)
    source->Play();
  else
    source->Stop();
}

void TankRunningGear::StopEngineSounds() {
  if (audioSourceEngineIdle) audioSourceEngineIdle->Stop();
  if (audioSourceEngineMove) audioSourceEngineMove->Stop();
}

void TankRunningGear::RaiseIdleVolume(float maxVolume) {
  // The limit is tested before the step, so the volume can end up to one frame's rise above
  // maxVolume.
  if (audioSourceEngineIdle && audioSourceEngineIdle->volume < maxVolume)
    audioSourceEngineIdle->volume += IDLE_VOLUME_PER_SEC * Time::deltaTime;
}

float TankRunningGear::DustRate() const {
  float spin = std::fabs(speed);
  // At a speed of -710 the limit is 710 / 355 = 2, so dust flies while the hull moves slower than
  // 2 units per second.
  return spin > DUST_MIN_SPEED && velocitySpeed < spin / DUST_SLIP ? DUST_RATE : 0;
}

void TankRunningGear::Accelerate(float dt, Rigidbody2D* hull, bool right, float leftTopSpeed,
                                 float smokeRate, bool facesRight) {
  SetRate(smoke, smokeRate);
  if (AudioSource* engine = audioSourceEngineMove.get();
      engine && engine->volume < soundMoveMaxVolume)
    engine->volume =
        std::min(soundMoveMaxVolume, engine->volume + soundMoveAccelerationPerSec * dt);
  speed += acceleratePerSec * dt;
  velocitySpeed = hull ? std::fabs(hull->velocity().x) : 0;
  if (right) {
    // Rolling right is negative speed, so top speed is a lower bound here and an upper bound in
    // the other branch.
    speed = std::max(speed, -maxSpeed);
    if (hull) hull->AddTorque(moveTorque);
  } else {
    speed = std::min(speed, leftTopSpeed);
    if (hull) hull->AddTorque(-moveTorque);
  }
  // DustRate reads speed and velocitySpeed, so both must already hold this step's values.
  float dust = DustRate();
  bool forward = right == facesRight;
  SetRate(backDust, forward ? dust : 0);
  SetRate(frontDust, forward ? 0 : dust);
}

bool TankRunningGear::Brake(float dt, bool rollingRight) {
  SetRate(smoke, SMOKE_IDLE_RATE);
  if (AudioSource* engine = audioSourceEngineMove.get(); engine && engine->volume > 0)
    engine->volume = std::max(0.0f, engine->volume - soundMoveDecelerationPerSec * dt);
  // rollingRight must match the sign of speed, or the clamp drops speed to 0 in one step. With
  // speed -5 and a step of 8, the sum 3 is cut to 0.
  if (rollingRight)
    speed = std::min(speed + deceleratePerSec * dt, 0.0f);
  else
    speed = std::max(speed - deceleratePerSec * dt, 0.0f);
  // An exact comparison works because the clamps above yield exactly 0 at the end of the ramp.
  if (speed != 0) return false;
  mot.motorSpeed = 0;
  SetRate(backDust, 0);
  SetRate(frontDust, 0);
  // Roll returns early at speed 0, so the joints would keep their last motor speed if the zero
  // were not sent from here.
  ApplyMotor();
  return true;
}

void TankRunningGear::Roll() {
  if (speed == 0) return;
  mot.motorSpeed = speed;
  float spin = wheelBody ? wheelBody->angularVelocity() : 0;
  for (const auto& track : trackLines)
    if (track) track->textureOffset += spin / TRACK_SCROLL_DIVISOR;
  ApplyMotor();
}

void TankRunningGear::ApplyMotor() {
  for (const auto& wheel : wheels) {
    if (!wheel) continue;
    wheel->useMotor = true;
    wheel->motor = JointMotor2D{mot.motorSpeed, MOTOR_TORQUE};
  }
  for (const auto& hinge : hingeWheels) {
    if (!hinge) continue;
    hinge->useMotor = true;
    hinge->motor = JointMotor2D{mot.motorSpeed * 0.5f, MOTOR_TORQUE};
  }
}
