#include "battle/enemy_tank_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/destroy_tank.h"
#include "battle/enemy_arcade_spawner.h"
#include "battle/enemy_gun_controller.h"
#include "battle/enemy_invisible.h"
#include "battle/game_manager_cs.h"
#include "battle/hud/ui_repair_tank.h"
#include "battle/world/tags.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "state/enemy_database.h"
#include "support/test_game.h"

namespace {

using State = EnemyTankController::EnemyMoveState;
using Direction = EnemyTankController::EnemyMoveDirection;

constexpr const char* NAME = "AI Test Enemy";
/// The test type sits third in its catalogue, so that a wrong index shows.
constexpr int CATALOGUE_INDEX = 2;
/// Wheel picture 50 px at 100 px per unit: a 0.5 unit wheel, so 150 / 0.5 = 300 degrees/s.
constexpr float CATALOGUE_SPEED = 150;
constexpr float TOP_SPEED = 300;
constexpr float TIME_ACCEL = 1;
constexpr float TIME_DECEL = 0.5f;
constexpr float HEALTH = 50;

/// Counts raises of an event while alive.
template <class... A>
struct Counter {
  Event<A...>& event;
  int count = 0;
  explicit Counter(Event<A...>& e) : event(e) {
    event.Add(this, std::function<void(A...)>([this](A...) { ++count; }));
  }
  ~Counter() { event.Remove(this); }
};

// A battle controller, a fake player tank that stands where it is put, and one enemy: a root
// without a body (so that only the controller moves its numbers), a wheel to size, the visual
// parts with the watched renderer, and one gun.
class EnemyTankControllerTest : public ::testing::Test {
 protected:
  TestGame game;
  Enemy_Database db;
  GameManagerCS* manager = nullptr;
  GameObject* player = nullptr;
  GameObject* enemy = nullptr;
  EnemyTankController* ai = nullptr;
  EnemyGunController* gun = nullptr;
  EnemyInvisible* watcher = nullptr;

  void SetUp() override {
    for (const char* other : {"Other Enemy", "Another Enemy"}) {
      EnemyCharacteristic e;
      e.name = other;
      db.enemyTanks.push_back(e);
    }
    EnemyCharacteristic e;
    e.name = NAME;
    e.maxSpeed = CATALOGUE_SPEED;
    e.timeAcceleration = TIME_ACCEL;
    e.timeDeceleration = TIME_DECEL;
    e.health = HEALTH;
    e.timeReload = 1000;  // the gun never fires in these tests
    db.enemyTanks.push_back(e);

    manager = GameObject::Create("Game Manager")->AddComponent<GameManagerCS>();
    manager->Enemy_DB = &db;
    // The controller's own spawn runs first (and finds no tank to make); the fake comes after.
    game.RunSeconds(0.05);
    player = GameObject::Create("Fake Player");
    player->SetTag(Tags::PLAYER_MAIN);
    manager->selectedTank = player;
  }

  void TearDown() override { manager->selectedTank = nullptr; }

  void Spawn(float x, float y = 0) {
    ConstructionScope scope;
    enemy = GameObject::Create("Enemy");
    enemy->SetTag(Tags::ENEMY_MAIN);
    enemy->transform()->SetLocalPosition({x, y, 0});
    GameObject* visual = GameObject::Create("Visual", enemy->transform());
    GameObject::Create("Body", visual->transform());
    GameObject* tower = GameObject::Create("Tower", visual->transform());
    watcher = tower->AddComponent<EnemyInvisible>();
    GameObject* wheel = GameObject::Create("Wheel", visual->transform());
    auto picture = std::make_shared<Sprite>();
    picture->rect = Rect{0, 0, 50, 50};
    wheel->AddComponent<SpriteRenderer>()->sprite = picture;
    wheel->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    ai = enemy->AddComponent<EnemyTankController>();
    ai->tankName = NAME;
    ai->Enemy_DB = &db;
    ai->wheelBody = wheel->GetComponent<Rigidbody2D>();
    gun = enemy->AddComponent<EnemyGunController>();
    gun->tankName = NAME;
    gun->Enemy_DB = &db;
  }

  bool Alive() const { return game.Count<EnemyTankController>() > 0; }
  bool Moving(State s, Direction d) const {
    return ai->_enemyMoveState == s && ai->_enemyMoveDirection == d;
  }
};

}  // namespace

TEST_F(EnemyTankControllerTest, StartTakesTheFirstCatalogueEntryOfItsName) {
  Spawn(30);
  game.RunFrames(1);
  EXPECT_EQ(ai->tankIndex, CATALOGUE_INDEX);
  EXPECT_FLOAT_EQ(ai->bottomWheelSize, 0.5f);
  EXPECT_FLOAT_EQ(ai->maxSpeed, TOP_SPEED);
  EXPECT_FLOAT_EQ(ai->maxHealth, HEALTH);
  EXPECT_FLOAT_EQ(ai->health, HEALTH);
  EXPECT_FLOAT_EQ(ai->deceleratePerSec, TOP_SPEED / TIME_DECEL);
  EXPECT_FLOAT_EQ(ai->soundMoveAccelerationPerSec, 0.5f / TIME_ACCEL);
  EXPECT_FLOAT_EQ(ai->soundMoveDecelerationPerSec, 0.5f / TIME_DECEL);
  EXPECT_EQ(ai->player.get(), player->transform());
  // The gun waits for the tank to come into view.
  EXPECT_FALSE(gun->enabled());
}

TEST_F(EnemyTankControllerTest, DrivesLeftUnseenAndDecidesOnlyAfterComingIntoView) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    Random::InitState(seed);
    Spawn(30);
    game.RunSeconds(4);
    // Unseen: full speed to the left, no decision at all.
    EXPECT_TRUE(Moving(State::Acceleration, Direction::Left));
    EXPECT_FLOAT_EQ(ai->speed, TOP_SPEED);
    EXPECT_FALSE(gun->enabled());

    watcher->OnBecameVisible();
    EXPECT_TRUE(ai->isVisible);
    EXPECT_TRUE(gun->enabled());
    float seen = Time::time;
    float firstChange = -1;
    while (Time::time - seen < 40 && firstChange < 0) {
      game.RunFrames(1);
      if (!Moving(State::Acceleration, Direction::Left) || ai->speed != TOP_SPEED)
        firstChange = Time::time - seen;
    }
    ASSERT_GE(firstChange, 0) << "no decision ever changed the drive";
    EXPECT_GE(firstChange, 1.5f);
    Destroy(enemy);
    game.RunFrames(1);
  }
}

TEST_F(EnemyTankControllerTest, TooCloseOnTheRightBrakesAtOnceAndBacksOffLater) {
  struct Case {
    float x;
    bool brakes;
  };
  // The enemy's distance to the player at the origin; only closer than 7 on the right counts.
  for (Case c : {Case{6, true}, Case{6.9f, true}, Case{8, false}, Case{-6, false}}) {
    SCOPED_TRACE(c.x);
    Spawn(c.x);
    game.RunFrames(1);
    watcher->OnBecameVisible();
    game.RunFrames(1);
    if (!c.brakes) {
      EXPECT_TRUE(Moving(State::Acceleration, Direction::Left));
      EXPECT_GT(ai->speed, 0);
    } else {
      // 300 / s for one step is 6, braking 600 / s takes it back to 0 in the same step.
      EXPECT_EQ(ai->_enemyMoveState, State::Stop);
      EXPECT_EQ(ai->speed, 0);
      game.RunSeconds(0.95);
      EXPECT_EQ(ai->_enemyMoveState, State::Stop);
      // The back-off comes 1 to 3 s after braking; the next decision at least 1.5 s after it.
      game.RunSeconds(2.1);
      EXPECT_TRUE(Moving(State::Acceleration, Direction::Right));
      EXPECT_LT(ai->speed, 0);
    }
    Destroy(enemy);
    game.RunFrames(1);
  }
}

TEST_F(EnemyTankControllerTest, DecisionToTurnRoundResetsTheSpeedOthersKeepIt) {
  struct Case {
    State state;
    Direction direction;
    float speedAfter;
    Direction directionAfter;
  };
  const Case cases[] = {
      {State::Acceleration, Direction::Right, 0, Direction::Right},
      {State::Acceleration, Direction::Left, TOP_SPEED, Direction::Left},
      // Braking keeps the direction whatever the decision said.
      {State::Deceleration, Direction::Right, TOP_SPEED, Direction::Left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    Spawn(30);
    game.RunSeconds(1.5);
    ai->isVisible = true;
    ASSERT_FLOAT_EQ(ai->speed, TOP_SPEED);
    ai->Decide(0, c.state, c.direction);
    // The decision applies after this frame's physics steps.
    game.RunFrames(1);
    EXPECT_EQ(ai->_enemyMoveState, c.state);
    EXPECT_EQ(ai->_enemyMoveDirection, c.directionAfter);
    EXPECT_FLOAT_EQ(ai->speed, c.speedAfter);
    Destroy(enemy);
    game.RunFrames(1);
  }
}

TEST_F(EnemyTankControllerTest, UnseenDecisionsAlwaysHeadLeft) {
  Spawn(30);
  game.RunSeconds(1.5);
  ai->Decide(0, State::Acceleration, Direction::Right);
  game.RunFrames(1);
  EXPECT_TRUE(Moving(State::Acceleration, Direction::Left));
  EXPECT_FLOAT_EQ(ai->speed, TOP_SPEED);
}

TEST_F(EnemyTankControllerTest, FifteenUnitsBehindTheTankIsGivenUpAndTheBattleWon) {
  struct Case {
    float x;
    bool removed;
  };
  for (Case c : {Case{-16, true}, Case{-14, false}}) {
    SCOPED_TRACE(c.x);
    Counter<> lost(EnemyArcadeSpawner::OnEnemyDied);
    Counter<> ends(GameManagerCS::OnEndGame);
    Counter<Vector3, int> kills(GameManagerCS::OnEnemyTankDied);
    manager->enemyCount = 1;
    Spawn(c.x);
    game.RunFrames(1);
    watcher->OnBecameVisible();
    ASSERT_TRUE(gun->enabled());
    // The first decision comes 1.5 to 6 s after coming into view.
    float start = Time::time;
    while (Alive() && Time::time - start < 6.2f) game.RunFrames(1);
    if (c.removed) {
      EXPECT_FALSE(Alive());
      EXPECT_EQ(manager->enemyCount, 0);
      EXPECT_EQ(lost.count, 1);
      EXPECT_EQ(kills.count, 0);  // no coins for a lost tank
      EXPECT_EQ(ends.count, 0);
      game.RunSeconds(1.1);
      EXPECT_EQ(ends.count, 1);
    } else {
      // Passed but near: guns off, driving left, looking again every frame.
      EXPECT_TRUE(Alive());
      EXPECT_FALSE(gun->enabled());
      EXPECT_TRUE(Moving(State::Acceleration, Direction::Left));
      EXPECT_EQ(manager->enemyCount, 1);
      EXPECT_EQ(lost.count, 0);
      // Left behind as the player drives on: given up in the frame after.
      player->transform()->SetLocalPosition({c.x + 15.5f, 0, 0});
      game.RunFrames(2);
      EXPECT_FALSE(Alive());
      EXPECT_EQ(lost.count, 1);
    }
    game.RunFrames(1);
  }
}

TEST_F(EnemyTankControllerTest, EndOfBattleStopsTheTankForGoodUntilARepair) {
  Spawn(20);
  manager->enemyCount = 1;  // this tank is still to be dealt with when the player's comes back
  game.RunFrames(1);
  watcher->OnBecameVisible();
  game.RunSeconds(1);
  GameManagerCS::OnEndGame();
  EXPECT_FALSE(gun->enabled());
  game.RunFrames(1);
  EXPECT_EQ(ai->WatchedPart()->GetComponent<EnemyInvisible>(), nullptr);
  // At most 1 s until braking, then 0.5 s of it from any speed up to the top.
  game.RunSeconds(1.55);
  EXPECT_EQ(ai->_enemyMoveState, State::Stop);
  EXPECT_EQ(ai->speed, 0);
  ai->TankVisible();
  ai->TankInvisible();
  ai->TankVisible();
  game.RunSeconds(10);
  EXPECT_EQ(ai->_enemyMoveState, State::Stop);
  EXPECT_EQ(ai->speed, 0);
  EXPECT_FALSE(gun->enabled());

  // The player's tank comes back (the battle controller spawns it on the same event): watch
  // again, guns on (still in view), and drive on.
  Ref<GameObject> before = manager->selectedTank;
  GameManagerCS::OnRepairTankForReward();
  GameObject* repaired = manager->selectedTank.get();
  ASSERT_NE(repaired, nullptr);
  ASSERT_NE(repaired, before.get());
  EXPECT_NE(ai->WatchedPart()->GetComponent<EnemyInvisible>(), nullptr);
  game.RunSeconds(0.15);
  EXPECT_FALSE(gun->enabled());
  game.RunSeconds(0.1);
  EXPECT_TRUE(gun->enabled());
  EXPECT_EQ(ai->player.get(), repaired->transform());
  float start = Time::time;
  // A braking decision leaves a stopped tank at rest; the first accelerating one moves it.
  while (ai->_enemyMoveState != State::Acceleration && Time::time - start < 40) game.RunFrames(1);
  EXPECT_EQ(ai->_enemyMoveState, State::Acceleration);
  EXPECT_GE(Time::time - start, 0.5f);
}

TEST_F(EnemyTankControllerTest, EndOfBattleWhileTooCloseStillStopsForGood) {
  // The too-close rule would brake and then back off; after the end nothing starts it again.
  Spawn(7.5f);
  game.RunFrames(1);
  ai->isVisible = true;
  GameManagerCS::OnEndGame();
  game.RunSeconds(10);
  EXPECT_EQ(ai->_enemyMoveState, State::Stop);
  EXPECT_EQ(ai->speed, 0);
}

TEST_F(EnemyTankControllerTest, DeathLowersTheCountFirstAndReportsTheCatalogueIndex) {
  manager->enemyCount = 2;
  Spawn(10);
  ai->indexEnemy = 0;  // authored wrongly: the name decides
  game.RunFrames(1);
  int countSeen = -1, indexSeen = -1;
  struct Listener : Object {
  } listener;
  GameManagerCS::OnEnemyTankDied.Add(&listener,
                                     std::function<void(Vector3, int)>([&](Vector3, int index) {
                                       countSeen = manager->enemyCount;
                                       indexSeen = index;
                                     }));
  Counter<> died(EnemyArcadeSpawner::OnEnemyDied);
  ai->Damage(HEALTH - 1);
  EXPECT_EQ(indexSeen, -1);
  ai->Damage(1);
  ai->Damage(1);  // a wreck takes no more
  GameManagerCS::OnEnemyTankDied.Remove(&listener);
  EXPECT_EQ(countSeen, 1);
  EXPECT_EQ(indexSeen, CATALOGUE_INDEX);
  EXPECT_EQ(died.count, 1);
  EXPECT_EQ(manager->enemyCount, 1);
  EXPECT_NE(enemy->GetComponent<DestroyTank>(), nullptr);
  game.RunFrames(1);
  EXPECT_EQ(enemy->GetComponent<EnemyTankController>(), nullptr);
  EXPECT_EQ(enemy->GetComponent<EnemyGunController>(), nullptr);
  EXPECT_EQ(enemy->GetComponentInChildren<EnemyInvisible>(true), nullptr);
}

TEST_F(EnemyTankControllerTest, RealTwoGunEnemyWatchesItsPartsAndSwitchesBothGuns) {
  manager->Enemy_DB = nullptr;  // the game's own catalogue
  GameObject* real = Instantiate("enemy/enemy_tank_10", Vector3{60, 2, 0}, 0);
  ASSERT_NE(real, nullptr);
  game.RunFrames(2);
  auto* controller = real->GetComponent<EnemyTankController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controller->WatchedPart(), nullptr);
  auto* watch = controller->WatchedPart()->GetComponent<EnemyInvisible>();
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->Tank(), controller);
  std::vector<EnemyGunController*> guns = real->GetComponents<EnemyGunController>();
  ASSERT_EQ(guns.size(), 2u);
  for (auto* g : guns) EXPECT_FALSE(g->enabled());
  EXPECT_GT(controller->maxSpeed, 0);
  watch->OnBecameVisible();
  for (auto* g : guns) EXPECT_TRUE(g->enabled());
  watch->OnBecameInvisible();
  for (auto* g : guns) EXPECT_FALSE(g->enabled());
}
