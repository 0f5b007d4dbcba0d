#include "battle/hud/auto_player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/bullet.h"
#include "battle/enemy_gun_controller.h"
#include "battle/enemy_tank_controller.h"
#include "battle/game_manager_cs.h"
#include "battle/player_gun_controller.h"
#include "battle/player_tank_movement.h"
#include "battle/world/battle_layers.h"
#include "content/autoplay.h"
#include "content/battle_objects.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "state/booster_database.h"
#include "state/game_state.h"
#include "support/test_game.h"

namespace {

constexpr Vector2 GRAVITY{0, -9.81f};

// Flat ground, the starting tank driven by an AutoPlayer, and stand-in enemies that only sit
// where they are put (their own controller is off).
struct Range {
  TestGame game{{.seed = 3}};
  GameObject* tank = nullptr;
  AutoPlayer* pilot = nullptr;

  Range() {
    RegisterBattleLayers();
    RegisterBattleObjects();  // the shell
    GameObject* ground = GameObject::Create("Ground");
    ground->layer = LayerMask::NameToLayer(BattleLayers::GROUND);
    ground->transform()->SetLocalPosition({0, -1, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({400, 2});
    tank = Instantiate(Templates::Find("tank/scout"), Vector3{0, 1.5f, 0}, 0);
    pilot = tank->AddComponent<AutoPlayer>();
    game.RunSeconds(1);  // land
  }

  float X() const { return tank->transform()->position().x; }

  EnemyTankController* Enemy(bool visible = true) {
    GameObject* go = GameObject::Create("Enemy");
    go->SetTag("Enemy Main");
    auto* e = go->AddComponent<EnemyTankController>();
    e->SetEnabled(false);
    e->isVisible = visible;
    return e;
  }
  void Put(EnemyTankController* e, float dx, float dy = 0) {
    e->transform()->SetPosition(Vector3{X() + dx, tank->transform()->position().y + dy, 0});
  }
};

TEST(AutoPlayerAim, LowArcOfTheLaunchSpeed) {
  // Impulse 5 on half a kilogram: 10 units per second. On level ground the range formula gives
  // sin 2a = g x / v^2; otherwise tan a = (v^2 - sqrt(v^4 - g (g x^2 + 2 y v^2))) / (g x).
  struct Case {
    Vector2 target;
    float impulse, mass, degrees;
  } cases[] = {
      {{10, 0}, 5, 0.5f, 0.5f * std::asin(9.81f * 10 / 100) * 57.29578f},
      {{10, 10}, 10, 0.5f, 53.3529f},
      {{10, -2}, 5, 0.5f, 19.3356f},
      {{-10, 0}, 5, 0.5f, 180 - 39.4066f},  // on the left the arc is mirrored
      {{10, 3}, 18, 0.1f, 16.7860f},        // a real gun: nearly the straight line
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(AutoPlayer::AimAngle({1, 1}, Vector2{1, 1} + c.target, c.impulse, c.mass, GRAVITY),
                c.degrees, 0.01f)
        << c.target.x << "," << c.target.y;
  }
  // Beyond the greatest range v^2 / g = 10.2, and a shell without mass.
  EXPECT_TRUE(std::isnan(AutoPlayer::AimAngle({0, 0}, {20, 0}, 5, 0.5f, GRAVITY)));
  EXPECT_TRUE(std::isnan(AutoPlayer::AimAngle({0, 0}, {5, 0}, 5, 0, GRAVITY)));
}

TEST(AutoPlayerDodge, WhereAShellComesDown) {
  // Worked by hand with g = 10: y(t) = y0 + vy t - 5 t^2.
  struct Case {
    Vector2 position, velocity;
    float y;
    bool lands;
    float x, seconds;
  } cases[] = {
      {{0, 10}, {3, 0}, 0, true, 3 * std::sqrt(2.0f), std::sqrt(2.0f)},  // dropping from 10
      {{0, 0}, {4, 10}, 0, true, 8, 2},                                  // up and down again
      {{1, 5}, {-2, 5}, 5, true, -1, 1},                                 // back to its height
      {{0, 0}, {1, 0}, 5, false, 0, 0},                                  // never rises to 5
      {{0, -1}, {0, -1}, 0, false, 0, 0},                                // below and falling: done
  };
  for (const Case& c : cases) {
    float x = 0, t = 0;
    bool lands = AutoPlayer::ShellLanding(c.position, c.velocity, {0, -10}, c.y, &x, &t);
    ASSERT_EQ(lands, c.lands) << c.position.x << "," << c.position.y;
    if (!lands) continue;
    EXPECT_NEAR(x, c.x, 1e-4f);
    EXPECT_NEAR(t, c.seconds, 1e-4f);
  }
}

TEST(AutoPlayerDodge, DrivesAwayFromAShellComingDownOnIt) {
  struct Case {
    float dx;  // where above the tank the shell is dropped
    AutoPlayer::Drive away;
  };
  for (Case c : {Case{1, AutoPlayer::Drive::Back}, Case{-1, AutoPlayer::Drive::Forward}}) {
    SCOPED_TRACE(c.dx);
    Range range;
    range.pilot->weave = false;
    EnemyTankController* enemy = range.Enemy();
    range.Put(enemy, 12);
    range.game.RunSeconds(0.3);
    ASSERT_EQ(range.pilot->drive, AutoPlayer::Drive::Hold);
    GameObject* shell = Instantiate(Templates::Find(EnemyGunController::DEFAULT_SHELL),
                                    Vector3{range.X() + c.dx, 9, 0}, 180);
    ASSERT_NE(shell, nullptr);
    Bullet* bullet = shell->GetComponent<Bullet>();
    ASSERT_NE(bullet, nullptr);
    bullet->tankTag = "Enemy Main";
    bullet->Speed(0);  // it only falls
    range.game.RunSeconds(0.25);
    EXPECT_EQ(range.pilot->drive, c.away);
    EXPECT_EQ(range.pilot->shellsDodged, 1);
  }
  // The player's own shells are no danger.
  Range range;
  range.pilot->weave = false;
  range.Put(range.Enemy(), 12);
  range.game.RunSeconds(0.3);
  GameObject* shell = Instantiate(Templates::Find(EnemyGunController::DEFAULT_SHELL),
                                  Vector3{range.X() + 1, 9, 0}, 180);
  ASSERT_NE(shell, nullptr);
  shell->GetComponent<Bullet>()->tankTag = range.tank->tag();
  shell->GetComponent<Bullet>()->Speed(0);
  range.game.RunSeconds(0.25);
  EXPECT_EQ(range.pilot->drive, AutoPlayer::Drive::Hold);
  EXPECT_EQ(range.pilot->shellsDodged, 0);
}

TEST(AutoPlayerDrive, AdvancesFightsAndBacksOffByDistance) {
  Range range;
  range.pilot->weave = false;  // the distances alone
  EnemyTankController* enemy = range.Enemy();
  struct Case {
    float dx;
    AutoPlayer::Drive drive;
  } cases[] = {
      {30, AutoPlayer::Drive::Forward},  // far ahead: keep going
      {12, AutoPlayer::Drive::Hold},     // within 17 ahead: stand and shoot
      {5, AutoPlayer::Drive::Back},      // inside 9: back off
      {9.5f, AutoPlayer::Drive::Back},   // still backing until 9 + 1
      {12, AutoPlayer::Drive::Hold},
      {17.5f, AutoPlayer::Drive::Hold},  // a target in the sights keeps 1 unit of slack
      {-4, AutoPlayer::Drive::Forward},  // behind: not fought
  };
  for (const Case& c : cases) {
    range.Put(enemy, c.dx);
    range.game.RunSeconds(0.25);
    EXPECT_EQ(range.pilot->drive, c.drive) << c.dx;
  }
  // Out of sight or dead, an enemy right ahead does not stop the tank.
  range.Put(enemy, 12);
  enemy->isVisible = false;
  range.game.RunSeconds(0.25);
  EXPECT_EQ(range.pilot->drive, AutoPlayer::Drive::Forward);
  enemy->isVisible = true;
  enemy->health = 0;
  range.game.RunSeconds(0.25);
  EXPECT_EQ(range.pilot->drive, AutoPlayer::Drive::Forward);
}

TEST(AutoPlayerDrive, RocksWithinTheFightingDistances) {
  Range range;
  range.pilot->weave = true;
  EnemyTankController* enemy = range.Enemy();
  range.Put(enemy, 13);
  bool back = false, forward = false;
  // The stand-in sits still while the tank rocks: it is never left nor run into.
  for (int i = 0; i < 60; ++i) {
    range.game.RunSeconds(0.1);
    float dx = enemy->transform()->position().x - range.X();
    EXPECT_GT(dx, range.pilot->retreatDistance - 1) << i;
    EXPECT_LT(dx, range.pilot->fightDistance + 1) << i;
    back = back || range.pilot->drive == AutoPlayer::Drive::Back;
    forward = forward || range.pilot->drive == AutoPlayer::Drive::Forward;
  }
  EXPECT_TRUE(back);
  EXPECT_TRUE(forward);
}

TEST(AutoPlayerDrive, NearestEnemyAheadIsTheTarget) {
  Range range;
  EnemyTankController* far = range.Enemy();
  EnemyTankController* near = range.Enemy();
  range.Put(far, 12);
  range.Put(near, 9);
  range.game.RunSeconds(0.25);
  EXPECT_EQ(range.pilot->target.get(), near);
}

TEST(AutoPlayerGun, TurnsOntoTheArcAndFires) {
  Range range;
  EnemyTankController* enemy = range.Enemy();
  auto* gun = range.tank->GetComponentInChildren<PlayerGunController>();
  ASSERT_NE(gun, nullptr);
  // Well above the gun's rest angle and within its limits.
  range.Put(enemy, 9, 3);
  range.game.RunSeconds(2);
  ASSERT_FALSE(std::isnan(range.pilot->aimAngle));
  float v = gun->bulletSpeed / range.pilot->shellMass;
  Vector3 muzzle = (gun->firePoint ? gun->firePoint.get() : gun->gun.get())->position();
  Vector3 at = enemy->transform()->position();
  float x = at.x - muzzle.x, y = at.y - muzzle.y, g = 9.81f;
  float expected =
      std::atan((v * v - std::sqrt(v * v * v * v - g * (g * x * x + 2 * y * v * v))) / (g * x)) *
      57.29578f;
  EXPECT_NEAR(range.pilot->aimAngle, expected, 0.05f);
  EXPECT_NEAR(gun->gun->rotationZ(), expected, range.pilot->aimTolerance);
  EXPECT_GE(range.pilot->shotsFired, 1);
  EXPECT_EQ(range.pilot->drive, AutoPlayer::Drive::Hold);

  // No target: the gun stops where it is and nothing more is fired.
  range.Put(enemy, 40);
  range.game.RunSeconds(0.5);
  int shots = range.pilot->shotsFired;
  range.game.RunSeconds(2);
  EXPECT_EQ(range.pilot->shotsFired, shots);
  EXPECT_EQ(gun->_gunMove, PlayerGunController::GunMove::Stop);
}

TEST(AutoPlayerDrive, BacksUpWhenStuckAgainstAWall) {
  Range range;
  GameObject* wall = GameObject::Create("Wall");
  wall->layer = LayerMask::NameToLayer(BattleLayers::GROUND);
  wall->transform()->SetLocalPosition({range.X() + 4, 3, 0});
  wall->AddComponent<BoxCollider2D>()->SetSize({1, 8});
  bool backed = false;
  for (int i = 0; i < 80 && !backed; ++i) {
    range.game.RunSeconds(0.1);
    backed = range.pilot->drive == AutoPlayer::Drive::Back;
  }
  EXPECT_TRUE(backed);
}

// The real first battle, played by the computer, with one real enemy brought in ahead.
struct Battle {
  float x = 0, enemyHealth = -1, enemyMaxHealth = -1;
  int shots = 0, died = 0;
};

Battle PlayFirstBattle(uint64_t seed, double seconds) {
  TestGame game{{.seed = seed}};
  RegisterBattleObjects();
  EnableAutoplay(true);
  game.Load("Story Field 1");
  game.RunSeconds(2);
  Battle out;
  GameManagerCS* manager = GameManagerCS::Instance.get();
  GameObject* tank = manager ? manager->selectedTank.get() : nullptr;
  EXPECT_NE(tank, nullptr);
  if (!tank) return out;
  EXPECT_NE(tank->GetComponent<AutoPlayer>(), nullptr);
  Vector3 at = tank->transform()->position();
  Ref<EnemyTankController> enemy;
  if (GameObject* go = Instantiate("enemy/enemy_tank_1", Vector3{at.x + 11, at.y + 2, 0}, 0))
    enemy = go->GetComponentInChildren<EnemyTankController>();
  game.RunSeconds(seconds);
  if (manager->selectedTank) {
    out.x = manager->selectedTank->transform()->position().x;
    if (auto* pilot = manager->selectedTank->GetComponent<AutoPlayer>())
      out.shots = pilot->shotsFired;
  }
  if (enemy) {
    out.enemyHealth = enemy->health;
    out.enemyMaxHealth = enemy->maxHealth;
  }
  out.died = manager->diedEnemyCount;
  EnableAutoplay(false);
  return out;
}

TEST(AutoPlayerBattle, FightsARealEnemyTheSameWayForASeed) {
  Battle a = PlayFirstBattle(11, 20);
  Battle b = PlayFirstBattle(11, 20);
  EXPECT_GE(a.shots, 1);
  // The enemy was hit, or destroyed outright.
  EXPECT_TRUE(a.died >= 1 || (a.enemyHealth >= 0 && a.enemyHealth < a.enemyMaxHealth))
      << a.enemyHealth << " of " << a.enemyMaxHealth << ", died " << a.died;
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.shots, b.shots);
  EXPECT_EQ(a.died, b.died);
  EXPECT_EQ(a.enemyHealth, b.enemyHealth);
}

TEST(AutoPlayerBattle, AutoplayHandsEverySpawnedTankToThePilot) {
  TestGame game;
  EnableAutoplay(true);
  game.Load("Story Field 1");
  game.RunSeconds(1);
  GameManagerCS* manager = GameManagerCS::Instance.get();
  ASSERT_NE(manager, nullptr);
  float start = manager->selectedTank->transform()->position().x;
  game.RunSeconds(3);
  EXPECT_GT(manager->selectedTank->transform()->position().x, start + 3);  // it drives right
  // A repaired tank is a new one, and it is driven too; with autoplay off, none is.
  manager->SpawnPlayerTank();
  game.RunFrames(1);
  EXPECT_NE(manager->selectedTank->GetComponent<AutoPlayer>(), nullptr);
  EnableAutoplay(false);
  manager->SpawnPlayerTank();
  game.RunFrames(1);
  EXPECT_EQ(manager->selectedTank->GetComponent<AutoPlayer>(), nullptr);
}

}  // namespace

TEST(AutoPlayerBoosters, RepairKitWhenHurtOnce) {
  TestGame game;
  RegisterBattleObjects();
  EnableAutoplay(true);
  game.Load("Story Field 1");
  game.RunSeconds(1);
  GameManagerCS* manager = GameManagerCS::Instance.get();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->Game_DB);
  TankItem& item = manager->Game_DB->tankItems[static_cast<size_t>(manager->Game_DB->selectedTank)];
  ASSERT_FALSE(item.selectedBooster.empty());
  item.selectedBooster.back() = BoosterNames::REPAIR_KIT;
  auto* pilot = manager->selectedTank->GetComponent<AutoPlayer>();
  auto* movement = manager->selectedTank->GetComponentInChildren<PlayerTankMovement>();
  ASSERT_NE(pilot, nullptr);
  movement->health = movement->maxHealth * 0.5f;  // hurt, not yet badly
  game.RunSeconds(1);
  EXPECT_EQ(pilot->boostersUsed, 0);
  movement->health = movement->maxHealth * 0.3f;
  game.RunSeconds(3);
  EXPECT_EQ(pilot->boostersUsed, 1);
  EXPECT_EQ(manager->countOfUseBoosters, 1);
  // Hurt again: the kit is not asked for a second time.
  movement->health = movement->maxHealth * 0.2f;
  game.RunSeconds(6);
  EXPECT_EQ(pilot->boostersUsed, 1);
  EnableAutoplay(false);
}

TEST(AutoPlayerBoosters, AirStrikeOnAGroupAndNotOnOneEnemy) {
  TestGame game;
  RegisterBattleObjects();
  EnableAutoplay(true);
  game.Load("Story Field 1");
  game.RunSeconds(1);
  GameManagerCS* manager = GameManagerCS::Instance.get();
  ASSERT_TRUE(manager && manager->Game_DB && manager->selectedTank);
  TankItem& item = manager->Game_DB->tankItems[static_cast<size_t>(manager->Game_DB->selectedTank)];
  ASSERT_FALSE(item.selectedBooster.empty());
  item.selectedBooster.front() = BoosterNames::AIR_STRIKE;
  auto* pilot = manager->selectedTank->GetComponent<AutoPlayer>();
  ASSERT_NE(pilot, nullptr);
  auto stand = [&](float dx) {
    GameObject* go = GameObject::Create("Enemy");
    go->SetTag("Enemy Main");
    auto* e = go->AddComponent<EnemyTankController>();
    e->SetEnabled(false);
    e->isVisible = true;
    Vector3 at = manager->selectedTank->transform()->position();
    go->transform()->SetPosition(Vector3{at.x + dx, at.y, 0});
  };
  stand(10);
  game.RunSeconds(1);
  EXPECT_EQ(pilot->boostersUsed, 0);
  stand(12);
  game.RunSeconds(1);
  EXPECT_EQ(pilot->boostersUsed, 1);
  EXPECT_EQ(manager->countOfUseBoosters, 1);
  EnableAutoplay(false);
}

TEST(AutoPlayerGun, AimsAtTheMiddleOfTheHullNotItsRoot) {
  Range range;
  EnemyTankController* enemy = range.Enemy();
  range.Put(enemy, 10);
  // The solid hull stands 1.5 above the tank's root, as on a real tank.
  GameObject* hull = GameObject::Create("Hull", enemy->transform());
  hull->transform()->SetLocalPosition({0, 1.5f, 0});
  hull->AddComponent<BoxCollider2D>()->SetSize({3, 1});
  auto* gun = range.tank->GetComponentInChildren<PlayerGunController>();
  ASSERT_NE(gun, nullptr);
  range.game.RunSeconds(0.5);
  Vector3 muzzle = (gun->firePoint ? gun->firePoint.get() : gun->gun.get())->position();
  Vector3 root = enemy->transform()->position();
  float v = gun->bulletSpeed / range.pilot->shellMass;
  Vector2 middle{root.x, root.y + 1.5f};
  float expected = AutoPlayer::AimAngle({muzzle.x, muzzle.y}, middle, v, 1, GRAVITY);
  float atRoot = AutoPlayer::AimAngle({muzzle.x, muzzle.y}, {root.x, root.y}, v, 1, GRAVITY);
  ASSERT_GT(expected - atRoot, 3);  // far enough apart to tell
  EXPECT_NEAR(range.pilot->aimAngle, expected, 0.3f);
}

TEST(AutoPlayerGun, BacksOffATargetTooFarBelowTheGun) {
  Range range;
  range.pilot->weave = false;
  EnemyTankController* enemy = range.Enemy();
  range.Put(enemy, 14, -8);  // down in a dip: some 30 degrees below, past the lowest angle
  range.game.RunSeconds(0.5);
  EXPECT_EQ(range.pilot->drive, AutoPlayer::Drive::Hold);  // a moment to try from here
  range.game.RunSeconds(AutoPlayer::REPOSITION_SECONDS + 0.3);
  EXPECT_EQ(range.pilot->drive, AutoPlayer::Drive::Back);
}

TEST(AutoPlayerGun, FiresFromTheLimitAtATargetBeyondIt) {
  Range range;
  EnemyTankController* enemy = range.Enemy();
  auto* gun = range.tank->GetComponentInChildren<PlayerGunController>();
  ASSERT_NE(gun, nullptr);
  // Far below the muzzle: about 27 degrees down, well past the gun's lowest angle.
  range.Put(enemy, 6, -3);
  range.game.RunSeconds(2);
  EXPECT_LT(range.pilot->aimAngle, -gun->gunDownAngle);
  EXPECT_NEAR(std::remainder(gun->gun->localRotationZ(), 360.0f), -gun->gunDownAngle, 1.0f);
  EXPECT_GE(range.pilot->shotsFired, 1);
}
