#pragma once
// The controller of one battle: brings in the player's tank, fences the terrain, keeps the
// battle's counters, pays coins and experience for every destroyed enemy with coins flying to
// the counter, and decides when the battle is won.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/tween.h"

class Game_Database;
struct Tank_Data;
struct Enemy_Database;
class GameObject;
class RectTransform;
struct Template;

class GameManagerCS : public Component {
 public:
  /// A dying enemy: its position and its enemy catalogue index.
  static inline Event<Vector3, int> OnEnemyTankDied;
  /// The battle has ended: won, or the player's tank was destroyed. May be raised twice.
  static inline Event<> OnEndGame;
  /// A new player's tank stands in the battle: selectedTank is it.
  static inline Event<> OnPlayerTankSpawn;
  /// The coin or diamond balance changed (a kill's count-up added to it).
  static inline Event<> OnCoinsOrDiamondsGet;
  /// The player's tank was repaired for a reward (a new one stands in its place); enemies drive on.
  static inline Event<> OnRepairTankForReward;
  static inline Ref<GameManagerCS> Instance;

  bool isPause = false;
  bool boosterActive = false;
  int countOfUseBoosters = 0;
  /// Enemies still to be dealt with (set by the spawners, lowered by deaths and losses).
  int enemyCount = 0;
  int diedEnemyCount = 0;
  /// Coins earned in this battle.
  int coinsCount = 0;
  bool isDead = false;
  /// Where the player's tank is placed (the wreck's position after a death).
  Vector2 spawnPos;
  bool isPlayerTankRepaired = false;
  float playerHealth = 0;
  float playerMaxHealth = 0;

  Game_Database* Game_DB = nullptr;
  const Tank_Data* Tank_DB = nullptr;
  const Enemy_Database* Enemy_DB = nullptr;

  /// The player's current battle tank.
  Ref<GameObject> selectedTank;
  /// Parents of the flying coins in control layout 1 and 2.
  Ref<RectTransform> canvas;
  Ref<RectTransform> canvas_2;
  const Template* animatedCoinTemplate = nullptr;
  /// The coin counter the coins fly to.
  Ref<RectTransform> animatedCoinTarget;
  int maxCoins = 5;
  std::deque<Ref<GameObject>> coinsQueue;
  float minAnimDuration = 0.6f;
  float maxAnimDuration = 1.2f;
  Ease easeType = Ease::InOutCubic;
  /// Half-extent of the scatter of the coins' start, canvas units.
  Vector2 spread{60, 60};
  const Template* fencingTemplate = nullptr;
  Vector3 targetPosition;
  Vector2 canvasSize;
  float canvasScaleFactor = 1;
  Ref<GameObject> confetti_1;
  Ref<GameObject> confetti_2;
  Ref<GameObject> _camera;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Copies the counters into the battle report.
  void LateUpdate() override;

  /// Replaces the player's tank with a fresh one above the ground nearest spawnPos.
  void SpawnPlayerTank();
  /// The repair's respawn (run for every OnRepairTankForReward): a fresh tank, then the end
  /// check, since the last enemy may have gone while the player's tank was a wreck.
  void RespawnAfterRepair();
  void PrepareCoins();
  /// Pays for one destroyed enemy (run for every OnEnemyTankDied).
  void Animate(Vector3 collectionCoinPos, int index);
  /// Starts the end check (one second later: no enemies left and the player alive -> victory).
  void CheckEndGame();
  void ShowConfetti();
  void ShowBanner();

  /// Share of an enemy's coins the reward may stray either way, percent (integer arithmetic).
  static constexpr int REWARD_SPREAD_PERCENT = 30;
  /// Most steps of one count-up, and its whole length in seconds.
  static constexpr int MAX_COUNT_STEPS = 30;
  static constexpr float COUNT_UP_SECONDS = 0.5f;
  static constexpr float COIN_SOUND_INTERVAL = 0.15f;
  /// Fences stand this much above the ground's ends.
  static constexpr float FENCE_RAISE = 0.45f;
  /// A new tank drops in from this far above the ground.
  static constexpr float SPAWN_RAISE = 3;

  /// Coins of one kill still to be counted into the balance (several may run at once).
  struct Payout {
    int reward = 0;
    int coinsFlying = 0;
    bool started = false;
    bool done = false;
    /// Coins counted in so far by the count-up's steps.
    float added = 0;
  };

 private:
  Routine WaitToSpawnPlayerTank();
  Routine WaitToCheckEndGame();
  Routine AddCoins(std::shared_ptr<Payout> payout);
  Routine AddCoinsSound(int count);
  /// Starts the count-up and the coin sounds of a kill (once).
  void StartPayout(const std::shared_ptr<Payout>& payout);
  /// Puts the rest of a kill's reward on the balance and ends it.
  void FinishPayout(Payout& payout);
  Vector2 ScreenPoint(Vector3 world) const;
  std::vector<std::shared_ptr<Payout>> payouts_;
};
