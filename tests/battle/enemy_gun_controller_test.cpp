#include "battle/enemy_gun_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/bullet.h"
#include "battle/world/tags.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "state/enemy_database.h"
#include "support/test_game.h"

namespace {

constexpr const char* SHELL = "test/enemy-gun-shell";
constexpr const char* NAME = "Gun Test Enemy";
constexpr float G_ACCEL = 9.81f;

std::vector<Bullet*> Shells() {
  std::vector<Bullet*> out;
  for (auto& r : Engine::Get().roots())
    for (Bullet* b : r->GetComponentsInChildren<Bullet>()) out.push_back(b);
  return out;
}

/// The gun's world angle in (-180, 180].
float Signed(float degrees) {
  return Mathf::DeltaAngle(0, degrees);
}

struct GunSetup {
  float up = 45, down = 10;
  float angleSpeed = 100;
  float reload = 1000;
  float scatterPercent = 100;
  float fireTorque = 0;
  bool doubleShot = false, tripleShot = false;
  float bulletSpeed = 15;
};

// A floating enemy hull at the origin tagged "Enemy Main" with a gun whose muzzle sits on its
// pivot (so that aiming never moves the muzzle), and a bodiless player that stands where put.
class EnemyGunTest : public ::testing::Test {
 protected:
  TestGame game;
  Enemy_Database db;
  GameObject* tank = nullptr;
  GameObject* player = nullptr;
  EnemyGunController* gun = nullptr;

  void Build(const GunSetup& s, Vector3 playerAt) {
    Templates::Register(SHELL, [] {
      GameObject* go = GameObject::Create("Shell");
      go->AddComponent<Rigidbody2D>()->SetGravityScale(0);
      go->AddComponent<Bullet>();
      return go;
    });
    EnemyCharacteristic e;
    e.name = NAME;
    e.gunUpAng = s.up;
    e.gunDownAng = s.down;
    e.gunAngSpeed = s.angleSpeed;
    e.timeReload = s.reload;
    e.damage = 17;
    e.gunScatterPercent = s.scatterPercent;
    e.fireTorque = s.fireTorque;
    e.bulletSpeed = s.bulletSpeed;
    e.isDoubleShoot = s.doubleShot;
    e.isTripleShot = s.tripleShot;
    db.enemyTanks.push_back(e);

    player = GameObject::Create("Fake Player");
    player->transform()->SetLocalPosition(playerAt);
    ConstructionScope scope;
    tank = GameObject::Create("Gun Enemy");
    tank->SetTag(Tags::ENEMY_MAIN);
    tank->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    // A shape gives the hull its rotational inertia, so that a recoil can turn it.
    tank->AddComponent<BoxCollider2D>()->SetSize({2, 1});
    GameObject* barrel = GameObject::Create("Gun", tank->transform());
    GameObject* muzzle = GameObject::Create("Fire Point", barrel->transform());
    gun = tank->AddComponent<EnemyGunController>();
    gun->tankName = NAME;
    gun->Enemy_DB = &db;
    gun->gun = barrel->transform();
    gun->firePoint = muzzle->transform();
    gun->bulletTemplate = Templates::Find(SHELL);
    gun->player = player->transform();
  }

  float hullSpin() const { return tank->GetComponent<Rigidbody2D>()->angularVelocity(); }
};

}  // namespace

TEST(EnemyGunAim, LowArcAngleFromTheFormula) {
  struct Case {
    Vector2 start, target, gravity;
    float speed;
    float radians;  // atan((v^2 - sqrt(v^4 - G (G x^2 + 2 y v^2))) / (G x)), or NaN
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      // 10 left at the same height: atan((225 - sqrt(50625 - 9.81 * 981)) / 98.1).
      {{0, 0}, {-10, 0}, {0, -G_ACCEL}, 15, 0.2255746f},
      // x 10, y 3: a higher arc.
      {{0, 0}, {-10, 3}, {0, -G_ACCEL}, 15, 0.5369119f},
      // x 8, y -4 from a muzzle off the origin: below, so the arc points down.
      {{2, 1}, {-6, -3}, {0, -G_ACCEL}, 12, -0.2116938f},
      // To the right the elevation is the same kind of number.
      {{0, 0}, {5, 2}, {0, -G_ACCEL}, 20, 0.4435749f},
      // Gravity along -x: "up" is +x, so this target is 10 across and 3 above.
      {{0, 0}, {3, -10}, {-G_ACCEL, 0}, 15, 0.5369119f},
      // Beyond reach (15^2 / 9.81 is under 23) and straight above.
      {{0, 0}, {-30, 0}, {0, -G_ACCEL}, 15, nan},
      {{0, 0}, {0, 5}, {0, -G_ACCEL}, 15, nan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y);
    float got = EnemyGunController::HitTargetBySpeed(c.start, c.target, c.gravity, c.speed);
    if (std::isnan(c.radians))
      EXPECT_TRUE(std::isnan(got)) << got;
    else
      EXPECT_NEAR(got, c.radians, 1e-5f);
  }
  Vector2 h = EnemyGunController::GetHorizontalVector({3, 4}, {0, -G_ACCEL});
  Vector2 v = EnemyGunController::GetVeticalVector({3, 4}, {0, -G_ACCEL});
  EXPECT_NEAR(h.x, 3, 1e-6f);
  EXPECT_NEAR(h.y, 0, 1e-6f);
  EXPECT_NEAR(v.x, 0, 1e-6f);
  EXPECT_NEAR(v.y, 4, 1e-6f);
  Vector2 none = EnemyGunController::GetVeticalVector({3, 4}, {0, 0});
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
}

TEST_F(EnemyGunTest, TakesItsStatsFromTheCatalogue) {
  Build({.scatterPercent = 70, .fireTorque = 4, .bulletSpeed = 12}, {-10, 0, 0});
  EXPECT_FLOAT_EQ(gun->gunUpAngle, 45);
  EXPECT_FLOAT_EQ(gun->gunDownAngle, 10);
  EXPECT_FLOAT_EQ(gun->gunDamage, 17);
  EXPECT_FLOAT_EQ(gun->gunFireTorque, 4);
  EXPECT_FLOAT_EQ(gun->bulletSpeed, 12);
  // |70 * 10 / 100 - 10| = 3 degrees either way.
  EXPECT_FLOAT_EQ(gun->gunScatter, 3);
}

TEST_F(EnemyGunTest, RaisesTheGunOntoTheLowArc) {
  Build({}, {-10, 0, 0});
  game.RunSeconds(1);
  EXPECT_NEAR(gun->angle, -12.9245f, 1e-3f);
  EXPECT_NEAR(Signed(gun->gun->rotationZ()), -12.9245f, 1e-3f);
}

TEST_F(EnemyGunTest, HoldsStillOutOfReachAndAimsStraightWhenClose) {
  Build({.angleSpeed = 30}, {-40, 0, 0});
  gun->gun->SetLocalRotationZ(5);
  game.RunSeconds(1);
  EXPECT_TRUE(std::isnan(gun->angle));
  EXPECT_FLOAT_EQ(gun->gun->localRotationZ(), 5);
  // Within 5 units: the line to a player 3 left and 3 up is 45 degrees raised, -45.
  player->transform()->SetLocalPosition({-3, 3, 0});
  game.RunSeconds(0.5);
  // 30 degrees a second from 5 for half a second, within a frame's turn.
  EXPECT_NEAR(Signed(gun->gun->rotationZ()), 5 - 15, 30.0f / 60 + 1e-3f);
  game.RunSeconds(2);
  EXPECT_NEAR(Signed(gun->gun->rotationZ()), -45, 1e-3f);
}

TEST_F(EnemyGunTest, StopsAtItsLimits) {
  struct Case {
    Vector3 playerAt;
    float local;  // the gun's local angle at rest, in (-180, 180]
  };
  const float c30 = 4 * std::cos(30 * Deg2Rad), s30 = 4 * std::sin(30 * Deg2Rad);
  // Up 20 and down 10: asked for 30 up it stops at -20, for 30 down at 10; 5 up is reached.
  const Case cases[] = {{{-c30, s30, 0}, -20},
                        {{-c30, -s30, 0}, 10},
                        {{-4 * std::cos(5 * Deg2Rad), 4 * std::sin(5 * Deg2Rad), 0}, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local);
    Build({.up = 20, .down = 10}, c.playerAt);
    game.RunSeconds(1);
    EXPECT_NEAR(Signed(gun->gun->localRotationZ()), c.local, 1e-3f);
    Destroy(tank);
    Destroy(player);
    game.RunFrames(1);
    db.enemyTanks.clear();
  }
}

TEST_F(EnemyGunTest, ShotKindsShellsRecoilAndSecondShell) {
  struct Case {
    const char* kind;
    bool doubleShot, tripleShot;
    size_t shells, shellsLater;
    bool recoil;
  };
  const Case cases[] = {{"single", false, false, 1, 1, true},
                        {"double", true, false, 1, 2, true},
                        {"triple", false, true, 3, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Build({.fireTorque = 3, .doubleShot = c.doubleShot, .tripleShot = c.tripleShot}, {-40, 0, 0});
    gun->gun->SetLocalRotationZ(-10);
    game.RunFrames(1);
    gun->Shoot();
    std::vector<Bullet*> shells = Shells();
    ASSERT_EQ(shells.size(), c.shells);
    // Scatter 100 is dead straight: single and double fly at -10 + 90; the fan at -10 + 90 + u
    // with u in [-10, -8], [-1, 1], [8, 10].
    const float lo[3] = {70, 79, 88}, hi[3] = {72, 81, 90};
    for (size_t i = 0; i < shells.size(); ++i) {
      float a = Signed(shells[i]->transform()->rotationZ());
      if (c.tripleShot) {
        EXPECT_GE(a, lo[i] - 1e-3f);
        EXPECT_LE(a, hi[i] + 1e-3f);
      } else {
        EXPECT_NEAR(a, 80, 1e-3f);
      }
      EXPECT_FLOAT_EQ(shells[i]->speed, 15);
      EXPECT_FLOAT_EQ(shells[i]->tankDamage, 17);
      EXPECT_EQ(shells[i]->tankTag, Tags::ENEMY_MAIN);
    }
    // The recoil turns a left-facing hull clockwise.
    if (c.recoil)
      EXPECT_LT(hullSpin(), 0);
    else
      EXPECT_EQ(hullSpin(), 0);
    game.RunSeconds(0.25);
    EXPECT_EQ(Shells().size(), c.shells);
    game.RunSeconds(0.1);
    EXPECT_EQ(Shells().size(), c.shellsLater);
    Destroy(tank);
    Destroy(player);
    for (Bullet* b : Shells()) Destroy(b->gameObject());
    game.RunFrames(1);
    db.enemyTanks.clear();
  }
}

TEST_F(EnemyGunTest, SwitchedBackOnItReloadsAfresh) {
  Build({.reload = 2}, {-40, 0, 0});
  auto firstShotAfter = [&](float limit) {
    float start = Time::time;
    while (Shells().empty() && Time::time - start < limit) game.RunFrames(1);
    return Shells().empty() ? -1.0f : Time::time - start;
  };
  game.RunSeconds(1.5);
  gun->SetEnabled(false);
  game.RunSeconds(5);
  EXPECT_TRUE(Shells().empty());
  gun->SetEnabled(true);
  float t = firstShotAfter(4);
  // A full reload and 0 to 1 s more, counted from the switch on.
  EXPECT_GE(t, 2);
  EXPECT_LE(t, 3 + 1.0f / 60 + 1e-3f);
}
