#pragma once
// What the player's tank and an enemy tank drive with: the wheels and their joint motors, the
// tracks, the dust and exhaust emitters and the two engine sounds, and the motor speed with its
// ramps between rest and top speed. Both tank controllers are built on it; each decides when to
// speed up and when to brake, and this says how a step of either goes.

#include <vector>

#include "platform/core/object.h"
#include "platform/physics/joint2d.h"
// Complete joint types: tank builders fill the joint lists from plain pointers.
#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/wheel_joint2d.h"

class AudioSource;
class LineRenderer;
class ParticleSystem;
class Rigidbody2D;

class TankRunningGear {
 public:
  /// Maximum torque of every joint motor, N m.
  static constexpr float MOTOR_TORQUE = 1000;
  /// Dust flies when the motor turns faster than this (degrees per second)...
  static constexpr float DUST_MIN_SPEED = 200;
  /// ...and the hull moves slower than |speed| / DUST_SLIP (the wheels spin in place).
  static constexpr float DUST_SLIP = 355;
  static constexpr float DUST_RATE = 20;
  /// Exhaust puffs a second while the engine idles or brakes.
  static constexpr float SMOKE_IDLE_RATE = 3;
  /// The idle engine rises by this much volume a second.
  static constexpr float IDLE_VOLUME_PER_SEC = 0.1f;
  /// Track texture scroll per wheel degree per second.
  static constexpr float TRACK_SCROLL_DIVISOR = 4000;

  /// One wheel: its sprite width is the wheel diameter; its spin drives the track texture.
  Ref<Rigidbody2D> wheelBody;
  std::vector<Ref<LineRenderer>> trackLines;
  std::vector<Ref<WheelJoint2D>> wheels;
  std::vector<Ref<HingeJoint2D>> hingeWheels;
  JointMotor2D mot{0, MOTOR_TORQUE};
  /// World units.
  float bottomWheelSize = 1;
  Ref<ParticleSystem> backDust, frontDust, smoke;
  Ref<AudioSource> audioSourceEngineIdle, audioSourceEngineMove;
  /// Loudest moving-engine volume.
  float soundMoveMaxVolume;
  /// Volume per second.
  float soundMoveAccelerationPerSec = 0;
  float soundMoveDecelerationPerSec = 0;
  /// |hull velocity x|, units per second.
  float velocitySpeed = 0;
  /// Current motor speed, degrees per second (positive rolls left).
  float speed = 0;
  /// Degrees per second.
  float maxSpeed = 0;
  /// Seconds.
  float timeAcceleration = 1, timeDeceleration = 1;
  /// Signed change of speed per second while accelerating.
  float acceleratePerSec = 0;
  /// Change of speed per second while braking.
  float deceleratePerSec = 0;
  /// Hull torque while accelerating.
  float moveTorque = 0;

  explicit TankRunningGear(float loudestMoveVolume) : soundMoveMaxVolume(loudestMoveVolume) {}

  /// bottomWheelSize from the width of the wheel's picture, when it has one that is not empty.
  void MeasureWheel();
  /// Holds both times at 1 ms at least (a zero would divide by zero), puts the motor at rest and
  /// sets the ramps from maxSpeed and the times: the speed's, and the moving engine's, which
  /// reaches soundRampVolume over either time.
  void SetRamps(float soundRampVolume);
  void SetEmitterRates(float backDustRate, float frontDustRate, float smokeRate);
  /// Volume 0, then playing, or stopped while sound is off.
  static void StartEngineSound(AudioSource* source, bool soundOn);
  void StopEngineSounds();
  /// Once a frame: the idle engine grows louder up to maxVolume.
  void RaiseIdleVolume(float maxVolume);

  /// DUST_RATE while the wheels spin in place (see DUST_MIN_SPEED and DUST_SLIP), else 0.
  float DustRate() const;
  /// One fixed step of speeding up: the exhaust at smokeRate, the moving engine louder, speed
  /// on by acceleratePerSec * dt up to maxSpeed rolling right or leftTopSpeed rolling left, the
  /// hull's slip taken and moveTorque on the hull (positive rolling right). Spinning wheels throw
  /// dust behind them: off the back wheels while the tank rolls the way it faces.
  void Accelerate(float dt, Rigidbody2D* hull, bool right, float leftTopSpeed, float smokeRate,
                  bool facesRight);
  /// One fixed step of braking: the exhaust idles, the moving engine fades and speed comes
  /// deceleratePerSec * dt closer to 0 without passing it. True once at rest, when the motors
  /// are stopped and the dust is off.
  bool Brake(float dt, bool rollingRight);
  /// While the motor turns: the motors take speed and the tracks scroll with the wheel.
  void Roll();
  /// Motor speed mot.motorSpeed on every wheel joint, half of it on every hinge joint, each with
  /// MOTOR_TORQUE.
  void ApplyMotor();
};
