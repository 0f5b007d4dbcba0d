/*
 * Turns the selected tank's catalogue entry into gun settings, then aims and fires with them. A
 * shot clears gunReloaded, a reload routine sets it again, and held fire makes that routine call
 * FireBullet, which closes the loop. A double-shot gun puts SecondShotLater between the first shot
 * and the reload.
 */
#include "battle/player_gun_controller.h"

#include <algorithm>

#include "battle/game_manager_cs.h"
#include "battle/gun_shots.h"
#include "battle/world/camera_shake.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/ui/animator.h"
#include "sound/game_assets.h"
#include "sound/settings.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/record_assets.h"

void PlayerGunController::Start() {
  GameManagerCS* manager = GameManagerCS::Instance.get();
  if (!Game_DB) Game_DB = manager && manager->Game_DB ? manager->Game_DB : &RecordAssets::Game();
  if (!Tank_DB)
    Tank_DB = manager && manager->Tank_DB ? manager->Tank_DB : &Catalogues::Shared().Tank_DB;
  if (!rb2D) rb2D = GetComponent<Rigidbody2D>();

  int index = Game_DB->selectedTank;
  const auto& items = Tank_DB->tankDataItems;
  // The index must fit both the catalogue and the player's record, because both are read with it.
  // A bad one falls back to the first tank; if either list is empty, the field defaults stay.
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
      // The saved level is held within the table: with 5 power levels, a stored 7 reads entry 4
      // and a negative one reads entry 0.
      size_t level = static_cast<size_t>(
          std::clamp(p.unlockPower, 0, static_cast<int>(t.tankPowerItems.size()) - 1));
      const TankPowerItem& power = t.tankPowerItems[level];
      gunTimeReload = power.gunReloadTime;
      gunDamage = power.gunDamage;
      gunScatterPercent = power.gunScatterPercent;
    }
  }
  gunScatter = GunShots::ScatterOf(gunScatterPercent);
  if (audioSource) audioSource->volume = 0.8f;
}

void PlayerGunController::Update() {
  if (!gun || _gunMove == GunMove::Stop) return;
  // The lower limit is stored as a positive size, so a gunDownAngle of 10 aims for -10 degrees.
  float target = _gunMove == GunMove::Up ? gunUpAngle : -gunDownAngle;
  // Taken in (-180, 180], so that a gun stored as 350 degrees aims like one at -10.
  float current = Mathf::DeltaAngle(0, gun->localRotationZ());
  // The step is scaled by the frame time and stops at the limit: at 30 degrees per second, a 0.02
  // s frame turns the gun by at most 0.6 degrees.
  gun->SetLocalRotationZ(Mathf::MoveTowards(current, target, gunAngleSpeed * Time::deltaTime));
}

// The shell's rotation is the gun's angle plus the scatter, less a quarter turn: a gun at 30
// degrees with an offset of 2 gives 30 + 2 - 90 = -58.
void PlayerGunController::SpawnShell(float angleOffset) {
  GunShots::SpawnShell(*this, "PlayerGunController", bulletTemplate,
                       GunShots::Muzzle(*this, firePoint),
                       GunShots::GunAngle(*this, gun) + angleOffset - 90, bulletSpeed, gunDamage);
}

// Runs once per shot, so a double shot raises OnGunReload twice and the second call announces the
// full reload time afresh.
void PlayerGunController::AfterShot() {
  GunShots::MuzzleFlash(GunShots::Muzzle(*this, firePoint), GunShots::GunAngle(*this, gun));
  if (rb2D) rb2D->AddTorque(gunFireTorque, ForceMode2D::Impulse);
  if (anim) anim->SetTrigger("Shoot");
  gunReloaded = false;
  OnGunReload(gunTimeReload);
  if (CameraShake::instance) CameraShake::instance->Shake(1, 0.1f);
}

void PlayerGunController::FireBullet() {
  if (!gunReloaded) return;
  // One flash, kick and shake a shot, however many shells leave.
  GunShots::Kind kind = GunShots::KindOf(isDoubleShot, isTripleShot);
  for (float offset : GunShots::Draw(kind, gunScatter)) SpawnShell(offset);
  AfterShot();
  // A double shot leaves the reload to SecondShot. With a 3 s reload the gun is ready about 3.2 s
  // after the first shell.
  if (kind == GunShots::Kind::Double)
    secondShot_ = StartRoutine(SecondShotLater());
  else
    StartRoutine(ReloadGun());
  GunShots::PlaySound(audioSource);
}

// Does not test gunReloaded, which the first shot has already cleared; that same false value keeps
// FireBullet out during the gap. The scatter is drawn anew for this shell.
void PlayerGunController::SecondShot() {
  for (float offset : GunShots::Draw(GunShots::Kind::Single, gunScatter)) SpawnShell(offset);
  AfterShot();
  StartRoutine(ReloadGun());
  GunShots::PlaySound(audioSource);
}

Routine PlayerGunController::SecondShotLater() {
  co_await WaitForSeconds(SECOND_SHOT_DELAY);
  SecondShot();
}

Routine PlayerGunController::ReloadGun() {
  // The time is taken now: a booster that changes it applies from the next reload.
  float wait = gunTimeReload;
  co_await WaitForSeconds(wait);
  // Must come before the call below, since FireBullet returns at once while the gun is not
  // reloaded.
  gunReloaded = true;
  if (isFirePressed) FireBullet();
}
