#pragma once
// Aims and fires the player's gun: turns between the limits while an aim control is held, fires
// one, two or three shells with scatter, recoil, a muzzle flash and a camera shake, and reloads.
// Holding fire (isFirePressed) keeps firing at every reload.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class Game_Database;
struct Tank_Data;
class Transform;
class Animator;
class AudioSource;
class Rigidbody2D;
struct Template;

class PlayerGunController : public Cloneable<PlayerGunController> {
 public:
  enum class GunMove : int32_t { Up = 0, Down = 1, Stop = 2 };

  /// Seconds between the two shells of a double-shot gun.
  static constexpr float SECOND_SHOT_DELAY = 0.2f;

  /// A shot started the reload: its length in game seconds. The HUD's reload dial listens.
  static inline Event<float> OnGunReload;

  Ref<Transform> gun;
  Ref<Transform> firePoint;
  Ref<Animator> anim;
  const Template* bulletTemplate = nullptr;
  Ref<AudioSource> audioSource;
  Game_Database* Game_DB = nullptr;
  const Tank_Data* Tank_DB = nullptr;
  Ref<Rigidbody2D> rb2D;
  bool gunReloaded = true;
  /// Fire is held: each finished reload fires again. The HUD sets it.
  bool isFirePressed = false;
  /// Seconds; the "Fast Reload" booster changes it.
  float gunTimeReload = 1;
  /// The "Power Increase" booster changes it.
  float gunDamage = 0;
  float gunUpAngle = 0, gunDownAngle = 0;
  /// Degrees per second.
  float gunAngleSpeed = 0;
  float gunScatterPercent = 100;
  /// Scatter half-angle, degrees (GunShots::ScatterOf the percent).
  float gunScatter = 0;
  float gunFireTorque = 0;
  float bulletSpeed = 0;
  bool isDoubleShot = false, isTripleShot = false;
  GunMove _gunMove = GunMove::Stop;

  void Start() override;
  void Update() override;

  void Gun_Up() { _gunMove = GunMove::Up; }
  void Gun_Down() { _gunMove = GunMove::Down; }
  void Gun_Stop() { _gunMove = GunMove::Stop; }
  /// Fires one, two (the second SECOND_SHOT_DELAY later) or three shells if reloaded.
  void FireBullet();
  /// The second shell of a double shot, then the reload.
  void SecondShot();

 private:
  RoutineHandle secondShot_;
  /// A shell at the muzzle, flying at the gun's world angle plus angleOffset degrees.
  void SpawnShell(float angleOffset);
  /// Flash, recoil, "Shoot", OnGunReload and the camera shake.
  void AfterShot();
  Routine SecondShotLater();
  Routine ReloadGun();
};
