#pragma once
// Aims and fires an enemy tank's gun. A few times a second it works out the low ballistic arc
// onto the player's tank and turns the gun towards it (straight at the player when close), and
// fires on its own after every reload plus a random delay. Enemy guns face left: raising the gun
// is a negative angle. The driving controller switches it on and off with the tank's visibility.

#include <limits>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/physics/uncopied.h"

struct Enemy_Database;
class Animator;
class AudioSource;
class Rigidbody2D;
class Transform;
struct Template;

class EnemyGunController : public Cloneable<EnemyGunController> {
 public:
  /// Seconds between two fresh aiming angles.
  static constexpr float AIM_INTERVAL = 0.07f;
  /// Closer than this (world units) the gun points straight at the player.
  static constexpr float DIRECT_AIM_DISTANCE = 5;
  /// Seconds between the two shells of a double shot.
  static constexpr float SECOND_SHOT_DELAY = 0.3f;
  /// A gun this many degrees beyond a limit is reported in the log.
  static constexpr float LIMIT_REPORT_MARGIN = 2;
  /// The firing sound carries this far (world units).
  static constexpr float SOUND_MAX_DISTANCE = 45;
  /// The shell used when none is authored.
  static constexpr const char* DEFAULT_SHELL = "battle/shell";

  std::string tankName;
  /// The enemy catalogue; the battle's (or the shared one) when not authored.
  const Enemy_Database* Enemy_DB = nullptr;
  /// Receives the trigger "Shoot".
  Ref<Animator> Anim;
  /// The turning gun; its local angle 0 points left.
  Ref<Transform> gun;
  /// The muzzle.
  Ref<Transform> firePoint;
  const Template* bulletTemplate = nullptr;
  Ref<AudioSource> audioSource;
  /// The player's tank.
  Ref<Transform> player;
  /// Latest aiming angle: the gun's world rotation in degrees; NaN while out of reach.
  float angle = std::numeric_limits<float>::quiet_NaN();
  /// The hull, for the recoil.
  Ref<Rigidbody2D> rb2D;
  /// Degrees.
  float gunUpAngle = 0, gunDownAngle = 0;
  /// Degrees per second.
  float gunAngleSpeed = 0;
  /// Seconds.
  float gunTimeReload = 1;
  float gunDamage = 0;
  float gunScatterPercent = 100;
  /// Scatter half-angle, degrees (GunShots::ScatterOf the percent).
  float gunScatter = 0;
  /// Recoil angular impulse.
  float gunFireTorque = 0;
  /// Launch impulse of the shell; also the speed the arc is worked out with.
  float bulletSpeed = 0;
  bool isDoubleShot = false, isTripleShot = false;

  /// Positional firing sound and the stats of the catalogue entry named tankName.
  void Awake() override;
  /// Takes the current player tank and starts aiming and reloading afresh.
  void OnEnable() override;
  /// Stops aiming, reloading and a second shell still due.
  void OnDisable() override;
  void Update() override;

  /// Fires one, two (the second SECOND_SHOT_DELAY later) or three shells.
  void Shoot();
  /// The second shell of a double shot, then the reload.
  void SecondShoot();

  /// Radians: elevation of the low arc from start onto target for a launch speed under gravity
  /// (world units, units per second). NaN when the target is out of reach or straight along
  /// gravity. Without gravity, the straight line.
  static float HitTargetBySpeed(Vector2 start, Vector2 target, Vector2 gravity, float launchSpeed);
  /// The part of AtoB across gravity (zero for a degenerate direction).
  static Vector2 GetHorizontalVector(Vector2 AtoB, Vector2 gravity);
  /// The part of AtoB along gravity (zero when gravity is zero).
  static Vector2 GetVeticalVector(Vector2 AtoB, Vector2 gravity);

 private:
  // A copy of a live gun starts with none of its routines.
  Uncopied<RoutineHandle> reload_, aim_, secondShot_;

  Routine GetAngle();
  Routine EnemyReload();
  Routine SecondShootLater();
  void StartReload();
  /// Turns the gun towards its target and holds it within the limits.
  void CalculateGunAngle();
  /// A shell at the muzzle, flying at the gun's world angle plus offset degrees.
  void SpawnShell(float offset);
  void Recoil();
};
