/*
 * Drives the player's tank and carries its health from spawn to wreck. The Move methods only
 * record a state, a direction and an acceleration; FixedUpdate acts on them at the physics rate.
 * Start sizes the wheel first, because the catalogue speed is divided by it, and then fills in the
 * engine, armor and motor values. Damage and Heal keep the health bar in step, and the fatal hit
 * ends the battle and replaces this component with a DestroyTank.
 */
#include "battle/player_tank_movement.h"

#include <algorithm>
#include <cmath>

#include "battle/destroy_tank.h"
#include "battle/game_manager_cs.h"
#include "battle/player_gun_controller.h"
#include "battle/world/camera_follow.h"
#include "battle/world/health_bar.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/wheel_joint2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "sound/settings.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/record_assets.h"

void PlayerTankMovement::OnEnable() {
  OnStopPlayerTank.Add(this, &PlayerTankMovement::Move_Stop);
}

void PlayerTankMovement::OnDisable() {
  OnStopPlayerTank.Remove(this);
}

void PlayerTankMovement::Start() {
  MeasureWheel();
  // bottomWheelSize divides the speed below, so it must be positive. The fallback of 1 leaves the
  // catalogue speed unchanged.
  if (!wheelBody || bottomWheelSize <= 0) {
    Log::Warning("PlayerTankMovement: ", gameObject()->name, " has no wheel picture to size");
    bottomWheelSize = 1;
  }
  rb2D = GetComponent<Rigidbody2D>();

  bool soundOn = Settings::SoundEnabled();
  StartEngineSound(audioSourceEngineIdle, soundOn);
  StartEngineSound(audioSourceEngineMove, soundOn);

  GameManagerCS* manager = GameManagerCS::Instance.get();
  Game_DB = manager && manager->Game_DB ? manager->Game_DB : &RecordAssets::Game();
  Tank_DB = manager && manager->Tank_DB ? manager->Tank_DB : &Catalogues::Shared().Tank_DB;

  int index = Game_DB->selectedTank;
  const auto& items = Tank_DB->tankDataItems;
  // Both lists are read with this index, so it has to fit both. A bad selection falls back to the
  // first tank, and an empty list skips the block and keeps the fields as they were.
  if (index < 0 || index >= static_cast<int>(items.size()) ||
      index >= static_cast<int>(Game_DB->tankItems.size())) {
    Log::Error("PlayerTankMovement: selected tank ", index, " is not in the catalogue");
    index = 0;
  }
  if (!items.empty() && !Game_DB->tankItems.empty()) {
    const TankDataItem& t = items[static_cast<size_t>(index)];
    const TankItem& p = Game_DB->tankItems[static_cast<size_t>(index)];
    tankName = t.name;
    if (!t.tankEngineItems.empty()) {
      size_t level = static_cast<size_t>(
          std::clamp(p.unlockEngine, 0, static_cast<int>(t.tankEngineItems.size()) - 1));
      const TankEngineItem& e = t.tankEngineItems[level];
      // Converts the catalogue speed to a wheel rate, so a larger wheel turns more slowly: a speed
      // of 6 gives 12 with a size of 0.5 and 3 with a size of 2.
      maxSpeed = e.maxSpeed / bottomWheelSize;
      timeAcceleration = e.timeAccel;
      timeDeceleration = e.timeDecel;
    }
    if (!t.tankArmorItems.empty()) {
      // The saved armor level is clamped to the table, as the engine level is: with 4 entries, a
      // stored 9 reads entry 3.
      size_t level = static_cast<size_t>(
          std::clamp(p.unlockArmor, 0, static_cast<int>(t.tankArmorItems.size()) - 1));
      maxHealth = t.tankArmorItems[level].health;
    }
    moveTorque = t.moveTorque;
  }
  SetRamps(soundMoveMaxVolume);
  SetEmitterRates(0, 0, SMOKE_IDLE_RATE);

  // Comes after the armor lookup, so that the battle controller, the current health and the bar
  // start from the same maximum.
  if (manager) manager->playerMaxHealth = maxHealth;
  health = maxHealth;
  if (healthBar) healthBar->SetMaxHealth(maxHealth);

  mot = JointMotor2D{0, MOTOR_TORQUE};
  ApplyMotor();
}

void PlayerTankMovement::Update() {
  RaiseIdleVolume(IDLE_MAX_VOLUME);
}

// Braking lasts over as many steps as Brake needs to return true, and then the state becomes Stop.
// Roll runs on each step, in the Stop state too.
void PlayerTankMovement::FixedUpdate() {
  float dt = Time::fixedDeltaTime;
  bool right = _directionState == directionState::Right;
  switch (_moveState) {
    case moveState::Deceleration:
      if (Brake(dt, right)) _moveState = moveState::Stop;
      break;
    case moveState::Acceleration:
      Accelerate(dt, rb2D, right, maxSpeed / REVERSE_PENALTY, SMOKE_MOVE_RATE,
                 /*facesRight=*/true);
      break;
    case moveState::Stop:
      break;
  }
  Roll();
}

void PlayerTankMovement::Move_Right() {
  // No carry-over: turning round stops the wheels dead first.
  if (_directionState == directionState::Left) speed = 0;
  _moveState = moveState::Acceleration;
  _directionState = directionState::Right;
  _uiMove = uiMove::Move;
  // Driving right uses a negative rate and driving left a positive one: a maxSpeed of 12 reached
  // in 2 s gives -6 here and +6 in Move_Left. Pressing the same direction again keeps the speed
  // already gained.
  acceleratePerSec = -maxSpeed / timeAcceleration;
}

void PlayerTankMovement::Move_Left() {
  if (_directionState == directionState::Right) speed = 0;
  _moveState = moveState::Acceleration;
  _directionState = directionState::Left;
  _uiMove = uiMove::Move;
  acceleratePerSec = maxSpeed / timeAcceleration;
}

// Leaves _directionState alone, since FixedUpdate still hands the direction to Brake. A press the
// other way during the braking therefore still counts as turning round and zeroes the speed.
void PlayerTankMovement::Move_Stop() {
  _moveState = moveState::Deceleration;
  _uiMove = uiMove::Stop;
}

void PlayerTankMovement::Damage(float damage) {
  // Makes death happen once: further hits on a tank with no health left return here. The fatal hit
  // may take health below zero, for example 20 - 30 = -10.
  if (health <= 0) return;
  health -= damage;
  if (healthBar) healthBar->SetHealth(health);
  if (health > 0) return;

  GameManagerCS* manager = GameManagerCS::Instance.get();
  Vector3 position = transform()->position();
  Log::Info("DEAD");
  if (manager) {
    // Both fields are written before OnEndGame is raised, so its listeners find the tank marked
    // dead and its last position stored.
    manager->isDead = true;
    manager->spawnPos = Vector2{position.x, position.y};
  }
  GameManagerCS::OnEndGame();
  if (GameObject* cam = GameObject::FindWithTag(Camera::MAIN_CAMERA_TAG))
    if (auto* follow = cam->GetComponent<CameraFollow>()) follow->StopFollowing();

  auto* wreck = gameObject()->AddComponent<DestroyTank>();
  // The wreck takes the name, position and wheels from this component, so it is set up before the
  // gun controller, the body and the component itself are destroyed.
  wreck->Died(tankName, position, wheels, hingeWheels);

  StopEngineSounds();
  if (auto* gun = GetComponent<PlayerGunController>()) Destroy(gun);
  if (rb2D) Destroy(rb2D.get());
  Destroy(this);
}

void PlayerTankMovement::Heal(float heal) {
  // A wreck is not repaired: a new tank comes instead.
  if (health <= 0) return;
  // heal is a percentage of the full health, rounded up to a whole point: 15 of a maximum of 250
  // is 37.5, which becomes 38. A tank at 230 would reach 268 and is capped at 250.
  int amount = static_cast<int>(std::ceil(static_cast<double>(maxHealth) * heal / 100.0));
  health = std::min(health + static_cast<float>(amount), maxHealth);
  if (healthBar) healthBar->SetHeal(health);
}
