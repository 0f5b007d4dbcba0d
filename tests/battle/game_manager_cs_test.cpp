#include "battle/game_manager_cs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "battle/destroy_tank.h"
#include "battle/drive_fixture.h"
#include "battle/enemy_tank_controller.h"
#include "battle/world/camera_follow.h"
#include "battle/world/tags.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "state/game_data_manager.h"
#include "support/test_game.h"

using namespace drive_fixture;

namespace {

// Enemy catalogue indices of the fixture, by their mean coins.
constexpr int COINS10 = 0, COINS3 = 1, COINS12 = 2, COINS100 = 3, COINS0 = 4;

// Counts the raises of an event while alive.
template <class E>
struct Counter {
  E& event;
  int count = 0;
  explicit Counter(E& e) : event(e) {
    event.Add(this, typename E::Handler([this] { ++count; }));
  }
  ~Counter() { event.Remove(this); }
};

int Lines(const LogCapture& log, const std::string& text) {
  return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](auto& l) {
    return l.find(text) != std::string::npos;
  }));
}

int ActiveCoins(const RectTransform* layer) {
  int n = 0;
  for (int i = 0; i < layer->childCount(); ++i) {
    GameObject* child = layer->GetChild(i)->gameObject();
    n += child->name != "Counter" && child->activeSelf() ? 1 : 0;
  }
  return n;
}

class GameManagerCSTest : public ::testing::Test {
 protected:
  TestGame game;
  Battle battle;
  GameManagerCS* manager = battle.manager;

  void SetUp() override {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag(Camera::MAIN_CAMERA_TAG);
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -20});
    game.RunSeconds(0.1);
  }
  /// Reward of one kill of this enemy, paid out to the end.
  int Kill(int enemy) {
    int before = manager->coinsCount;
    manager->Animate({0, 0, 0}, enemy);
    return manager->coinsCount - before;
  }
};

}  // namespace

TEST_F(GameManagerCSTest, SpawnsTheSelectedTankThreeAboveTheGround) {
  GameObject* tank = battle.tank();
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->name, "Drive Test Tank");
  EXPECT_EQ(GameManagerCS::Instance.get(), manager);
  EXPECT_FALSE(manager->isDead);

  Counter spawned(GameManagerCS::OnPlayerTankSpawn);
  manager->spawnPos = {12.5f, 7};
  manager->SpawnPlayerTank();
  EXPECT_EQ(spawned.count, 1);
  ASSERT_NE(battle.tank(), tank);
  // The ground line runs along y = 0: the point nearest (12.5, 7) is (12.5, 0).
  Vector3 at = battle.tank()->transform()->position();
  EXPECT_FLOAT_EQ(at.x, 12.5f);
  EXPECT_FLOAT_EQ(at.y, 3);
  EXPECT_TRUE(tank->isDestroyed());
  game.RunFrames(1);
  EXPECT_EQ(game.Count<PlayerTankMovement>(), 1);
}

TEST_F(GameManagerCSTest, RepairedTankReappearsAboveTheWreckAndTheWreckGoes) {
  GameObject* old = battle.tank();
  old->transform()->SetPosition({-20, 1.5f, 0});
  battle.movement()->Damage(1000);
  ASSERT_TRUE(manager->isDead);
  EXPECT_EQ(manager->spawnPos, (Vector2{-20, 1.5f}));

  // A paid repair is heard through the repair panel's event.
  GameManagerCS::OnRepairTankForReward();
  EXPECT_FALSE(manager->isDead);
  EXPECT_FLOAT_EQ(battle.tank()->transform()->position().x, -20);
  EXPECT_FLOAT_EQ(battle.tank()->transform()->position().y, 3);
  Ref<GameObject> wreck = old;
  game.RunFrames(1);
  EXPECT_FALSE(wreck);
  EXPECT_EQ(game.Count<DestroyTank>(), 0);
}

TEST_F(GameManagerCSTest, TheCameraTakesEachNewTankAndLetsGoOfAWreck) {
  GameObject* cam = GameObject::FindWithTag(Camera::MAIN_CAMERA_TAG);
  auto* follow = cam->AddComponent<CameraFollow>();
  manager->spawnPos = {12.5f, 7};
  manager->SpawnPlayerTank();
  EXPECT_EQ(follow->playerTank.get(), battle.tank()->transform());
  EXPECT_EQ(cam->transform()->position(), Vector3(0, 0, -20)) << "a running follow eases over";
  game.RunSeconds(0.5);
  EXPECT_GT(cam->transform()->position().x, 1);

  battle.movement()->Damage(1000);
  Vector3 held = cam->transform()->position();
  game.RunSeconds(0.5);
  EXPECT_EQ(cam->transform()->position(), held) << "the camera stays over the wreck";

  GameManagerCS::OnRepairTankForReward();
  EXPECT_EQ(follow->playerTank.get(), battle.tank()->transform());
  Vector3 framing = CameraFollow::TargetFor(battle.tank()->transform()->position());
  EXPECT_EQ(cam->transform()->position(), framing) << "a stopped follow jumps to the new tank";
}

TEST_F(GameManagerCSTest, RewardStraysThirtyPercentEitherWayTruncated) {
  struct Case {
    int enemy, low, high;
  };
  // 10: d = 3 -> 7..13; 3: d = 0 -> exactly 3; 12: d = 3 -> 9..15; 100: d = 30 -> 70..130.
  for (Case c :
       {Case{COINS10, 7, 13}, Case{COINS3, 3, 3}, Case{COINS12, 9, 15}, Case{COINS100, 70, 130}}) {
    std::set<int> seen;
    float experience = battle.game.experienceAdd;
    for (int i = 0; i < 300; ++i) seen.insert(Kill(c.enemy));
    EXPECT_EQ(*seen.begin(), c.low) << "enemy " << c.enemy;
    EXPECT_EQ(*seen.rbegin(), c.high) << "enemy " << c.enemy;
    EXPECT_FLOAT_EQ(battle.game.experienceAdd - experience, 300 * 7);
  }
  EXPECT_EQ(manager->diedEnemyCount, 1200);
}

TEST_F(GameManagerCSTest, TwelveCoinsFlyFiveCountUpInTwelveStepsWithFiveSounds) {
  Counter saves(GameDataManager::OnSaveData);
  std::vector<float> balance, times;
  int owner = 0;
  GameManagerCS::OnCoinsOrDiamondsGet.Add(&owner, [&] {
    balance.push_back(battle.game.coins);
    times.push_back(Time::time);
  });
  LogCapture log;  // no sound table here: every effect played logs that it is missing
  // The reward is the kill's first draw: find a seed that makes it 12.
  uint64_t seed = 1;
  for (;; ++seed) {
    Random::InitState(seed);
    if (Random::RangeInclusive(9, 15) == 12) break;
  }
  Random::InitState(seed);
  ASSERT_EQ(Kill(COINS12), 12);  // wreck at (0, 0): the camera's centre
  EXPECT_EQ(ActiveCoins(battle.coinLayer), 5);
  EXPECT_TRUE(manager->coinsQueue.empty());
  // The wreck sat at the centre of the view: the coins start scattered around the centre of
  // the canvas, within the spread, and stay there when the interface is laid out for a draw.
  battle.coinLayer->parent()->gameObject()->GetComponent<Canvas>()->Refresh();
  for (int i = 0; i < battle.coinLayer->childCount(); ++i) {
    GameObject* coin = battle.coinLayer->GetChild(i)->gameObject();
    if (coin->name == "Counter") continue;
    Vector3 p = coin->transform()->localPosition();
    EXPECT_LE(std::fabs(p.x), manager->spread.x + 1) << p.x;
    EXPECT_LE(std::fabs(p.y), manager->spread.y + 1) << p.y;
  }
  EXPECT_EQ(Lines(log, "Sound coinsGet not found"), 1);
  EXPECT_FLOAT_EQ(battle.game.coins, 1000);  // nothing until the first coin lands

  game.RunSeconds(3);
  std::vector<float> expected;
  for (int i = 1; i <= 12; ++i) expected.push_back(1000.0f + static_cast<float>(i));
  EXPECT_EQ(balance, expected);
  // Twelve steps 0.5 / 12 s apart: the last comes 11 / 24 s after the first; each wait ends
  // on a frame, so it may run up to a frame late.
  ASSERT_EQ(times.size(), 12u);
  EXPECT_GE(times.back() - times.front(), 11.0f / 24.0f - 1e-4f);
  EXPECT_LE(times.back() - times.front(), 11.0f / 24.0f + 11.0f / 60.0f + 1e-4f);
  GameManagerCS::OnCoinsOrDiamondsGet.Remove(&owner);
  EXPECT_EQ(Lines(log, "Sound coinsAdd not found"), 5);
  EXPECT_FLOAT_EQ(battle.game.coins, 1012);
  EXPECT_EQ(saves.count, 1);
  EXPECT_EQ(ActiveCoins(battle.coinLayer), 0);
  EXPECT_EQ(manager->coinsQueue.size(), 5u);
  for (auto& coin : manager->coinsQueue) EXPECT_EQ(coin->transform()->localPosition(), COUNTER);
}

TEST_F(GameManagerCSTest, CountUpsEndAtTheExactSumOfTheirRewards) {
  // One 100 alone; then staggered kills whose count-ups overlap, some finding the pool empty.
  Kill(COINS100);
  game.RunSeconds(3);
  EXPECT_EQ(battle.game.coins, 1000.0f + static_cast<float>(manager->coinsCount));

  float start = battle.game.coins;
  int earned = manager->coinsCount;
  for (int enemy : {COINS100, COINS100, COINS10, COINS100, COINS12, COINS100}) {
    Kill(enemy);
    game.RunSeconds(0.13);
  }
  game.RunSeconds(4);
  EXPECT_EQ(battle.game.coins, start + static_cast<float>(manager->coinsCount - earned));
  EXPECT_EQ(manager->coinsQueue.size(), 5u);
}

TEST_F(GameManagerCSTest, KillWithNoFreeCoinIsStillPaid) {
  Kill(COINS100);  // takes all five coins
  int second = Kill(COINS10);
  ASSERT_TRUE(manager->coinsQueue.empty());
  // The second count-up runs at once: 0.5 s later it is done while the coins still fly.
  game.RunSeconds(0.55);
  EXPECT_FLOAT_EQ(battle.game.coins, 1000.0f + static_cast<float>(second));
  game.RunSeconds(3);
  EXPECT_EQ(battle.game.coins, 1000.0f + static_cast<float>(manager->coinsCount));
}

TEST_F(GameManagerCSTest, ZeroRewardFliesNothingAndCreditsNothing) {
  Counter saves(GameDataManager::OnSaveData);
  EXPECT_EQ(Kill(COINS0), 0);
  EXPECT_EQ(ActiveCoins(battle.coinLayer), 0);
  game.RunSeconds(3);
  EXPECT_FLOAT_EQ(battle.game.coins, 1000);
  EXPECT_EQ(saves.count, 0);
  EXPECT_EQ(manager->diedEnemyCount, 1);
}

TEST_F(GameManagerCSTest, VictoryOnlyWithNoEnemiesLeftAndThePlayerAlive) {
  Counter endGames(GameManagerCS::OnEndGame);
  manager->enemyCount = 1;
  manager->CheckEndGame();
  game.RunSeconds(1.1);
  EXPECT_EQ(endGames.count, 0);

  manager->enemyCount = 0;
  battle.movement()->health = 42;
  manager->Animate({0, 0, 0}, COINS3);
  game.RunSeconds(0.9);
  EXPECT_EQ(endGames.count, 0);  // the check waits a second
  game.RunSeconds(0.2);
  EXPECT_EQ(endGames.count, 1);
  EXPECT_FLOAT_EQ(manager->playerHealth, 42);

  // The last two enemies half a second apart: both checks find none left.
  manager->Animate({0, 0, 0}, COINS3);
  game.RunSeconds(0.5);
  manager->Animate({0, 0, 0}, COINS3);
  game.RunSeconds(1.1);
  EXPECT_EQ(endGames.count, 3);
}

TEST_F(GameManagerCSTest, NoVictoryWhileThePlayersTankIsDestroyed) {
  Counter endGames(GameManagerCS::OnEndGame);
  battle.movement()->Damage(1000);
  EXPECT_EQ(endGames.count, 1);  // the tank's own end of battle
  manager->enemyCount = 0;
  GameManagerCS::OnEnemyTankDied({5, 0, 0}, COINS3);
  game.RunSeconds(1.5);
  EXPECT_EQ(endGames.count, 1);
  EXPECT_EQ(manager->diedEnemyCount, 1);
}

TEST_F(GameManagerCSTest, ARepairLooksAgainWhetherAnyEnemyIsLeft) {
  struct Case {
    int enemiesLeft;
    int victories;
  };
  // The last enemy went while the tank was a wreck (its own check found the player dead).
  const Case cases[] = {{0, 1}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enemiesLeft);
    battle.movement()->Damage(1000);
    ASSERT_TRUE(manager->isDead);
    manager->enemyCount = c.enemiesLeft;
    manager->playerHealth = 0;
    Counter endGames(GameManagerCS::OnEndGame);
    GameManagerCS::OnRepairTankForReward();
    EXPECT_FALSE(manager->isDead);
    game.RunSeconds(0.5);
    battle.movement()->health = 77;  // the new tank, hit once
    game.RunSeconds(0.4);
    EXPECT_EQ(endGames.count, 0);  // the same second's wait as after a kill
    game.RunSeconds(0.2);
    EXPECT_EQ(endGames.count, c.victories);
    EXPECT_FLOAT_EQ(manager->playerHealth, c.victories ? 77 : 0);
  }
}

TEST_F(GameManagerCSTest, FencesStandAtBothEndsOfTheGround) {
  // Start: nearest to (first x + 10, 0) = (-40, 0); end: nearest to (x of point 14 - 30, 0) =
  // (-10, 0); both raised by 0.45.
  std::vector<Vector3> fences;
  for (auto& root : Engine::Get().roots())
    if (root->name == "Fence") fences.push_back(root->transform()->position());
  ASSERT_EQ(fences.size(), 2u);
  EXPECT_EQ(fences[0], (Vector3{-40, 0.45f, 0}));
  EXPECT_EQ(fences[1], (Vector3{-10, 0.45f, 0}));
}

TEST_F(GameManagerCSTest, ConfettiFlanksTheCamera) {
  ASSERT_TRUE(manager->_camera);  // found by its tag when the controller started
  manager->_camera->transform()->SetPosition({30, 5, -20});
  manager->transform()->SetPosition({0, 2, 0});
  manager->confetti_1 = GameObject::Create("Confetti 1");
  manager->confetti_2 = GameObject::Create("Confetti 2");
  manager->confetti_1->SetActive(false);
  manager->confetti_2->SetActive(false);
  manager->ShowConfetti();
  EXPECT_TRUE(manager->confetti_1->activeSelf());
  EXPECT_TRUE(manager->confetti_2->activeSelf());
  EXPECT_EQ(manager->confetti_1->transform()->position(), (Vector3{16, -2, 0}));
  EXPECT_EQ(manager->confetti_2->transform()->position(), (Vector3{44, -2, 0}));
}

TEST_F(GameManagerCSTest, DisabledControllerStopsListeningAndBanksWhatIsCounting) {
  int reward = Kill(COINS100);
  game.RunSeconds(1.5);  // coins landed, count-up under way or done
  manager->SetEnabled(false);
  EXPECT_EQ(battle.game.coins, 1000.0f + static_cast<float>(reward));
  GameManagerCS::OnEnemyTankDied({0, 0, 0}, COINS10);
  EXPECT_EQ(manager->diedEnemyCount, 1);
  EXPECT_TRUE(manager->coinsQueue.empty());
  game.RunSeconds(2);
  EXPECT_EQ(battle.game.coins, 1000.0f + static_cast<float>(reward));
}

TEST_F(GameManagerCSTest, EnemyAtZeroHealthIsPaidForAndBreaksApart) {
  Counter endGames(GameManagerCS::OnEndGame);
  GameObject* enemy = GameObject::Create("Enemy Tank");
  enemy->SetTag(Tags::ENEMY_MAIN);
  GameObject* visual = GameObject::Create("Visual", enemy->transform());
  GameObject::Create("Body", visual->transform());
  auto* controller = enemy->AddComponent<EnemyTankController>();
  controller->indexEnemy = COINS3;
  controller->health = 10;
  manager->enemyCount = 1;

  controller->Damage(4);
  EXPECT_EQ(manager->diedEnemyCount, 0);
  controller->Damage(6);
  EXPECT_EQ(manager->diedEnemyCount, 1);
  EXPECT_EQ(manager->coinsCount, 3);
  EXPECT_EQ(manager->enemyCount, 0);
  EXPECT_NE(enemy->GetComponent<DestroyTank>(), nullptr);
  EXPECT_EQ(enemy->tag(), GameObject::UNTAGGED);
  controller->Damage(6);
  EXPECT_EQ(manager->diedEnemyCount, 1);
  game.RunSeconds(1.1);
  EXPECT_EQ(endGames.count, 1);
  EXPECT_EQ(game.Count<EnemyTankController>(), 0);
}
