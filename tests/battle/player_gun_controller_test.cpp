/*
 * Builds a bare tank with a PlayerGunController and checks its stats, aiming, reload timing, shell
 * spread and the effects of a shot. A test hands a GunSetup to Build, then runs a frame so that
 * the controller has taken its stats before it is aimed or fired. Shots are judged by their
 * results: Shells finds the bullets in the scene, HeldFireTimes turns growth of that count into
 * times, and ExpectTimes compares them with some frame slack. Templates, GameAssets and
 * CameraShake are shared beyond one tank, so the effects test puts back the flash it swaps.
 */
#include "battle/player_gun_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "battle/bullet.h"
#include "battle/world/camera_shake.h"
#include "battle/world/tags.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/particle_system.h"
#include "sound/game_assets.h"
#include "state/game_state.h"
#include "state/tank_data.h"
#include "support/test_game.h"

namespace {

constexpr const char* SHELL = "test/gun-shell";
constexpr float SHELL_MASS = 0.5f;
constexpr float FRAME = 1.0f / 60.0f;

// Searches the scene afresh on each call, so the count follows shells that have gone as well as
// new ones. The triple-shot test indexes the result from the previous count, so it relies on new
// shells coming after the older ones.
std::vector<Bullet*> Shells() {
  std::vector<Bullet*> out;
  for (auto& r : Engine::Get().roots())
    for (Bullet* b : r->GetComponentsInChildren<Bullet>()) out.push_back(b);
  return out;
}

// The defaults give a shot without scatter: 100 percent works out as |100 * 10 / 100 - 10| = 0
// degrees. Designated initialisers must name the fields in this order, so moving a field can break
// the Build calls.
struct GunSetup {
  float reload = 1.5f;
  float scatterPercent = 100;
  bool doubleShot = false;
  bool tripleShot = false;
  float gunLocalAngle = 0;
  float fireTorque = 0;
};

// A tank root tagged "Player Main" that floats (no gravity) with a gun child and a muzzle one
// unit along it; shells are weightless so that their flight stays on the line they were shot.
class PlayerGunTest : public ::testing::Test {
 protected:
  TestGame game;
  Tank_Data tanks;
  Game_Database record;
  // Both pointers are null until Build runs, so a test must call Build before it touches them.
  PlayerGunController* gun = nullptr;
  GameObject* tank = nullptr;

  void Build(const GunSetup& s) {
    Templates::Register(SHELL, [] {
      GameObject* go = GameObject::Create("Shell");
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->SetMass(SHELL_MASS);
      rb->SetGravityScale(0);
      go->AddComponent<Bullet>();
      return go;
    });
    TankDataItem item;
    item.name = "Gun Test Tank";
    item.gunUpAng = 20;
    item.gunDownAng = 5;
    item.gunAngSpeed = 30;
    item.bulletSpeed = 4;
    item.fireTorque = s.fireTorque;
    item.isDoubleShot = s.doubleShot;
    item.isTripleShot = s.tripleShot;
    // Only entry 1 is filled in, and unlockPower = 1 below points at it, so the damage and reload
    // checks also show that the power level picks the entry.
    item.tankPowerItems.resize(2);
    item.tankPowerItems[1].gunDamage = 33;
    item.tankPowerItems[1].gunReloadTime = s.reload;
    item.tankPowerItems[1].gunScatterPercent = s.scatterPercent;
    tanks.tankDataItems.push_back(item);
    record.selectedTank = 0;
    record.tankItems.resize(1);
    record.tankItems[0].unlockPower = 1;

    ConstructionScope scope;
    tank = GameObject::Create("Gun Tank");
    // A shell carries this tag on as its tankTag, which the full-accuracy test checks.
    tank->SetTag(Tags::PLAYER_MAIN);
    tank->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    GameObject* barrel = GameObject::Create("Gun", tank->transform());
    barrel->transform()->SetLocalRotationZ(s.gunLocalAngle);
    GameObject* muzzle = GameObject::Create("Fire Point", barrel->transform());
    muzzle->transform()->SetLocalPosition({1, 0, 0});
    gun = tank->AddComponent<PlayerGunController>();
    gun->gun = barrel->transform();
    gun->firePoint = muzzle->transform();
    gun->bulletTemplate = Templates::Find(SHELL);
    gun->Game_DB = &record;
    gun->Tank_DB = &tanks;
  }

  // Holds fire from now, fires once, and returns the times (from the first shot) at which the
  // number of shells grew.
  std::vector<float> HeldFireTimes(float seconds) {
    gun->isFirePressed = true;
    float start = Time::time;
    std::vector<float> times;
    size_t seen = 0;
    gun->FireBullet();
    // Counts before stepping, so the shell from the direct call is logged at time 0. Growth is
    // logged once a frame whatever its size, and seen follows the count down too, so a shell that
    // went in an earlier frame does not hide a later shot.
    while (Time::time - start < seconds) {
      size_t now = Shells().size();
      if (now > seen) times.push_back(Time::time - start);
      seen = now;
      game.RunFrames(1);
    }
    return times;
  }
};

// The window runs from half a frame early to one and a half frames late: a wanted 1.5 s accepts
// about 1.492 to 1.525. The size check comes first and leaves the function on a mismatch, so the
// loop cannot index past the end of got.
void ExpectTimes(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  // Waits end on the first frame at or after their time.
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i] + FRAME / 2, FRAME);
}

}  // namespace

TEST_F(PlayerGunTest, StartTakesTheTankStatsAndThePowerLevel) {
  Build({.reload = 1.5f, .scatterPercent = 80});
  game.RunFrames(1);
  EXPECT_FLOAT_EQ(gun->gunUpAngle, 20);
  EXPECT_FLOAT_EQ(gun->gunDownAngle, 5);
  EXPECT_FLOAT_EQ(gun->gunTimeReload, 1.5f);
  EXPECT_FLOAT_EQ(gun->gunDamage, 33);
  // |80 * 10 / 100 - 10| = 2 degrees either way.
  EXPECT_FLOAT_EQ(gun->gunScatter, 2);
  // A new gun starts loaded, so the first shot needs no wait.
  EXPECT_TRUE(gun->gunReloaded);
}

TEST_F(PlayerGunTest, AimTurnsAtItsSpeedAndStopsExactlyAtTheLimits) {
  Build({});
  game.RunFrames(1);
  Transform* barrel = gun->gun;
  // One call starts the turn, which then goes on frame after frame until Gun_Stop or a limit.
  gun->Gun_Up();
  game.RunSeconds(0.5);
  // 30 degrees a second for half a second, within one frame.
  EXPECT_NEAR(barrel->localRotationZ(), 15, 30 * FRAME);
  // Another second at 30 degrees would reach about 45, so landing on 20 shows the clamp.
  game.RunSeconds(1);
  EXPECT_FLOAT_EQ(barrel->localRotationZ(), 20);
  gun->Gun_Stop();
  game.RunSeconds(0.2);
  EXPECT_FLOAT_EQ(barrel->localRotationZ(), 20);
  gun->Gun_Down();
  // From 20 down to -5 is 25 degrees, about 0.83 s of turning, so 1.5 s is ample. The down limit
  // is stored as a positive 5 and applied as -5.
  game.RunSeconds(1.5);
  EXPECT_FLOAT_EQ(barrel->localRotationZ(), -5);
}

TEST_F(PlayerGunTest, HeldFireShootsAtEveryReload) {
  Build({.reload = 1.5f});
  game.RunFrames(1);
  ExpectTimes(HeldFireTimes(3.2f), {0, 1.5f, 3.0f});
}

TEST_F(PlayerGunTest, DoubleShotFiresTheSecondShellLaterAndReloadsAfterIt) {
  Build({.reload = 2, .doubleShot = true});
  game.RunFrames(1);
  // The reload counts from the second shell: 0.2 + 2 = 2.2 for the next pair, whose second shell
  // follows at 2.4, just inside the 2.5 s window.
  ExpectTimes(HeldFireTimes(2.5f), {0, 0.2f, 2.2f, 2.4f});
}

TEST_F(PlayerGunTest, FireWhileReloadingDoesNothingAndFiresAgainOnceReloaded) {
  Build({.reload = 1});
  game.RunFrames(1);
  std::vector<float> reloads;
  // Its address serves as the key for adding and removing the listener. The listener writes to a
  // local vector, so it has to be removed before the test returns.
  int owner = 0;
  PlayerGunController::OnGunReload.Add(&owner, [&](float seconds) { reloads.push_back(seconds); });
  gun->FireBullet();
  PlayerGunController::OnGunReload.Remove(&owner);
  EXPECT_FALSE(gun->gunReloaded);
  EXPECT_EQ(reloads, std::vector<float>{1}) << "the shot tells the reload dial its length";
  game.RunSeconds(0.5);
  // A refused shot must not restart the reload either: the gun is ready again by 0.5 + 0.4 + 0.2 =
  // 1.1 s, where a restart would last until 1.5 s.
  gun->FireBullet();
  EXPECT_EQ(Shells().size(), 1u);
  // A faster reload set now applies from the next reload: this one still takes 1 s.
  gun->gunTimeReload = 0.1f;
  game.RunSeconds(0.4);
  EXPECT_FALSE(gun->gunReloaded);
  game.RunSeconds(0.2);
  EXPECT_TRUE(gun->gunReloaded);
  EXPECT_EQ(Shells().size(), 1u);  // fire was not held
  gun->FireBullet();
  EXPECT_EQ(Shells().size(), 2u);
}

TEST_F(PlayerGunTest, TripleShotSpreadsLeftMiddleRight) {
  Build({.scatterPercent = 0, .tripleShot = true, .gunLocalAngle = 10});
  game.RunFrames(1);
  // The spread is random, so repeated rounds sample the ranges. No frame runs between rounds, and
  // setting gunReloaded by hand skips the wait.
  for (int round = 0; round < 20; ++round) {
    size_t before = Shells().size();
    gun->gunReloaded = true;
    gun->FireBullet();
    std::vector<Bullet*> all = Shells();
    ASSERT_EQ(all.size(), before + 3);
    // Gun at 10 degrees; shells at 10 + u - 90, u in [-10, -8], [-1, 1], [8, 10].
    const float lo[3] = {-90, -81, -72}, hi[3] = {-88, -79, -70};
    for (int i = 0; i < 3; ++i) {
      float a = all[before + static_cast<size_t>(i)]->transform()->rotationZ();
      EXPECT_GE(a, lo[i] - 1e-4f);
      EXPECT_LE(a, hi[i] + 1e-4f);
    }
  }
}

TEST_F(PlayerGunTest, FullAccuracyShellFliesExactlyAlongTheGun) {
  Build({.scatterPercent = 100, .gunLocalAngle = 30});
  game.RunFrames(1);
  gun->FireBullet();
  game.RunFrames(3);
  std::vector<Bullet*> all = Shells();
  ASSERT_EQ(all.size(), 1u);
  Bullet* shell = all[0];
  EXPECT_EQ(shell->tankTag, Tags::PLAYER_MAIN);
  EXPECT_FLOAT_EQ(shell->tankDamage, 33);
  // Impulse 4 on a 0.5 mass: 8 units a second along the gun at 30 degrees.
  const float a = 30 * std::numbers::pi_v<float> / 180;
  Vector2 v = shell->rb->velocity();
  EXPECT_NEAR(v.x, 8 * std::cos(a), 1e-3f);
  EXPECT_NEAR(v.y, 8 * std::sin(a), 1e-3f);
  // The shell's rotation is the gun's angle less 90 degrees: 30 - 90 = -60.
  EXPECT_NEAR(shell->transform()->rotationZ(), -60, 1e-3f);
}

TEST_F(PlayerGunTest, ShotKicksTheHullFlashesAtTheMuzzleAndShakesTheCamera) {
  Build({.fireTorque = 3});
  // A hull with a shape, so that it has inertia to turn.
  tank->AddComponent<BoxCollider2D>()->SetSize({2, 1});
  // The lifetime of 5 s is far longer than the 0.3 s duration, so the checks at 0.25 s and 0.35 s
  // can tell which of the two ends the flash.
  Templates::Register("test/gun-flash", [] {
    GameObject* go = GameObject::Create("Flash");
    auto* particles = go->AddComponent<ParticleSystem>();
    particles->duration = 0.3f;
    particles->startLifetime = 5;
    return go;
  });
  if (!GameAssets::Instance) GameObject::Create("Assets")->AddComponent<GameAssets>();
  const Template* before = GameAssets::Instance->muzzleFlashEffect;
  GameAssets::Instance->muzzleFlashEffect = Templates::Find("test/gun-flash");
  if (!CameraShake::instance) GameObject::Create("Shaker")->AddComponent<CameraShake>();
  game.RunFrames(1);

  gun->FireBullet();
  // Restored straight after the shot, ahead of the ASSERT below that could leave the test early
  // with the shared asset still changed.
  GameAssets::Instance->muzzleFlashEffect = before;
  // Anticlockwise kick of the hull.
  EXPECT_GT(gun->rb2D->angularVelocity(), 0);
  // No frame has run since the shot, so these are the values it set, before any fading.
  EXPECT_FLOAT_EQ(CameraShake::instance->_shakeAmount, 1);
  EXPECT_FLOAT_EQ(CameraShake::instance->_shakeDuration, 0.1f);
  // A Ref tests false once its object is destroyed, which the last check needs; a raw pointer
  // would dangle.
  Ref<GameObject> flash;
  for (auto& r : Engine::Get().roots())
    if (r->name == "Flash") flash = r.get();
  ASSERT_TRUE(flash);
  // At the muzzle, turned with the gun; gone once its emission cycle is over.
  EXPECT_NEAR(flash->transform()->position().x, gun->firePoint->position().x, 1e-4f);
  EXPECT_FLOAT_EQ(flash->transform()->rotationZ(), gun->gun->rotationZ());
  game.RunSeconds(0.25);
  EXPECT_TRUE(flash);
  game.RunSeconds(0.1);
  EXPECT_FALSE(flash);
}
