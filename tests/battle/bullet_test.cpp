/*
 * Checks how a shell rolls its damage, what stops it, and how long it lingers once stopped or off
 * screen. The hit tests share one path: Target places a tagged box at the origin, Shoot puts a
 * shell beside it, a frame lets them meet, and Dealt reads the health lost. Target must come
 * before Shoot, as it runs a frame of its own in which a waiting shell would already move. Clear
 * empties the scene between the cases of a table.
 */
#include "battle/bullet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "battle/enemy_tank_controller.h"
#include "battle/player_tank_movement.h"
#include "battle/world/flying_damage_numbers.h"
#include "battle/world/tags.h"
#include "content/battle_objects.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_game.h"

namespace {

// Far above the highest roll of 60 for the default damage of 50, so one hit leaves the tank with
// health to spare and Dealt reads the full loss.
constexpr float HEALTH = 1000;

TEST(BulletDamage, RollStaysWithinTwentyPercentRoundedHalfToEven) {
  struct Case {
    float damage, lo, hi;
  };
  // u = round(d / 5); the rolled float rounds to the nearest integer, halves to even:
  // 2.5 has u = round(0.5) = 0 and rolls exactly 2.5, which rounds to 2; 0.5 rounds to 0.
  const Case cases[] = {{50, 40, 60}, {12, 10, 14}, {7, 6, 8}, {2.5f, 2, 2}, {0.5f, 0, 0}};
  for (const Case& c : cases) {
    std::map<float, int> seen;
    // With 3000 rolls over at most 21 whole values, missing an inner one is practically
    // impossible. The two ends are bounds only and need not turn up; for 2.5, where lo and hi are
    // both 2, the loop after this one checks nothing.
    for (int i = 0; i < 3000; ++i) {
      float d = Bullet::RollDamage(c.damage);
      ASSERT_EQ(d, std::round(d)) << c.damage;
      ASSERT_GE(d, c.lo) << c.damage;
      ASSERT_LE(d, c.hi) << c.damage;
      seen[d]++;
    }
    // Every whole value strictly inside the range comes up.
    for (float v = c.lo + 1; v < c.hi; ++v) EXPECT_GT(seen[v], 0) << c.damage << " " << v;
  }
}

// Which driving component Target puts on the root. With None there is no health to lose, so Dealt
// stays 0.
enum class Side { None, Enemy, Player };

// A target at the origin (a 0.4 box) that is a tank root or a part three levels below one, and a
// shell just left of it heading right, so that its first ray meets the target.
class BulletHitTest : public ::testing::Test {
 protected:
  TestGame game;
  // Target fills at most one of enemy and player, and Dealt picks the health to read by which one
  // is set.
  Ref<EnemyTankController> enemy;
  Ref<PlayerTankMovement> player;
  std::vector<Ref<GameObject>> made;

  // Removes what this fixture made (the game's own long-lived objects stay).
  void Clear() {
    // A stopped shell removes itself after a while, which empties its Ref, so each entry is tested
    // before use.
    for (auto& go : made)
      if (go) Destroy(go.get());
    // Damage numbers appear as roots of their own and are not in made, so they are found by
    // component. One left over would spoil the count of the next case.
    for (auto& r : Engine::Get().roots())
      if (r->GetComponent<FlyingDamageNumbers>()) Destroy(r.get());
    made.clear();
    enemy.reset();
    player.reset();
    // Destroyed objects go as a frame runs, so one passes before the next target takes the same
    // place.
    game.RunFrames(1);
  }

  void SetUp() override { RegisterBattleObjects(); }

  // The tag goes on the object the shell meets, while the driving component sits on the root. With
  // part set the two are three levels apart, so a hit on the part has to find its way up to the
  // root's health.
  void Target(const std::string& tag, Side owner, bool part) {
    GameObject* root = GameObject::Create("Target");
    made.push_back(root);
    GameObject* met = root;
    if (part) {
      GameObject* a = GameObject::Create("A", root->transform());
      GameObject* b = GameObject::Create("B", a->transform());
      met = GameObject::Create("Part", b->transform());
      root->SetTag(owner == Side::Player ? Tags::PLAYER_MAIN : Tags::ENEMY_MAIN);
    }
    met->SetTag(tag);
    met->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
    if (owner == Side::Enemy) enemy = root->AddComponent<EnemyTankController>();
    if (owner == Side::Player) player = root->AddComponent<PlayerTankMovement>();
    game.RunFrames(1);
    // Set after the first frame, so that a value the component takes on at start-up cannot replace
    // it.
    if (enemy) enemy->health = HEALTH;
    if (player) player->health = HEALTH;
  }

  // The shell starts 0.2 short of the target, whose left edge is at x = -0.2. Owner and damage are
  // set before a frame runs, because the first one already decides the hit.
  Bullet* Shoot(const std::string& ownerTag, float damage = 50) {
    GameObject* go = Instantiate(BattleObjects::SHELL, {-0.4f, 0, 0}, -90);
    made.push_back(go);
    auto* shell = go->GetComponent<Bullet>();
    shell->Speed(0.5f);
    shell->tankTag = ownerTag;
    shell->tankDamage = damage;
    return shell;
  }

  float Dealt() const {
    if (enemy) return HEALTH - enemy->health;
    if (player) return HEALTH - player->health;
    return 0;
  }
};

}  // namespace

TEST_F(BulletHitTest, ReactsByTheTagMetAndTheOwner) {
  struct Case {
    const char* tag;
    bool part;
    Side tank;
    const char* owner;
    bool stops;
  };
  const Case cases[] = {
      {Tags::ENEMY_MAIN, false, Side::Enemy, Tags::PLAYER_MAIN, true},
      {Tags::ENEMY, true, Side::Enemy, Tags::PLAYER_MAIN, true},
      {Tags::PLAYER_MAIN, false, Side::Player, Tags::ENEMY_MAIN, true},
      {Tags::PLAYER, true, Side::Player, Tags::ENEMY_MAIN, true},
      // Own side: shells pass through.
      {Tags::PLAYER_MAIN, false, Side::Player, Tags::PLAYER_MAIN, false},
      {Tags::PLAYER, true, Side::Player, Tags::PLAYER_MAIN, false},
      {Tags::ENEMY, true, Side::Enemy, Tags::ENEMY_MAIN, false},
      {Tags::ENEMY_MAIN, false, Side::Enemy, Tags::ENEMY_MAIN, false},
      // The shield stops enemy shells only.
      {Tags::SHIELD, false, Side::None, Tags::ENEMY_MAIN, true},
      {Tags::SHIELD, false, Side::None, Tags::PLAYER_MAIN, false},
      {Tags::PLATFORM, false, Side::None, Tags::PLAYER_MAIN, true},
      {Tags::PLATFORM, false, Side::None, Tags::ENEMY_MAIN, true},
      {GameObject::UNTAGGED, false, Side::None, Tags::ENEMY_MAIN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " / " + c.owner);
    Clear();
    Target(c.tag, c.tank, c.part);
    Ref<Bullet> shell = Shoot(c.owner);
    game.RunFrames(1);
    ASSERT_TRUE(shell);
    EXPECT_EQ(!shell->isActive, c.stops);
    // Shield and platform stop a shell with no tank behind them, so neither damage nor a number is
    // expected there.
    bool tankHit = c.stops && c.tank != Side::None;
    if (tankHit) {
      EXPECT_GE(Dealt(), 40);
      EXPECT_LE(Dealt(), 60);
      EXPECT_EQ(game.Count<FlyingDamageNumbers>(), 1);
    } else {
      EXPECT_EQ(Dealt(), 0);
      EXPECT_EQ(game.Count<FlyingDamageNumbers>(), 0);
    }
  }
}

TEST_F(BulletHitTest, StoppedShellLosesItsBodyHidesAndGoesAfterSevenTenths) {
  Target(Tags::ENEMY_MAIN, Side::Enemy, false);
  Ref<Bullet> shell = Shoot(Tags::PLAYER_MAIN);
  Color before = shell->GetComponent<SpriteRenderer>()->color;
  game.RunFrames(2);
  ASSERT_FALSE(shell->isActive);
  EXPECT_EQ(shell->GetComponent<Rigidbody2D>(), nullptr);
  Color now = shell->bulletPicture->color;
  EXPECT_EQ(now.a, 0);
  EXPECT_EQ(now.r, before.r);
  // The number shows what the tank lost.
  FlyingDamageNumbers* number = nullptr;
  for (auto& r : Engine::Get().roots())
    if (auto* n = r->GetComponent<FlyingDamageNumbers>()) number = n;
  ASSERT_NE(number, nullptr);
  EXPECT_FLOAT_EQ(number->amount, Dealt());
  // The two waits bracket the 0.7 s: the shell is still there just after 0.6 s and gone just after
  // 0.75 s.
  game.RunSeconds(0.6);
  EXPECT_TRUE(shell);
  game.RunSeconds(0.15);
  EXPECT_FALSE(shell);
}

// The root has the enemy main tag but no EnemyTankController, so the hit has to cope without a
// health to reduce.
TEST_F(BulletHitTest, TankWithoutDrivingPartStillStopsTheShellAndShowsTheNumber) {
  Target("Enemy", Side::None, true);
  Ref<Bullet> shell = Shoot(Tags::PLAYER_MAIN);
  game.RunFrames(1);
  EXPECT_FALSE(shell->isActive);
  EXPECT_EQ(game.Count<FlyingDamageNumbers>(), 1);
}

TEST_F(BulletHitTest, OffScreenShellHalvesItsDamageHalfToEvenAndIsRemoved) {
  const std::pair<float, float> cases[] = {{25, 12}, {27, 14}, {50, 25}};
  for (auto [damage, halved] : cases) {
    GameObject* go = Instantiate(BattleObjects::SHELL, {50, 50, 0}, 0);
    Ref<Bullet> shell = go->GetComponent<Bullet>();
    shell->tankTag = Tags::PLAYER_MAIN;
    shell->tankDamage = damage;
    game.RunFrames(1);
    shell->OnBecameInvisible();
    EXPECT_FLOAT_EQ(shell->tankDamage, damage);
    game.RunSeconds(0.05);
    EXPECT_FLOAT_EQ(shell->tankDamage, halved) << damage;
    game.RunSeconds(0.55);
    EXPECT_TRUE(shell);
    game.RunSeconds(0.15);
    EXPECT_FALSE(shell);
  }
}

TEST_F(BulletHitTest, UntaggedTriggersDoNotHideWhatIsBehindThem) {
  Target(Tags::ENEMY_MAIN, Side::Enemy, false);
  // An invisible logic area (a boss marker) between the shell and the tank.
  GameObject* area = GameObject::Create("Marker");
  area->transform()->SetPosition({-0.7f, 0, 0});
  auto* box = area->AddComponent<BoxCollider2D>();
  box->isTrigger = true;
  box->SetSize({0.2f, 2});
  Ref<Bullet> shell = Shoot(Tags::PLAYER_MAIN);
  game.RunFrames(1);
  EXPECT_FALSE(shell->isActive);
  EXPECT_GE(Dealt(), 40);
}
