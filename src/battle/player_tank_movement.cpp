#include "battle/player_tank_movement.h"

#include <algorithm>
#include <cmath>

#include "battle/destroy_tank.h"
#include "battle/game_manager_cs.h"
#include "battle/player_gun_controller.h"
#include "battle/tank_drive.h"
#include "battle/world/camera_follow.h"
#include "battle/world/health_bar.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/wheel_joint2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "sound/settings.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/record_assets.h"

namespace {

void SetRate(ParticleSystem* emitter, float rate) {
  if (emitter) emitter->rateOverTime = rate;
}

void StartEngineSound(AudioSource* source, bool soundOn) {
  if (!source) return;
  source->volume = 0;
  if (soundOn)
    source->Play();
  else
    source->Stop();
}

void StopEngineSound(AudioSource* source) {
  if (source) source->Stop();
}

}  // namespace

void PlayerTankMovement::OnEnable() {
  OnStopPlayerTank.Add(this, &PlayerTankMovement::Move_Stop);
}

void PlayerTankMovement::OnDisable() {
  OnStopPlayerTank.Remove(this);
}

void PlayerTankMovement::Start() {
  if (wheelBody) {
    if (auto* picture = wheelBody->GetComponent<SpriteRenderer>()) {
      float width = picture->bounds().size().x;
      if (width > 0) bottomWheelSize = width;
    }
  }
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
      maxSpeed = e.maxSpeed / bottomWheelSize;
      timeAcceleration = e.timeAccel;
      timeDeceleration = e.timeDecel;
    }
    if (!t.tankArmorItems.empty()) {
      size_t level = static_cast<size_t>(
          std::clamp(p.unlockArmor, 0, static_cast<int>(t.tankArmorItems.size()) - 1));
      maxHealth = t.tankArmorItems[level].health;
    }
    moveTorque = t.moveTorque;
  }
  // Zero times would make the ramps divide by zero: treat them as instant-ish.
  timeAcceleration = std::max(timeAcceleration, 1e-3f);
  timeDeceleration = std::max(timeDeceleration, 1e-3f);
  speed = 0;
  acceleratePerSec = maxSpeed / timeAcceleration;
  decelerateperSec = maxSpeed / timeDeceleration;
  soundMoveAccelerationPerSec = soundMoveMaxVolume / timeAcceleration;
  soundMoveDecelerationPerSec = soundMoveMaxVolume / timeDeceleration;

  SetRate(backDust, 0);
  SetRate(frontDust, 0);
  SetRate(smoke, SMOKE_IDLE_RATE);

  if (manager) manager->playerMaxHealth = maxHealth;
  health = maxHealth;
  if (healthBar) healthBar->SetMaxHealth(maxHealth);

  mot = JointMotor2D{0, MOTOR_TORQUE};
  ApplyMotor();
}

void PlayerTankMovement::Update() {
  if (audioSourceEngineIdle && audioSourceEngineIdle->volume < IDLE_MAX_VOLUME)
    audioSourceEngineIdle->volume += IDLE_VOLUME_PER_SEC * Time::deltaTime;
}

float PlayerTankMovement::DustRate() const {
  float spin = std::fabs(speed);
  return spin > DUST_MIN_SPEED && velocitySpeed < spin / DUST_SLIP ? DUST_RATE : 0;
}

void PlayerTankMovement::FixedUpdate() {
  float dt = Time::fixedDeltaTime;
  AudioSource* engine = audioSourceEngineMove.get();
  switch (_moveState) {
    case moveState::Deceleration:
      SetRate(smoke, SMOKE_IDLE_RATE);
      if (engine && engine->volume > 0)
        engine->volume = std::max(0.0f, engine->volume - soundMoveDecelerationPerSec * dt);
      if (_directionState == directionState::Right)
        speed = std::min(speed + decelerateperSec * dt, 0.0f);
      else
        speed = std::max(speed - decelerateperSec * dt, 0.0f);
      if (speed == 0) {
        _moveState = moveState::Stop;
        mot.motorSpeed = 0;
        SetRate(backDust, 0);
        SetRate(frontDust, 0);
        ApplyMotor();
      }
      break;
    case moveState::Acceleration:
      SetRate(smoke, SMOKE_MOVE_RATE);
      if (engine && engine->volume < soundMoveMaxVolume)
        engine->volume =
            std::min(soundMoveMaxVolume, engine->volume + soundMoveAccelerationPerSec * dt);
      speed += acceleratePerSec * dt;
      velocitySpeed = rb2D ? std::fabs(rb2D->velocity().x) : 0;
      if (_directionState == directionState::Right) {
        speed = std::max(speed, -maxSpeed);
        if (rb2D) rb2D->AddTorque(moveTorque);
        SetRate(backDust, DustRate());
        SetRate(frontDust, 0);
      } else {
        speed = std::min(speed, maxSpeed / REVERSE_PENALTY);
        if (rb2D) rb2D->AddTorque(-moveTorque);
        SetRate(frontDust, DustRate());
        SetRate(backDust, 0);
      }
      break;
    case moveState::Stop:
      break;
  }

  if (speed != 0) {
    mot.motorSpeed = speed;
    TankDrive::ScrollTracks(trackLines, wheelBody.get(), TRACK_SCROLL_DIVISOR);
    ApplyMotor();
  }
}

void PlayerTankMovement::ApplyMotor() {
  TankDrive::DriveWheels(wheels, hingeWheels, mot.motorSpeed, MOTOR_TORQUE);
}

void PlayerTankMovement::Move_Right() {
  // No carry-over: turning round stops the wheels dead first.
  if (_directionState == directionState::Left) speed = 0;
  _moveState = moveState::Acceleration;
  _directionState = directionState::Right;
  _uiMove = uiMove::Move;
  acceleratePerSec = -maxSpeed / timeAcceleration;
}

void PlayerTankMovement::Move_Left() {
  if (_directionState == directionState::Right) speed = 0;
  _moveState = moveState::Acceleration;
  _directionState = directionState::Left;
  _uiMove = uiMove::Move;
  acceleratePerSec = maxSpeed / timeAcceleration;
}

void PlayerTankMovement::Move_Stop() {
  _moveState = moveState::Deceleration;
  _uiMove = uiMove::Stop;
}

void PlayerTankMovement::Damage(float damage) {
  if (health <= 0) return;
  health -= damage;
  if (healthBar) healthBar->SetHealth(health);
  if (health > 0) return;

  GameManagerCS* manager = GameManagerCS::Instance.get();
  Vector3 position = transform()->position();
  Log::Info("DEAD");
  if (manager) {
    manager->isDead = true;
    manager->spawnPos = Vector2{position.x, position.y};
  }
  GameManagerCS::OnEndGame();
  if (GameObject* cam = GameObject::FindWithTag("MainCamera"))
    if (auto* follow = cam->GetComponent<CameraFollow>()) follow->StopFollowing();

  auto* wreck = gameObject()->AddComponent<DestroyTank>();
  wreck->Died(tankName, position, wheels, hingeWheels);

  StopEngineSound(audioSourceEngineIdle);
  StopEngineSound(audioSourceEngineMove);
  if (auto* gun = GetComponent<PlayerGunController>()) Destroy(gun);
  if (rb2D) Destroy(rb2D.get());
  Destroy(this);
}

void PlayerTankMovement::Heal(float heal) {
  // A wreck is not repaired: a new tank comes instead.
  if (health <= 0) return;
  int amount = static_cast<int>(std::ceil(static_cast<double>(maxHealth) * heal / 100.0));
  health = std::min(health + static_cast<float>(amount), maxHealth);
  if (healthBar) healthBar->SetHeal(health);
}
