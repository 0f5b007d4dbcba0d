#pragma once
// The computer player: drives the player's tank through the same calls the battle controls
// make. It rolls right, stops to fight an enemy that is on screen and close ahead, backs off one
// that comes too near, aims on the low ballistic arc, fires when the gun is on target, and uses
// the repair kit when hurt and the shield or the air strike when a group closes in. It reads only
// the battle's state, so a seed replays the same battle.

#include <limits>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class PlayerTankMovement;
class PlayerGunController;
class EnemyTankController;
class UIManager;

class AutoPlayer : public Component {
 public:
  enum class Drive : int32_t { Forward = 0, Hold = 1, Back = 2 };

  /// World units: an enemy on screen this close ahead stops the tank to fight...
  float fightDistance = 14;
  /// ...and one closer than this makes it back off.
  float retreatDistance = 5;
  /// Extra world units before a fight or a retreat is given up again (no dithering at the edge).
  float hysteresis = 1;
  /// Degrees: the gun counts as on target within this much of the aiming angle.
  float aimTolerance = 1.5f;
  /// Game seconds between two looks at the battle.
  float thinkInterval = 0.1f;
  /// Health share (0..1) under which the repair kit is used.
  float repairHealthShare = 0.4f;
  /// This many enemies within fightDistance count as a group (shield, air strike).
  int groupSize = 2;
  /// Kilograms of one shell; replaced by the mass of the first shell of ours seen in flight.
  float shellMass = 0.1f;
  /// Game seconds of pushing forward without gaining STUCK_PROGRESS before backing up a little.
  float stuckSeconds = 3;

  /// What the tank is doing now.
  Drive drive = Drive::Forward;
  /// The enemy being fought, if any.
  Ref<EnemyTankController> target;
  /// Aiming angle of the gun in world degrees; NaN without a reachable target.
  float aimAngle = kNaN;
  /// Shots asked for so far and boosters activated (for logs and tests).
  int shotsFired = 0;
  int boostersUsed = 0;
  /// Set when the battle ended: 1 won, -1 lost, 0 still going.
  int outcome = 0;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  /// The battle is over: logs "AutoPlayer: battle won" or "... lost" once, and lets go.
  void BattleEnded();

  /// World degrees of the low arc from muzzle onto target for a shell launched with impulse
  /// bulletSpeed at mass kg under gravity; NaN when out of reach.
  static float AimAngle(Vector2 muzzle, Vector2 target, float bulletSpeed, float mass,
                        Vector2 gravity);

  static constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  /// World units of forward progress that count as moving.
  static constexpr float STUCK_PROGRESS = 0.5f;
  /// Game seconds of reversing to get free.
  static constexpr float UNSTICK_SECONDS = 1;
  /// Game seconds between two booster activations.
  static constexpr float BOOSTER_PAUSE = 4;
  /// A debug log line of the pilot's state every this many looks at the battle.
  static constexpr int DEBUG_LOG_EVERY = 50;

 private:
  Ref<PlayerTankMovement> movement_;
  Ref<PlayerGunController> gun_;
  float thinkLeft_ = 0;
  float boosterPause_ = 0;
  // Where the tank was when it last made progress, and how long ago that was.
  float progressX_ = 0;
  float sinceProgress_ = 0;
  float unstickLeft_ = 0;
  int lastMove_ = -1, lastAim_ = -1;
  int thoughts_ = 0;
  bool repairUsed_ = false, groupBoosterUsed_ = false;
  bool learnedMass_ = false;
  // The aiming angle lies beyond the gun's limits (it stops at the nearest one).
  bool beyondLimit_ = false;

  UIManager* Ui() const;
  void Think();
  void SteerGun();
  void TryFire();
  void UseBoosters(int enemiesNear);
  /// Activates the named booster if the tank carries it in a slot; true when asked for.
  bool ActivateNamed(const std::string& name);
  void Move(Drive d);
  void Aim(int direction);
  void LearnShellMass();
};
