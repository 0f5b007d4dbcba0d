#pragma once
// Drives the player's tank: left, right and stop become wheel motor speeds that ramp over the
// engine's times, a hull torque while accelerating, track scrolling, dust, smoke and engine
// sounds. Holds the tank's health; at zero it ends the battle and breaks the tank apart.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/physics/joint2d.h"
// Complete joint types: tank builders fill the joint lists from plain pointers.
#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/wheel_joint2d.h"

class Game_Database;
struct Tank_Data;
class Rigidbody2D;
class LineRenderer;
class ParticleSystem;
class AudioSource;
class HealthBar;

class PlayerTankMovement : public Component {
 public:
  enum class moveState : int32_t { Stop = 0, Acceleration = 1, Deceleration = 2 };
  enum class directionState : int32_t { Left = 0, Right = 1 };
  enum class uiMove : int32_t { Move = 0, Stop = 1 };

  /// Makes every player tank stop (the end panel opened).
  static inline Event<> OnStopPlayerTank;

  std::string tankName;
  Game_Database* Game_DB = nullptr;
  const Tank_Data* Tank_DB = nullptr;
  /// One wheel: its sprite width is the wheel diameter; its spin drives the track texture.
  Ref<Rigidbody2D> wheelBody;
  std::vector<Ref<LineRenderer>> trackLines;
  std::vector<Ref<WheelJoint2D>> wheels;
  std::vector<Ref<HingeJoint2D>> hingeWheels;
  JointMotor2D mot;
  float bottomWheelSize = 1;
  Ref<ParticleSystem> backDust, frontDust, smoke;
  Ref<AudioSource> audioSourceEngineIdle, audioSourceEngineMove;
  float soundMoveMaxVolume = 0.2f;
  float soundMoveAccelerationPerSec = 0;
  float soundMoveDecelerationPerSec = 0;
  float velocitySpeed = 0;
  /// Current motor speed, degrees per second (positive rolls left).
  float speed = 0;
  float maxSpeed = 0;
  float timeAcceleration = 1, timeDeceleration = 1;
  float acceleratePerSec = 0;
  float decelerateperSec = 0;
  float moveTorque = 0;
  float maxHealth = 0;
  float health = 0;
  moveState _moveState = moveState::Deceleration;
  directionState _directionState = directionState::Right;
  uiMove _uiMove = uiMove::Stop;
  Ref<HealthBar> healthBar;
  Ref<Rigidbody2D> rb2D;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  /// Maximum torque of every joint motor, N m.
  static constexpr float MOTOR_TORQUE = 1000;
  /// Reversing to the left tops out at maxSpeed / REVERSE_PENALTY.
  static constexpr float REVERSE_PENALTY = 1.3f;
  /// Dust flies when the motor turns faster than this (degrees per second)...
  static constexpr float DUST_MIN_SPEED = 200;
  /// ...and the hull moves slower than |speed| / DUST_SLIP (the wheels spin in place).
  static constexpr float DUST_SLIP = 355;
  static constexpr float DUST_RATE = 20;
  static constexpr float SMOKE_IDLE_RATE = 3;
  static constexpr float SMOKE_MOVE_RATE = 25;
  /// The idle engine rises to this volume at IDLE_VOLUME_PER_SEC.
  static constexpr float IDLE_MAX_VOLUME = 0.07f;
  static constexpr float IDLE_VOLUME_PER_SEC = 0.1f;
  /// Track texture scroll per wheel degree per second.
  static constexpr float TRACK_SCROLL_DIVISOR = 4000;

  void Move_Right();
  void Move_Left();
  void Move_Stop();
  /// Loses health; at zero or below the tank is destroyed (once).
  void Damage(float damage);
  /// Regains heal percent of the maximum health, rounded up, capped at the maximum.
  void Heal(float heal);

 private:
  /// Sets every wheel joint to mot and every hinge joint to half its speed.
  void ApplyMotor();
  float DustRate() const;
};
