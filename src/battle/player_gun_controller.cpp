#include "battle/player_gun_controller.h"

#include <algorithm>
#include <cmath>

#include "battle/bullet.h"
#include "battle/game_manager_cs.h"
#include "battle/world/camera_shake.h"
#include "sound/game_assets.h"
#include "sound/settings.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/particle_system.h"
#include "platform/ui/animator.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/record_assets.h"

namespace {

/// Angle in (-180, 180], so that a gun stored as 350 degrees aims like one at -10.
float Signed(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

float PlayerGunController::ScatterOf(float scatterPercent) {
  return std::fabs(scatterPercent * 10 / 100 - 10);
}

void PlayerGunController::Start() {
  GameManagerCS* manager = GameManagerCS::Instance.get();
  if (!Game_DB) Game_DB = manager && manager->Game_DB ? manager->Game_DB : &RecordAssets::Game();
  if (!Tank_DB)
    Tank_DB = manager && manager->Tank_DB ? manager->Tank_DB : &Catalogues::Shared().Tank_DB;
  if (!rb2D) rb2D = GetComponent<Rigidbody2D>();

  int index = Game_DB->selectedTank;
  const auto& items = Tank_DB->tankDataItems;
  if (index < 0 || index >= static_cast<int>(items.size()) ||
      index >= static_cast<int>(Game_DB->tankItems.size())) {
    Log::Error("PlayerGunController: selected tank ", index, " is not in the catalogue");
    index = 0;
  }
  if (!items.empty() && !Game_DB->tankItems.empty()) {
    const TankDataItem& t = items[static_cast<size_t>(index)];
    const TankItem& p = Game_DB->tankItems[static_cast<size_t>(index)];
    gunUpAngle = t.gunUpAng;
    gunDownAngle = t.gunDownAng;
    gunAngleSpeed = t.gunAngSpeed;
    gunFireTorque = t.fireTorque;
    bulletSpeed = t.bulletSpeed;
    isDoubleShot = t.isDoubleShot;
    isTripleShot = t.isTripleShot;
    if (!t.tankPowerItems.empty()) {
      size_t level = static_cast<size_t>(
          std::clamp(p.unlockPower, 0, static_cast<int>(t.tankPowerItems.size()) - 1));
      const TankPowerItem& power = t.tankPowerItems[level];
      gunTimeReload = power.gunReloadTime;
      gunDamage = power.gunDamage;
      gunScatterPercent = power.gunScatterPercent;
    }
  }
  gunScatter = ScatterOf(gunScatterPercent);
  if (audioSource) audioSource->volume = 0.8f;
}

void PlayerGunController::Update() {
  if (!gun || _gunMove == GunMove::Stop) return;
  float target = _gunMove == GunMove::Up ? gunUpAngle : -gunDownAngle;
  float current = Signed(gun->localRotationZ());
  gun->SetLocalRotationZ(MoveTowards(current, target, gunAngleSpeed * Time::deltaTime));
}

float PlayerGunController::GunWorldAngle() const {
  return gun ? gun->rotationZ() : transform()->rotationZ();
}

void PlayerGunController::SpawnShell(float angleOffset) {
  if (!bulletTemplate) {
    Log::Warning("PlayerGunController: ", gameObject()->name, " has no shell template");
    return;
  }
  Transform* muzzle = firePoint ? firePoint.get() : transform();
  GameObject* shell =
      Instantiate(bulletTemplate, muzzle->position(), GunWorldAngle() + angleOffset - 90);
  if (!shell) return;
  if (Bullet* bullet = shell->GetComponent<Bullet>()) {
    bullet->Speed(bulletSpeed);
    bullet->tankDamage = gunDamage;
    bullet->tankTag = tag();
  }
}

void PlayerGunController::AfterShot() {
  GameAssets* assets = GameAssets::Instance.get();
  if (assets && assets->muzzleFlashEffect) {
    Transform* muzzle = firePoint ? firePoint.get() : transform();
    if (GameObject* flash =
            Instantiate(assets->muzzleFlashEffect, muzzle->position(), GunWorldAngle())) {
      auto* particles = flash->GetComponent<ParticleSystem>();
      Destroy(flash, particles ? particles->duration : 1.0f);
    }
  }
  if (rb2D) rb2D->AddTorque(gunFireTorque, ForceMode2D::Impulse);
  if (anim) anim->SetTrigger("Shoot");
  gunReloaded = false;
  OnGunReload(gunTimeReload);
  if (CameraShake::instance) CameraShake::instance->Shake(1, 0.1f);
}

void PlayerGunController::PlayShotSound() {
  if (audioSource && Settings::SoundEnabled()) audioSource->Play();
}

void PlayerGunController::FireBullet() {
  if (!gunReloaded) return;
  if (isDoubleShot) {
    SpawnShell(Random::Float(-gunScatter, gunScatter));
    AfterShot();
    secondShot_ = StartRoutine(SecondShotLater());
    PlayShotSound();
    return;
  }
  if (isTripleShot) {
    // Drawn in this order: left, middle, right; the scatter setting plays no part.
    float left = Random::Float(-10, -8);
    float middle = Random::Float(-1, 1);
    float right = Random::Float(8, 10);
    SpawnShell(left);
    SpawnShell(middle);
    SpawnShell(right);
  } else {
    SpawnShell(Random::Float(-gunScatter, gunScatter));
  }
  AfterShot();
  StartRoutine(ReloadGun());
  PlayShotSound();
}

void PlayerGunController::SecondShot() {
  SpawnShell(Random::Float(-gunScatter, gunScatter));
  AfterShot();
  StartRoutine(ReloadGun());
  PlayShotSound();
}

Routine PlayerGunController::SecondShotLater() {
  co_await WaitForSeconds(SECOND_SHOT_DELAY);
  SecondShot();
}

Routine PlayerGunController::ReloadGun() {
  // The time is taken now: a booster that changes it applies from the next reload.
  float wait = gunTimeReload;
  co_await WaitForSeconds(wait);
  gunReloaded = true;
  if (isFirePressed) FireBullet();
}
