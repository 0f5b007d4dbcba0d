#pragma once
// Drives one enemy tank. It has the player's running gear (wheel motors, hull torque, tracks,
// dust, smoke, engine sounds) with its own constants, and instead of controls a decision routine
// that, at random intervals, picks whether to accelerate or brake and which way: enemies come
// from the right, drive left towards the player, back off when they get too close, wander while
// on screen, head back when they leave it, and give up once far behind the player. It holds the
// tank's health, reports its end and switches the tank's guns with its visibility.

#include <string>
#include <vector>

#include "battle/tank_running_gear.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/physics/uncopied.h"

struct Enemy_Database;
class Transform;
class Rigidbody2D;
class HealthBar;

class EnemyTankController : public Cloneable<EnemyTankController>, public TankRunningGear {
 public:
  enum class EnemyMoveState : int32_t { Acceleration = 1, Deceleration = 2, Stop = 3 };
  enum class EnemyMoveDirection : int32_t { Right = 1, Left = 2 };

  static constexpr float SMOKE_MOVE_RATE = 15;
  /// The idle engine rises to this volume.
  static constexpr float IDLE_MAX_VOLUME = 0.4f;
  /// The moving engine's loudest volume as the tank is built.
  static constexpr float MOVE_MAX_VOLUME = 0.5f;
  /// The moving engine reaches its loudest over one acceleration time.
  static constexpr float SOUND_RAMP_VOLUME = 0.5f;
  /// Engine sounds carry this far (world units).
  static constexpr float SOUND_MAX_DISTANCE = 30;
  /// A tank this far (world units) behind the player is given up.
  static constexpr float LOST_DISTANCE = 15;
  /// Camera shake of a kill: radius (world units) and seconds.
  static constexpr float DEATH_SHAKE_AMOUNT = 2;
  static constexpr float DEATH_SHAKE_SECONDS = 0.25f;

  /// Index into the enemy catalogue as authored by the template.
  int indexEnemy = 0;
  /// The enemy type; key into the enemy catalogue.
  std::string tankName;
  /// Index of the catalogue entry named tankName, found at Start; until then (or when no entry
  /// has the name) -1, and indexEnemy is reported instead.
  int tankIndex = -1;
  /// The enemy catalogue; the battle's (or the shared one) when not authored.
  const Enemy_Database* Enemy_DB = nullptr;
  /// The player's tank.
  Ref<Transform> player;
  /// The hull.
  Ref<Rigidbody2D> rb2D;
  float maxHealth = 100;
  float health = 100;
  EnemyMoveState _enemyMoveState = EnemyMoveState::Acceleration;
  EnemyMoveDirection _enemyMoveDirection = EnemyMoveDirection::Left;
  /// Found among the tank's children when not authored.
  Ref<HealthBar> healthBar;
  /// The tank is on screen (reported by its watcher).
  bool isVisible = false;
  /// Closest approach to the player (world units) before backing off.
  float minDistance = 7;

  EnemyTankController() : TankRunningGear(MOVE_MAX_VOLUME) {}

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  /// Came into view: guns on (while the player lives) and a first random decision soon.
  void TankVisible();
  /// Left the view: guns off, and head back left shortly.
  void TankInvisible();
  /// Loses health; at zero or below the tank is destroyed (once).
  void Damage(float damage);
  /// The battle is over: no more watching, guns off, roll to a stop and stay there.
  void StopMoveEnemyTank();
  /// The player's tank was repaired: watch again, guns back on, decisions again.
  void BeginMoveEnemyTank();

  /// Stops the running decision and starts this one in its place: after time seconds the state
  /// and direction are applied (only while on screen) and the next decision is chosen.
  void Decide(float time, EnemyMoveState moveState, EnemyMoveDirection moveDirection);

  /// The renderer the visibility watcher sits on: the first child's second child, or null.
  Transform* WatchedPart() const;

 private:
  Uncopied<RoutineHandle> decision_, stopMove_;
  // Set by the end of the battle until a repair: no decision may start the tank again.
  bool battleStopped_ = false;
  // The tank was given up behind the player and is on its way out.
  bool lost_ = false;

  Routine WaitToRechangeMove(float time, EnemyMoveState moveState,
                             EnemyMoveDirection moveDirection);
  /// A decision of random state and direction after a uniform [minTime, maxTime] s wait.
  void DecideAtRandom(float minTime, float maxTime);
  void StopDecision();
  Routine StartMove();
  Routine StopMoveTank();
  Routine BeginMoveTank();
  void SetGuns(bool on);
  bool PlayerDestroyed() const;
  void TakePlayer();
  void RemoveWatcher();
};
