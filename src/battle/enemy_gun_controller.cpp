#include "battle/enemy_gun_controller.h"

#include <cmath>

#include "battle/game_manager_cs.h"
#include "battle/gun_shots.h"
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
  gunScatter = GunShots::ScatterOf(gunScatterPercent);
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

void EnemyGunController::SpawnShell(float offset) {
  if (!bulletTemplate) bulletTemplate = Templates::Find(DEFAULT_SHELL);
  // A shell flies along its up axis: +90 sends it out of a gun that points left.
  GunShots::SpawnShell(*this, "EnemyGunController", bulletTemplate,
                       GunShots::Muzzle(*this, firePoint),
                       GunShots::GunAngle(*this, gun) + offset + 90, bulletSpeed, gunDamage);
}

void EnemyGunController::Recoil() {
  if (rb2D) rb2D->AddTorque(-gunFireTorque, ForceMode2D::Impulse);
}

void EnemyGunController::Shoot() {
  GunShots::PlaySound(audioSource);
  // The flash effect is drawn for a gun facing right: turn it round for ours.
  float flashAngle = GunShots::GunAngle(*this, gun) + 180;
  GunShots::Kind kind = GunShots::KindOf(isDoubleShot, isTripleShot);
  GunShots::Offsets shells = GunShots::Draw(kind, gunScatter);
  // No recoil and no animation for the fan.
  bool fan = kind == GunShots::Kind::Triple;
  if (!fan && Anim) Anim->SetTrigger("Shoot");
  for (float offset : shells) SpawnShell(offset);
  if (!fan) Recoil();
  GunShots::MuzzleFlash(GunShots::Muzzle(*this, firePoint), flashAngle);
  if (kind == GunShots::Kind::Double) {
    if (*secondShot_) StopRoutine(*secondShot_);
    *secondShot_ = StartRoutine(SecondShootLater());
    return;
  }
  StartReload();
}

void EnemyGunController::SecondShoot() {
  *secondShot_ = {};
  GunShots::Offsets shells = GunShots::Draw(GunShots::Kind::Single, gunScatter);
  if (Anim) Anim->SetTrigger("Shoot");
  for (float offset : shells) SpawnShell(offset);
  Recoil();
  GunShots::MuzzleFlash(GunShots::Muzzle(*this, firePoint), GunShots::GunAngle(*this, gun) + 180);
  GunShots::PlaySound(audioSource);
  StartReload();
}
