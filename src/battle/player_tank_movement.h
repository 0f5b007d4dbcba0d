#pragma once
// Drives the player's tank: left, right and stop become wheel motor speeds that ramp over the
// engine's times, a hull torque while accelerating, track scrolling, dust, smoke and engine
// sounds. Holds the tank's health; at zero it ends the battle and breaks the tank apart.

#include <string>

#include "battle/tank_running_gear.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

class Game_Database;
struct Tank_Data;
class Rigidbody2D;
class HealthBar;

class PlayerTankMovement : public Component, public TankRunningGear {
 public:
  enum class moveState : int32_t { Stop = 0, Acceleration = 1, Deceleration = 2 };
  enum class directionState : int32_t { Left = 0, Right = 1 };
  enum class uiMove : int32_t { Move = 0, Stop = 1 };

  /// Makes every player tank stop (the end panel opened).
  static inline Event<> OnStopPlayerTank;

  std::string tankName;
  Game_Database* Game_DB = nullptr;
  const Tank_Data* Tank_DB = nullptr;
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

  /// Reversing to the left tops out at maxSpeed / REVERSE_PENALTY.
  static constexpr float REVERSE_PENALTY = 1.3f;
  static constexpr float SMOKE_MOVE_RATE = 25;
  /// The idle engine rises to this volume.
  static constexpr float IDLE_MAX_VOLUME = 0.07f;
  /// The moving engine's loudest volume as the tank is built.
  static constexpr float MOVE_MAX_VOLUME = 0.2f;

  PlayerTankMovement() : TankRunningGear(MOVE_MAX_VOLUME) {}

  void Move_Right();
  void Move_Left();
  void Move_Stop();
  /// Loses health; at zero or below the tank is destroyed (once).
  void Damage(float damage);
  /// Regains heal percent of the maximum health, rounded up, capped at the maximum.
  void Heal(float heal);
};
