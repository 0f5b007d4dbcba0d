/*
 * Runs an enemy tank as a chain of timed decisions. Start reads the catalogue stats and leaves the
 * guns off; the watcher's TankVisible and TankInvisible calls then switch the guns and start
 * decisions. Decide keeps one pending routine in decision_, which sets the move state and
 * direction and picks its successor, while FixedUpdate turns those two values into wheel motion.
 * Two flags break the chain: battleStopped_, set at the end of the battle and cleared by a repair,
 * and lost_, set when the tank falls too far behind the player.
 */
#include "battle/enemy_tank_controller.h"

#include <algorithm>
#include <cmath>

#include "battle/destroy_tank.h"
#include "battle/enemy_arcade_spawner.h"
#include "battle/enemy_gun_controller.h"
#include "battle/enemy_invisible.h"
#include "battle/game_manager_cs.h"
#include "battle/world/camera_shake.h"
#include "battle/world/health_bar.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody2d.h"
#include "sound/settings.h"
#include "state/catalogues.h"
#include "state/enemy_database.h"

namespace {

using State = EnemyTankController::EnemyMoveState;
using Direction = EnemyTankController::EnemyMoveDirection;

void MakePositional(AudioSource* source, bool soundOn) {
  if (!source) return;
  source->spatialBlend = 1;
  source->maxDistance = EnemyTankController::SOUND_MAX_DISTANCE;
  source->rolloffMode = AudioRolloffMode::Custom;
  // Loud close by, fading out well before the edge of the range.
  source->customRolloffCurve = {{0, 1}, {0.3f, 0.45f}, {1, 0}};
  source->dopplerLevel = 1;
  source->spread = 180;
  EnemyTankController::StartEngineSound(source, soundOn);
}

const Enemy_Database& Catalogue(const Enemy_Database* authored) {
  if (authored) return *authored;
  if (GameManagerCS* manager = GameManagerCS::Instance.get(); manager && manager->Enemy_DB)
    return *manager->Enemy_DB;
  return Catalogues::Shared().Enemy_DB;
}

State RandomState() {
  return Random::RangeInclusive(0, 1) == 0 ? State::Acceleration : State::Deceleration;
}

Direction RandomDirection() {
  return Random::RangeInclusive(0, 1) == 0 ? Direction::Right : Direction::Left;
}

}  // namespace

void EnemyTankController::OnEnable() {
  GameManagerCS::OnEndGame.Add(this, &EnemyTankController::StopMoveEnemyTank);
  GameManagerCS::OnRepairTankForReward.Add(this, &EnemyTankController::BeginMoveEnemyTank);
}

void EnemyTankController::OnDisable() {
  GameManagerCS::OnEndGame.Remove(this);
  GameManagerCS::OnRepairTankForReward.Remove(this);
}

Transform* EnemyTankController::WatchedPart() const {
  Transform* root = transform();
  if (root->childCount() < 1) return nullptr;
  Transform* first = root->GetChild(0);
  return first->childCount() >= 2 ? first->GetChild(1) : nullptr;
}

void EnemyTankController::Start() {
  MeasureWheel();
  // The catalogue speed is divided by this size below, so a size of zero or less is replaced by 1.
  if (bottomWheelSize <= 0) bottomWheelSize = 1;
  bool soundOn = Settings::SoundEnabled();
  MakePositional(audioSourceEngineIdle, soundOn);
  MakePositional(audioSourceEngineMove, soundOn);

  rb2D = GetComponent<Rigidbody2D>();
  // This hull is tall and light at the bottom: a low centre of mass keeps it on its tracks.
  if (rb2D && tankName == "Enemy Tank 6") rb2D->SetCenterOfMass({0, -2.9f});
  TakePlayer();

  const Enemy_Database& db = Catalogue(Enemy_DB);
  int index = db.FirstIndexOf(tankName);
  if (index >= 0) {
    const EnemyCharacteristic& e = db.enemyTanks[static_cast<size_t>(index)];
    tankIndex = index;
    maxHealth = e.health;
    // Scales the catalogue speed by wheel size: a speed of 10 on a wheel of size 0.5 becomes 20.
    maxSpeed = e.maxSpeed / bottomWheelSize;
    moveTorque = e.moveTorque;
    timeAcceleration = e.timeAcceleration;
    timeDeceleration = e.timeDeceleration;
  } else {
    Log::Warning("EnemyTankController: no enemy \"", tankName, "\" in the catalogue");
  }
  SetRamps(SOUND_RAMP_VOLUME);
  SetEmitterRates(0, 0, 0);
  // Must follow the catalogue lookup, so that the tank starts full at the maximum found there;
  // with no entry the authored maxHealth stands.
  health = maxHealth;
  if (!healthBar) healthBar = GetComponentInChildren<HealthBar>();
  if (healthBar) healthBar->SetMaxHealth(maxHealth);

  // The guns wait for the tank to come into view.
  SetGuns(false);
  if (!GetComponentInChildren<EnemyInvisible>(true)) {
    if (Transform* part = WatchedPart())
      part->gameObject()->AddComponent<EnemyInvisible>();
    else
      Log::Warning("EnemyTankController: ", gameObject()->name, " has no part to watch");
  }
  StartRoutine(StartMove());
}

// The tank drives left from the start. The check half a second later covers a tank that comes in
// when the player is already destroyed: it is stopped as at the end of a battle.
Routine EnemyTankController::StartMove() {
  _enemyMoveState = State::Acceleration;
  _enemyMoveDirection = Direction::Left;
  co_await WaitForSeconds(0.5f);
  if (PlayerDestroyed()) StopMoveEnemyTank();
}

void EnemyTankController::Update() {
  RaiseIdleVolume(IDLE_MAX_VOLUME);
}

// With a game manager, its dead flag and selected tank decide; the tank's own player reference
// counts only without one.
bool EnemyTankController::PlayerDestroyed() const {
  GameManagerCS* manager = GameManagerCS::Instance.get();
  if (manager) return manager->isDead || !manager->selectedTank;
  return !player;
}

void EnemyTankController::TakePlayer() {
  GameManagerCS* manager = GameManagerCS::Instance.get();
  if (manager && manager->selectedTank) player = manager->selectedTank->transform();
}

void EnemyTankController::SetGuns(bool on) {
  for (EnemyGunController* gun : gameObject()->GetComponents<EnemyGunController>())
    gun->SetEnabled(on);
}

void EnemyTankController::RemoveWatcher() {
  if (Transform* part = WatchedPart())
    if (auto* watcher = part->GetComponent<EnemyInvisible>()) Destroy(watcher);
}

void EnemyTankController::StopDecision() {
  if (*decision_) StopRoutine(*decision_);
  *decision_ = {};
}

void EnemyTankController::Decide(float time, State moveState, Direction moveDirection) {
  StopDecision();
  *decision_ = StartRoutine(WaitToRechangeMove(time, moveState, moveDirection));
}

void EnemyTankController::DecideAtRandom(float minTime, float maxTime) {
  // Drawn in this order: the wait, the state, the direction.
  float time = Random::Float(minTime, maxTime);
  State state = RandomState();
  Direction direction = RandomDirection();
  Decide(time, state, direction);
}

// Applies the decision, then picks the next by position. With the player at x = 50, a tank at 60
// decides again at random, one at 45 has passed the player and keeps left with its guns off, and
// one at 34 is given up, since 50 is more than 34 + 15.
Routine EnemyTankController::WaitToRechangeMove(float time, State moveState,
                                                Direction moveDirection) {
  co_await WaitForSeconds(time);
  *decision_ = {};  // this decision is over; the next one takes its place below
  // Returning without a new Decide ends the chain; only a repair can start it again, and not for a
  // lost tank.
  if (battleStopped_ || lost_) co_return;

  if (isVisible) {
    _enemyMoveState = moveState;
    // Turning round stops the wheels dead first; braking keeps the direction.
    if (moveState == State::Acceleration) {
      if (moveDirection != _enemyMoveDirection) speed = 0;
      _enemyMoveDirection = moveDirection;
    }
  } else {
    // Off screen the tank heads back towards the fight, whatever was decided.
    _enemyMoveState = State::Acceleration;
    _enemyMoveDirection = Direction::Left;
  }

  float tankX = transform()->position().x;
  if (!player || tankX > player->position().x) {
    DecideAtRandom(1.5f, 6);
    co_return;
  }
  if (player->position().x > tankX + LOST_DISTANCE) {
    lost_ = true;
    if (GameManagerCS* manager = GameManagerCS::Instance.get()) {
      // A tank given up lowers the count and asks for the end check like a kill, but
      // OnEnemyTankDied is not raised, so it pays no coins.
      manager->enemyCount -= 1;
      manager->CheckEndGame();
    }
    EnemyArcadeSpawner::OnEnemyDied();
    SetGuns(false);
    Destroy(gameObject());
    co_return;
  }
  SetGuns(false);
  // Passed the player: keep driving left and look again next frame.
  Decide(0, State::Acceleration, Direction::Left);
}

void EnemyTankController::TankVisible() {
  isVisible = true;
  if (battleStopped_ || lost_) return;
  if (!PlayerDestroyed()) SetGuns(true);
  DecideAtRandom(1.5f, 6);
}

void EnemyTankController::TankInvisible() {
  isVisible = false;
  SetGuns(false);
  StopDecision();
  if (battleStopped_ || lost_) return;
  if (gameObject()->activeInHierarchy())
    Decide(Random::Float(0.5f, 1.5f), State::Acceleration, Direction::Left);
}

void EnemyTankController::FixedUpdate() {
  float dt = Time::fixedDeltaTime;
  if (_enemyMoveState == State::Acceleration) {
    // The ramp's sign follows the direction of this step, so that a turn never rolls the
    // wheels the old way for a step.
    bool right = _enemyMoveDirection == Direction::Right;
    // Rightward motion is negative here: a maxSpeed of 20 reached in 2 seconds gives -10 per
    // second going right and 10 going left.
    acceleratePerSec = (right ? -maxSpeed : maxSpeed) / timeAcceleration;
    Accelerate(dt, rb2D, right, maxSpeed, SMOKE_MOVE_RATE, /*facesRight=*/false);
    if (!right && player && !battleStopped_) {
      Vector3 at = transform()->position();
      Vector3 target = player->position();
      float dx = at.x - target.x, dy = at.y - target.y;
      // Straight-line distance, so height counts: 4 across and 3 down is 5, which is under the
      // default minimum of 7. Switching to Deceleration keeps this test from running again at each
      // step and drawing a new delay.
      if (std::sqrt(dx * dx + dy * dy) < minDistance && at.x > target.x) {
        // Too close: brake now, back off a little later.
        _enemyMoveState = State::Deceleration;
        Decide(Random::Float(1, 3), State::Acceleration, Direction::Right);
      }
    }
  }
  // Not an else branch: a brake chosen just above already acts in this step. Once Brake reports
  // true the state is Stop, and only Roll runs until another decision comes.
  if (_enemyMoveState == State::Deceleration && Brake(dt, _enemyMoveDirection == Direction::Right))
    _enemyMoveState = State::Stop;
  Roll();
}

void EnemyTankController::StopMoveEnemyTank() {
  RemoveWatcher();
  SetGuns(false);
  battleStopped_ = true;
  // Without this a waiting decision would stay scheduled beside the stop; the tank keeps its
  // present state until StopMoveTank starts the braking.
  StopDecision();
  if (*stopMove_) StopRoutine(*stopMove_);
  *stopMove_ = StartRoutine(StopMoveTank());
}

Routine EnemyTankController::StopMoveTank() {
  co_await WaitForSeconds(Random::Float(0.5f, 1));
  *stopMove_ = {};
  _enemyMoveState = State::Deceleration;
}

void EnemyTankController::BeginMoveEnemyTank() {
  if (lost_ || health <= 0) return;
  // A stop still waiting would otherwise brake the repaired tank up to a second later.
  if (*stopMove_) StopRoutine(*stopMove_);
  *stopMove_ = {};
  battleStopped_ = false;
  if (Transform* part = WatchedPart())
    if (!part->GetComponent<EnemyInvisible>()) part->gameObject()->AddComponent<EnemyInvisible>();
  StartRoutine(BeginMoveTank());
}

Routine EnemyTankController::BeginMoveTank() {
  // The game manager spawns the new player tank on the same repair event. Waiting here means that
  // tank exists before the guns are enabled and TakePlayer reads it, whichever listener ran first.
  co_await WaitForSeconds(0.2f);
  // The battle may have ended again during the wait.
  if (battleStopped_) co_return;
  if (isVisible) SetGuns(true);
  TakePlayer();
  DecideAtRandom(0.5f, 2);
}

void EnemyTankController::Damage(float damage) {
  // Health stays at zero or below after the kill, so further hits cannot count or pay for the same
  // tank twice.
  if (health <= 0) return;
  health -= damage;
  if (healthBar) healthBar->SetHealth(health);
  if (health > 0) return;

  Vector3 position = transform()->position();
  // The count goes down first, so that listeners already see the enemy gone.
  if (GameManagerCS* manager = GameManagerCS::Instance.get()) manager->enemyCount -= 1;
  // The game manager's listener looks up the reward by this index, hence the fallback to the
  // authored one when the name was not found.
  GameManagerCS::OnEnemyTankDied(position, tankIndex >= 0 ? tankIndex : indexEnemy);
  EnemyArcadeSpawner::OnEnemyDied();
  // The wreck is handed the wheels while this controller still holds them.
  auto* wreck = gameObject()->AddComponent<DestroyTank>();
  wreck->Died(tankName, position, wheels, hingeWheels);
  if (CameraShake::instance) CameraShake::instance->Shake(DEATH_SHAKE_AMOUNT, DEATH_SHAKE_SECONDS);
  RemoveWatcher();
  StopDecision();
  for (EnemyGunController* gun : gameObject()->GetComponents<EnemyGunController>()) Destroy(gun);
  StopEngineSounds();
  // Removes the controller component, not the tank's object, which now carries the DestroyTank
  // component.
  Destroy(this);
}
