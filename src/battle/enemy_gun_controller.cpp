#include "battle/enemy_gun_controller.h"

#include <cmath>

#include "battle/bullet.h"
#include "battle/game_manager_cs.h"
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
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/particle_system.h"
#include "platform/ui/animator.h"
#include "state/catalogues.h"
#include "state/enemy_database.h"

namespace {

constexpr float TINY = std::numeric_limits<float>::denorm_min();
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

Vector2 Flat(Vector3 v) {
  return {v.x, v.y};
}

/// Projection of v on the line of direction d; zero for a degenerate direction.
Vector2 Project(Vector2 v, Vector2 d) {
  float dd = d.sqrMagnitude();
  if (dd < TINY) return {};
  return d * (Vector2::Dot(v, d) / dd);
}

const Enemy_Database& Catalogue(const Enemy_Database* authored) {
  if (authored) return *authored;
  if (GameManagerCS* manager = GameManagerCS::Instance.get(); manager && manager->Enemy_DB)
    return *manager->Enemy_DB;
  return Catalogues::Shared().Enemy_DB;
}

}  // namespace

Vector2 EnemyGunController::GetVeticalVector(Vector2 AtoB, Vector2 gravity) {
  return Project(AtoB, gravity);
}

Vector2 EnemyGunController::GetHorizontalVector(Vector2 AtoB, Vector2 gravity) {
  // g x (AtoB x g) in the screen plane: AtoB x g points out of it with length c.
  float c = AtoB.x * gravity.y - AtoB.y * gravity.x;
  Vector2 across{gravity.y * c, -gravity.x * c};
  return Project(AtoB, across);
}

float EnemyGunController::HitTargetBySpeed(Vector2 start, Vector2 target, Vector2 gravity,
                                           float launchSpeed) {
  Vector2 AtoB = target - start;
  Vector2 vertical = GetVeticalVector(AtoB, gravity);
  Vector2 horizontal = GetHorizontalVector(AtoB, gravity);
  double x = horizontal.magnitude();
  double y = vertical.magnitude();
  if (Vector2::Dot(vertical, gravity) > 0) y = -y;  // the target is below the muzzle
  double g = gravity.magnitude();
  if (g < TINY) {
    // No gravity: shells fly straight, so aim along the line (never straight up or down).
    return x > 0 ? static_cast<float>(std::atan2(AtoB.y, std::fabs(AtoB.x))) : NOT_A_NUMBER;
  }
  if (x <= 0) return NOT_A_NUMBER;
  double v2 = static_cast<double>(launchSpeed) * launchSpeed;
  double root = v2 * v2 - g * (g * x * x + 2 * y * v2);
  if (root < 0) return NOT_A_NUMBER;
  return static_cast<float>(std::atan((v2 - std::sqrt(root)) / (g * x)));
}

void EnemyGunController::Awake() {
  if (audioSource) {
    audioSource->spatialBlend = 1;
    audioSource->maxDistance = SOUND_MAX_DISTANCE;
    audioSource->rolloffMode = AudioRolloffMode::Custom;
    // Full near the gun, half at a third of the range, silent at its end.
    audioSource->customRolloffCurve = {{0, 1}, {0.33f, 0.5f}, {1, 0}};
    audioSource->dopplerLevel = 1;
    audioSource->spread = 180;
    audioSource->volume = 1;
  }
  if (!rb2D) rb2D = GetComponent<Rigidbody2D>();
  if (!bulletTemplate) bulletTemplate = Templates::Find(DEFAULT_SHELL);

  // Names are unique; should one repeat, the last entry wins.
  const Enemy_Database& db = Catalogue(Enemy_DB);
  bool found = false;
  for (const EnemyCharacteristic& e : db.enemyTanks) {
    if (e.name != tankName) continue;
    found = true;
    gunUpAngle = e.gunUpAng;
    gunDownAngle = e.gunDownAng;
    gunAngleSpeed = e.gunAngSpeed;
    gunTimeReload = e.timeReload;
    gunDamage = e.damage;
    gunScatterPercent = e.gunScatterPercent;
    gunFireTorque = e.fireTorque;
    bulletSpeed = e.bulletSpeed;
    isDoubleShot = e.isDoubleShoot;
    isTripleShot = e.isTripleShot;
  }
  if (!found) Log::Warning("EnemyGunController: no enemy \"", tankName, "\" in the catalogue");
  gunScatter = std::fabs(gunScatterPercent * 10 / 100 - 10);
}

void EnemyGunController::OnEnable() {
  if (GameManagerCS* manager = GameManagerCS::Instance.get(); manager && manager->selectedTank)
    player = manager->selectedTank->transform();
  StartReload();
  if (*aim_) StopRoutine(*aim_);
  *aim_ = StartRoutine(GetAngle());
}

void EnemyGunController::OnDisable() {
  // A second shell still due is dropped with the rest: the next switch-on reloads afresh.
  for (RoutineHandle* h : {&*reload_, &*aim_, &*secondShot_}) {
    if (*h) StopRoutine(*h);
    *h = {};
  }
}

void EnemyGunController::StartReload() {
  if (*reload_) StopRoutine(*reload_);
  *reload_ = StartRoutine(EnemyReload());
}

Routine EnemyGunController::GetAngle() {
  while (true) {
    co_await WaitForSeconds(AIM_INTERVAL);
    if (!player) {
      angle = NOT_A_NUMBER;
      continue;
    }
    Transform* muzzle = firePoint ? firePoint.get() : transform();
    float radians = HitTargetBySpeed(Flat(muzzle->position()), Flat(player->position()),
                                     Physics2D::gravity(), bulletSpeed);
    angle = -radians * Rad2Deg;
  }
}

Routine EnemyGunController::EnemyReload() {
  co_await WaitForSeconds(gunTimeReload);
  co_await WaitForSeconds(Random::Float(0, 1));
  *reload_ = {};  // this reload is over; Shoot may start the next one
  Shoot();
}

Routine EnemyGunController::SecondShootLater() {
  co_await WaitForSeconds(SECOND_SHOT_DELAY);
  SecondShoot();
}

void EnemyGunController::Update() {
  CalculateGunAngle();
}

void EnemyGunController::CalculateGunAngle() {
  if (!gun || !player) return;
  Vector3 at = gun->position();
  Vector3 target = player->position();
  float step = gunAngleSpeed * Time::deltaTime;
  if (Vector2::Distance(Flat(at), Flat(target)) > DIRECT_AIM_DISTANCE) {
    // Out of reach: hold the gun where it is.
    if (!std::isnan(angle))
      gun->SetRotationZ(Mathf::MoveTowardsAngle(gun->rotationZ(), angle, step));
  } else {
    float direct = std::atan2(at.y - target.y, at.x - target.x) * Rad2Deg;
    gun->SetRotationZ(Mathf::MoveTowardsAngle(gun->rotationZ(), direct, step));
  }

  // Local angles below 180 lower the gun, from 180 on raise it.
  float z = Mathf::Repeat360(gun->localRotationZ());
  if (z < 180 && z > gunDownAngle)
    gun->SetLocalRotationZ(gunDownAngle);
  else if (z >= 180 && z < 360 - gunUpAngle)
    gun->SetLocalRotationZ(-gunUpAngle);

  z = Mathf::Repeat360(gun->localRotationZ());
  if (z >= 180 && z < 360 - gunUpAngle - LIMIT_REPORT_MARGIN)
    Log::Warning("Angle < ", gunUpAngle, "       Angle: ", angle, "        Gun Angle: ", z);
  else if (z < 180 && z > gunDownAngle + LIMIT_REPORT_MARGIN)
    Log::Warning("Angle > ", gunDownAngle, "       Angle: ", angle, "        Gun Angle: ", z);
}

float EnemyGunController::GunWorldAngle() const {
  return gun ? gun->rotationZ() : transform()->rotationZ();
}

void EnemyGunController::SpawnShell(float offset) {
  if (!bulletTemplate) bulletTemplate = Templates::Find(DEFAULT_SHELL);
  if (!bulletTemplate) {
    Log::Warning("EnemyGunController: ", gameObject()->name, " has no shell template");
    return;
  }
  Transform* muzzle = firePoint ? firePoint.get() : transform();
  // A shell flies along its up axis: +90 sends it out of a gun that points left.
  GameObject* shell =
      Instantiate(bulletTemplate, muzzle->position(), GunWorldAngle() + offset + 90);
  if (!shell) return;
  if (Bullet* bullet = shell->GetComponent<Bullet>()) {
    bullet->Speed(bulletSpeed);
    bullet->tankDamage = gunDamage;
    bullet->tankTag = tag();
  }
}

void EnemyGunController::MuzzleFlash(float rotationZ) {
  GameAssets* assets = GameAssets::Instance.get();
  if (!assets || !assets->muzzleFlashEffect) return;
  Transform* muzzle = firePoint ? firePoint.get() : transform();
  if (GameObject* flash = Instantiate(assets->muzzleFlashEffect, muzzle->position(), rotationZ)) {
    auto* particles = flash->GetComponent<ParticleSystem>();
    Destroy(flash, particles ? particles->duration : 1.0f);
  }
}

void EnemyGunController::Recoil() {
  if (rb2D) rb2D->AddTorque(-gunFireTorque, ForceMode2D::Impulse);
}

void EnemyGunController::PlayShotSound() {
  if (audioSource && Settings::SoundEnabled()) audioSource->Play();
}

void EnemyGunController::Shoot() {
  PlayShotSound();
  // The flash effect is drawn for a gun facing right: turn it round for ours.
  float flashAngle = GunWorldAngle() + 180;
  if (isDoubleShot) {
    float s = Random::Float(-gunScatter, gunScatter);
    if (Anim) Anim->SetTrigger("Shoot");
    SpawnShell(s);
    Recoil();
    MuzzleFlash(flashAngle);
    if (*secondShot_) StopRoutine(*secondShot_);
    *secondShot_ = StartRoutine(SecondShootLater());
    return;
  }
  if (isTripleShot) {
    // Drawn in this order: left, middle, right; no recoil and no animation for the fan.
    float left = Random::Float(-10, -8);
    float middle = Random::Float(-1, 1);
    float right = Random::Float(8, 10);
    SpawnShell(left);
    SpawnShell(middle);
    SpawnShell(right);
    MuzzleFlash(flashAngle);
    StartReload();
    return;
  }
  float s = Random::Float(-gunScatter, gunScatter);
  if (Anim) Anim->SetTrigger("Shoot");
  SpawnShell(s);
  Recoil();
  MuzzleFlash(flashAngle);
  StartReload();
}

void EnemyGunController::SecondShoot() {
  *secondShot_ = {};
  float s = Random::Float(-gunScatter, gunScatter);
  if (Anim) Anim->SetTrigger("Shoot");
  SpawnShell(s);
  Recoil();
  MuzzleFlash(GunWorldAngle() + 180);
  PlayShotSound();
  StartReload();
}
