#pragma once
// The computer player: drives the player's tank through the same calls the battle controls
// make, the way a decent player does. It rolls right, stops to fight an enemy that is on screen
// and ahead, backs off one that comes too near, drives out of the way of an enemy shell seen
// coming down on it, and moves off when the target lies beyond what its gun can reach from
// where it stands (down in a dip). It aims at the middle of the target's hull on the low
// ballistic arc, leading a moving target, fires when the gun is on target, and uses the repair
// kit when hurt and the shield or the air strike when a group closes in. It reads only the
// battle's state, so a seed replays the same battle. It also brings an AutoPanelPlayer to the
// battle overlay, which answers the repair offer and the end panel.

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

  /// World units: an enemy on screen this close ahead stops the tank to fight (the screen shows
  /// about 18.5 units ahead of the tank)...
  float fightDistance = 17;
  /// ...and one closer than this makes it back off.
  float retreatDistance = 9;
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
  /// While fighting, rock back and forth between the distance limits instead of standing still.
  /// Off by default: a rocking hull spoils the aim more than it spoils the enemy's.
  bool weave = false;
  /// Game seconds of one leg of the rocking.
  float weaveSeconds = 2.5f;
  /// World units around the hull's middle that an enemy shell must not come down in.
  float dodgeRadius = 2.2f;
  /// Enemy shells further than this many game seconds from coming down are not dodged yet.
  float dodgeHorizon = 2.5f;

  /// What the tank is doing now.
  Drive drive = Drive::Forward;
  /// The enemy being fought, if any.
  Ref<EnemyTankController> target;
  /// Aiming angle of the gun in world degrees; NaN without a reachable target.
  float aimAngle = NOT_A_NUMBER;
  /// Shots asked for so far, boosters activated and enemy shells dodged (for logs and tests).
  int shotsFired = 0;
  int boostersUsed = 0;
  int shellsDodged = 0;
  /// Times the target's health went down and times the tank's own did.
  int hitsLanded = 0;
  int hitsTaken = 0;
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

  static constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
  /// World x where an enemy shell in flight comes down to height y, and the game seconds until
  /// then; false when it never does (or has come down already).
  static bool ShellLanding(Vector2 position, Vector2 velocity, Vector2 gravity, float y, float* x,
                           float* seconds);

  /// World units of forward progress that count as moving.
  static constexpr float STUCK_PROGRESS = 0.5f;
  /// Game seconds of reversing to get free.
  static constexpr float UNSTICK_SECONDS = 1;
  /// World units kept from the start fence when backing off.
  static constexpr float FENCE_ROOM = 4;
  /// Game seconds of flight beyond which a moving target is not led any further.
  static constexpr float MAX_LEAD_SECONDS = 2;
  /// Game seconds of aiming past a gun limit before the tank moves to where the gun reaches.
  static constexpr float REPOSITION_SECONDS = 1;
  /// World units the tank looks ahead and behind for a place the gun reaches the target from.
  static constexpr float REPOSITION_PROBE = 2;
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
  // The rocking: the leg being driven and the game seconds left of it.
  Drive weaveDrive_ = Drive::Back;
  float weaveLeft_ = 0;
  // Driving out of the way of a shell: the way and the game seconds left.
  Drive dodgeDrive_ = Drive::Hold;
  float dodgeLeft_ = 0;
  // Health of the target and of the tank at the last look, for the hit counts.
  Ref<EnemyTankController> lastTarget_;
  float lastTargetHealth_ = 0;
  float lastHealth_ = -1;
  int lastMove_ = -1, lastAim_ = -1;
  int thoughts_ = 0;
  bool repairUsed_ = false, groupBoosterUsed_ = false;
  bool learnedMass_ = false;
  // The aiming angle lies beyond the gun's limits (it stops at the nearest one), for how many
  // game seconds on end, and the way to drive to bring it within them (Hold: neither helps).
  bool beyondLimit_ = false;
  float beyondSeconds_ = 0;
  Drive repositionDrive_ = Drive::Hold;

  /// The battle's HUD, found in the scene once and kept while it stays active.
  mutable Ref<UIManager> hud_;
  UIManager* Hud() const;
  UIManager* Ui() const;
  void Think();
  /// The way out of an enemy shell coming down on the tank, or Hold when none is.
  Drive Dodge(float px, float backLimit);
  /// The leg of the rocking for a target dx ahead.
  Drive Weave(float dx, float px, float backLimit);
  void SteerGun();
  /// Which way to drive so the aiming angle comes within the gun's world range [low, high].
  Drive RepositionFor(Vector2 muzzle, Vector2 at, float low, float high) const;
  void TryFire();
  void UseBoosters(int enemiesNear);
  /// Activates the named booster if the tank carries it in a slot; true when asked for.
  bool ActivateNamed(const std::string& name);
  void Move(Drive d);
  void Aim(int direction);
  void LearnShellMass();
};
