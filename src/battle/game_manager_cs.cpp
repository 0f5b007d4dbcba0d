/*
 * Runs the battle around the player's tank: spawns it, pays for kills and decides when the battle
 * is won. Awake publishes this object as Instance, fills the coin pool and schedules the spawn.
 * Each enemy death then reaches Animate, which draws a reward, sends pooled coins flying and
 * starts the end check. The reward lives in a Payout that the first landing coin hands to
 * AddCoins, which raises the balance in steps; OnDisable settles payouts still open. Enemy
 * controllers lower enemyCount, and the check ends the battle once it is zero with the player
 * alive.
 */
#include "battle/game_manager_cs.h"

#include <algorithm>
#include <cmath>

#include "battle/player_tank_movement.h"
#include "battle/world/camera_follow.h"
#include "battle/world/ground_copy.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "services/applovin_manager.h"
#include "sound/sound_manager.h"
#include "state/battle_report.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

namespace {

// The battle camera takes the new tank over.
void CameraFollows(GameObject* tank) {
  if (GameObject* cam = GameObject::FindWithTag(Camera::MAIN_CAMERA_TAG))
    if (auto* follow = cam->GetComponent<CameraFollow>())
      follow->Follow(tank ? tank->transform() : nullptr);
}

}  // namespace

void GameManagerCS::Awake() {
  Instance = this;
  if (!Game_DB) Game_DB = &RecordAssets::Game();
  if (!Tank_DB) Tank_DB = &Catalogues::Shared().Tank_DB;
  if (!Enemy_DB) Enemy_DB = &Catalogues::Shared().Enemy_DB;
  spawnPos = Vector2{0, 0};
  GlobalManager* global = GlobalManager::Instance.get();
  BattleReport::Shared().Begin(global ? GlobalManager::BattleSceneName(global->selectGameMode,
                                                                       global->selectLocation,
                                                                       global->selectLevel)
                                      : std::string());
  StartRoutine(WaitToSpawnPlayerTank());
  PrepareCoins();
}

void GameManagerCS::LateUpdate() {
  // Only the battle being played reports (an old controller going away must not overwrite it).
  if (Instance.get() != this) return;
  BattleReport& report = BattleReport::Shared();
  report.enemyCount = enemyCount;
  report.diedEnemyCount = diedEnemyCount;
  report.coinsEarned = coinsCount;
}

void GameManagerCS::OnEnable() {
  OnEnemyTankDied.Add(this, &GameManagerCS::Animate);
  OnRepairTankForReward.Add(this, &GameManagerCS::RespawnAfterRepair);
}

void GameManagerCS::OnDisable() {
  OnEnemyTankDied.Remove(this);
  OnRepairTankForReward.Remove(this);
  // Copies the final figures to the battle report, provided this is still the current battle.
  LateUpdate();
  // The battle is over: whatever is still counting up or in flight goes on the balance now.
  bool credited = false;
  for (auto& payout : payouts_) {
    if (payout->done) continue;
    // Also marks the payout done, which makes a count-up routine or a landing coin that still
    // holds it stop without paying again.
    FinishPayout(*payout);
    credited = true;
  }
  payouts_.clear();
  if (credited && Game_DB) {
    Game_DB->coins = std::rint(Game_DB->coins);
    GameDataManager::OnSaveData();
  }
  coinsQueue.clear();
}

void GameManagerCS::Start() {
  if (canvas) {
    Transform* parent = canvas->parent();
    auto* parentCanvas = parent ? parent->gameObject()->GetComponent<Canvas>() : nullptr;
    if (parentCanvas) {
      // Lay the interface out for the current output first: before its first draw the canvas
      // still has its authored size.
      parentCanvas->Refresh();
      canvasScaleFactor = parentCanvas->scaleFactor();
    }
    if (auto* rect = dynamic_cast<RectTransform*>(parent)) {
      Rect r = rect->rect();
      canvasSize = Vector2{r.width, r.height};
    }
  }
  // Animate divides by this factor, so zero or less becomes 1.
  if (canvasScaleFactor <= 0) canvasScaleFactor = 1;
  if (animatedCoinTarget) targetPosition = animatedCoinTarget->localPosition();
  _camera = GameObject::FindWithTag(Camera::MAIN_CAMERA_TAG);
}

// Builds the fixed pool of hidden coins under the layer of the chosen control scheme; an unset
// preference counts as 1. If the pool stays empty, Animate finds no coin to fly and starts the
// payout at once.
void GameManagerCS::PrepareCoins() {
  int controls = PlayerPrefs::GetInt("controls", 1);
  RectTransform* parent = controls == 1 ? canvas.get() : canvas_2.get();
  if (!animatedCoinTemplate || !parent) {
    Log::Warning("GameManagerCS: no coin template or coin layer; kills pay without flying coins");
    return;
  }
  for (int i = 0; i < maxCoins; ++i) {
    GameObject* coin = Instantiate(animatedCoinTemplate, parent);
    coin->transform()->SetLocalScale(Vector3{1, 1, 1});
    coin->SetActive(false);
    coinsQueue.push_back(coin);
  }
}

// The player's tank comes first, then a fence at each end of the ground, and the banner three
// seconds later.
Routine GameManagerCS::WaitToSpawnPlayerTank() {
  co_await WaitForSeconds(0.01f);
  SpawnPlayerTank();
  if (fencingTemplate) {
    Vector2 start = GroundCopy::GetStartingPosition();
    Vector2 end = GroundCopy::GetEndPosition();
    Instantiate(fencingTemplate, Vector3{start.x, start.y + FENCE_RAISE, 0}, 0);
    Instantiate(fencingTemplate, Vector3{end.x, end.y + FENCE_RAISE, 0}, 0);
  }
  co_await WaitForSeconds(3);
  ShowBanner();
}

void GameManagerCS::SpawnPlayerTank() {
  if (selectedTank) Destroy(selectedTank.get());
  // Cleared before the catalogue checks, so a failed spawn leaves no selected tank, which the
  // enemies treat as a destroyed player. isDead is reset only once a new tank exists.
  selectedTank = nullptr;

  int index = Game_DB ? Game_DB->selectedTank : -1;
  if (!Tank_DB || index < 0 || index >= static_cast<int>(Tank_DB->tankDataItems.size())) {
    Log::Error("GameManagerCS: selected tank ", index, " is not in the catalogue");
    return;
  }
  const std::string& name = Tank_DB->tankDataItems[static_cast<size_t>(index)].tankTemplate;
  const Template* tankTemplate = Templates::Find(name);
  if (!tankTemplate) {
    Log::Error("GameManagerCS: no tank template \"", name, "\"");
    return;
  }
  Vector2 ground = GroundCopy::GetClosestPoint(spawnPos);
  selectedTank = Instantiate(tankTemplate, Vector3{ground.x, ground.y + SPAWN_RAISE, 0}, 0);
  isDead = false;
  // Raised after selectedTank and isDead are set, so listeners already see the new tank.
  OnPlayerTankSpawn();
  CameraFollows(selectedTank.get());
}

void GameManagerCS::RespawnAfterRepair() {
  SpawnPlayerTank();
  // A shell still in flight may have destroyed the last enemy while the tank was a wreck; that
  // kill's own check found the player dead and ended nothing.
  CheckEndGame();
}

// Flips the vertical axis: on a camera 1080 pixels high, a point 200 from the top comes back as
// 880 from the bottom. Without a camera the result is the zero point.
Vector2 GameManagerCS::ScreenPoint(Vector3 world) const {
  Camera* cam = _camera ? _camera->GetComponent<Camera>() : nullptr;
  if (!cam) cam = Camera::main();
  if (!cam) return {};
  Vector3 p = cam->WorldToScreenPoint(world);
  // Screen pixels run downwards, the interface upwards.
  return {p.x, static_cast<float>(cam->pixelHeight()) - p.y};
}

void GameManagerCS::Animate(Vector3 collectionCoinPos, int index) {
  diedEnemyCount += 1;
  // Started before the catalogue check, so a kill with an unknown index can still end the battle
  // even though it pays nothing.
  StartRoutine(WaitToCheckEndGame());

  Vector2 screen = ScreenPoint(collectionCoinPos);
  if (!Enemy_DB || index < 0 || index >= static_cast<int>(Enemy_DB->enemyTanks.size())) {
    Log::Error("GameManagerCS: enemy ", index, " is not in the catalogue; no reward");
    return;
  }
  const EnemyCharacteristic& enemy = Enemy_DB->enemyTanks[static_cast<size_t>(index)];
  int c = enemy.coins;
  // Whole-number division rounds the spread down: if the percentage were 10, an enemy worth 55
  // would give d = 5 and a reward from 50 to 60.
  int d = c * REWARD_SPREAD_PERCENT / 100;
  int reward = Random::RangeInclusive(c - d, c + d);
  // The battle's tally takes the full reward now, while the balance in Game_DB grows later as the
  // payout counts up.
  coinsCount += reward;
  if (Game_DB) Game_DB->experienceAdd += static_cast<float>(enemy.experience);
  BattleReport::Shared().experienceEarned += static_cast<float>(enemy.experience);

  int count = std::min(reward, maxCoins);
  SoundManager::PlaySound(SoundManager::Sound::coinsGet, 0.5f, collectionCoinPos);
  // Keeps a zero reward out of AddCoins, where it would mean a division by zero steps.
  if (reward <= 0) return;

  // Shared by payouts_, the coin callbacks and the counting routine, so it stays valid for
  // whichever of them finishes last.
  auto payout = std::make_shared<Payout>();
  payout->reward = reward;
  payout->coinsFlying = std::max(count, 0);
  payouts_.push_back(payout);

  int flying = 0;
  Ref<GameManagerCS> self = this;
  for (int i = 0; i < count; ++i) {
    // A coin that finds the pool empty does not fly; the reward is paid all the same.
    while (!coinsQueue.empty() && !coinsQueue.front()) coinsQueue.pop_front();
    if (coinsQueue.empty()) continue;
    Ref<GameObject> coin = coinsQueue.front();
    coinsQueue.pop_front();
    coin->SetActive(true);
    float x = Random::Float(-spread.x, spread.x);
    float y = Random::Float(-spread.y, spread.y);
    // Turns screen pixels into canvas units measured from the centre: with a scale of 0.5 and a
    // canvas 1920 wide, pixel 480 becomes 960 - 960 = 0, the middle. The random offset then
    // scatters the coins around the kill.
    Vector3 start{screen.x / canvasScaleFactor - canvasSize.x / 2 + x,
                  screen.y / canvasScaleFactor - canvasSize.y / 2 + y, 0};
    coin->transform()->SetLocalPosition(start);
    // The interface layout places elements by their anchors: anchor the coin where it starts.
    if (auto* rect = dynamic_cast<RectTransform*>(coin->transform())) {
      rect->anchoredPosition = Vector2{start.x, start.y} - rect->anchorReference();
      rect->SyncPosition();
    }
    float duration = Random::Float(minAnimDuration, maxAnimDuration);
    // Each landing coin returns to the pool and calls StartPayout, but only the first call has an
    // effect. If the manager is gone or disabled, the coin is merely hidden, as OnDisable has
    // already credited the payout.
    Tween::MoveLocal(coin.get(), targetPosition, duration)
        .SetEase(easeType)
        .OnComplete([self, coin, payout] {
          if (coin) coin->SetActive(false);
          GameManagerCS* manager = self.get();
          if (!manager || !manager->isActiveAndEnabled()) return;
          if (coin) manager->coinsQueue.push_back(coin);
          manager->StartPayout(payout);
        });
    ++flying;
  }
  // With no coin in the air no callback will come, so the payout starts here.
  if (flying == 0) StartPayout(payout);
}

void GameManagerCS::StartPayout(const std::shared_ptr<Payout>& payout) {
  if (payout->started || payout->done) return;
  payout->started = true;
  StartRoutine(AddCoins(payout));
  if (payout->coinsFlying > 0) StartRoutine(AddCoinsSound(payout->coinsFlying));
}

// Counts up over about COUNT_UP_SECONDS whatever the reward. Below the step cap each step is one
// coin; above it steps are fractions, so a cap of 20 would split 50 coins into steps of 2.5.
Routine GameManagerCS::AddCoins(std::shared_ptr<Payout> payout) {
  int steps = std::min(payout->reward, MAX_COUNT_STEPS);
  float perStep = static_cast<float>(payout->reward) / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    // Looked at again after each wait, because OnDisable may have settled the payout meanwhile.
    if (payout->done) co_return;
    if (Game_DB) Game_DB->coins += perStep;
    payout->added += perStep;
    OnCoinsOrDiamondsGet();
    co_await WaitForSeconds(COUNT_UP_SECONDS / static_cast<float>(steps));
  }
  if (payout->done) co_return;
  // Adds whatever float rounding left out of the steps, so the sum matches the reward.
  FinishPayout(*payout);
  std::erase(payouts_, payout);
  // Other count-ups still running hold fractions of their own; round once all have ended.
  bool othersRunning = std::any_of(payouts_.begin(), payouts_.end(),
                                   [](const auto& p) { return p->started && !p->done; });
  if (!othersRunning && Game_DB) Game_DB->coins = std::rint(Game_DB->coins);
  GameDataManager::OnSaveData();
}

// Credits only the part not yet counted: a reward of 50 with 20 already added puts 30 on the
// balance.
void GameManagerCS::FinishPayout(Payout& payout) {
  payout.done = true;
  if (Game_DB) Game_DB->coins += static_cast<float>(payout.reward) - payout.added;
  payout.added = static_cast<float>(payout.reward);
}

Routine GameManagerCS::AddCoinsSound(int count) {
  for (int i = 0; i < count; ++i) {
    SoundManager::PlaySound(SoundManager::Sound::coinsAdd, 0.2f);
    co_await WaitForSeconds(COIN_SOUND_INTERVAL);
  }
}

void GameManagerCS::CheckEndGame() {
  StartRoutine(WaitToCheckEndGame());
}

// The count and the dead flag are read after the one-second wait, so a player destroyed within
// that second does not win.
Routine GameManagerCS::WaitToCheckEndGame() {
  co_await WaitForSeconds(1);
  if (enemyCount != 0 || isDead) co_return;
  // Stored before OnEndGame is raised, so its listeners can read the remaining health.
  if (selectedTank)
    if (auto* movement = selectedTank->GetComponent<PlayerTankMovement>())
      playerHealth = movement->health;
  OnEndGame();
}

// Places a burst 14 units to each side of the camera: with the camera at x = 30 they stand at 16
// and 44, both 4 below this object.
void GameManagerCS::ShowConfetti() {
  float cameraX = 0;
  if (GameObject* cam = _camera ? _camera.get() : GameObject::FindWithTag(Camera::MAIN_CAMERA_TAG))
    cameraX = cam->transform()->position().x;
  float y = transform()->position().y - 4;
  // Placed first and then started, so the bursts come out where they now stand.
  auto show = [](GameObject* burst, Vector3 at) {
    if (!burst) return;
    burst->transform()->SetPosition(at);
    burst->SetActive(true);
    for (ParticleSystem* ps : burst->GetComponentsInChildren<ParticleSystem>()) ps->Play();
  };
  show(confetti_1.get(), Vector3{cameraX - 14, y, 0});
  show(confetti_2.get(), Vector3{cameraX + 14, y, 0});
}

void GameManagerCS::ShowBanner() {
  // The ad manager decides: nothing on an excluded device, with "noads" or the player's switch
  // off.
  if (ApplovinManager* ads = ApplovinManager::instance.get()) ads->ShowBanner();
}
