/*
 * Checks the shield bubble from its growth to its end, and what it does to shells. A ShieldedTank
 * hangs the shield under a scaled root, and the tests then run the game and read local scale,
 * picture alpha and collider width. Growing and shrinking both go in seven steps, the first taken
 * at once, and the shrinking started by DecreaseShieldScale ends with the shield destroyed. The
 * last two tests cover the collider, first with a ray and then with a real shell.
 */
#include "battle/hud/shield.h"

#include <gtest/gtest.h>

#include "battle/bullet.h"
#include "battle/hud/booster_fixture.h"
#include "battle/world/tags.h"
#include "content/battle_objects.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/sprite_renderer.h"

namespace {

using booster_fixture::Field;

// A tank root of the given scale with its two children, the shield made under child 1 the way
// the booster does it.
struct ShieldedTank {
  GameObject* root = nullptr;
  // Turns false when the shield is destroyed. The readers below go through it, so they may be
  // called only while it holds.
  Ref<Shield> shield;

  // The root gets its scale before the shield is made, because the shield's full size is worked
  // out against it. Field must exist already, as it registers the shield template.
  explicit ShieldedTank(float rootScale, Vector2 at = {0, 5}) {
    root = GameObject::Create("Tank");
    root->transform()->SetLocalScale({rootScale, rootScale, 1});
    root->transform()->SetPosition(at);
    GameObject::Create("Visual", root->transform());
    GameObject* holder = GameObject::Create("Attachments", root->transform());
    GameObject* go = Instantiate(Templates::Find(BoosterObjects::SHIELD),
                                 root->transform()->position(), 0, holder->transform());
    shield = go->GetComponent<Shield>();
  }
  // This is the local scale, which makes up for the root's: 2 under a root of 0.5 is 1 in the
  // world.
  float scale() const { return shield->transform()->localScale().x; }
  float alpha() const { return shield->firstImage->GetComponent<SpriteRenderer>()->color.a; }
  // Measured in world units, unlike scale(), so the same width is expected for every root scale.
  float colliderWidth() const {
    return shield->GetComponent<CircleCollider2D>()->bounds().size().x;
  }
};

TEST(Shield, GrowsInOverAFifthOfASecondToTheSameSizeOnEveryTank) {
  TestGame game;
  Field field;
  struct Case {
    float rootScale, full;
  };
  // full = 100 / (100 * root scale)
  const Case cases[] = {{0.5f, 2}, {1, 1}, {0.8f, 1.25f}, {1.6f, 0.625f}};
  for (const Case& c : cases) {
    ShieldedTank tank(c.rootScale);
    ASSERT_TRUE(tank.shield);
    EXPECT_FLOAT_EQ(tank.shield->scale, c.full) << c.rootScale;
    EXPECT_FLOAT_EQ(tank.shield->differenceScale, c.full / 7);
    EXPECT_FLOAT_EQ(tank.shield->differenceColor, 1.0f / 7);
    // The first of the seven steps happens at once.
    EXPECT_NEAR(tank.scale(), c.full / 7, 1e-5) << c.rootScale;
    EXPECT_NEAR(tank.alpha(), 1.0f / 7, 1e-5);

    game.RunSeconds(0.1);
    // Halfway through the fifth of a second the size must lie between the second and the sixth
    // step; the wide bounds allow for frame timing.
    EXPECT_GT(tank.scale(), c.full * 2 / 7);
    EXPECT_LT(tank.scale(), c.full * 6 / 7);
    // The collider grows with it: in the world the bubble is the same on every tank.
    float halfWay = tank.colliderWidth();
    EXPECT_LT(halfWay, 2 * BoosterObjects::SHIELD_RADIUS * 6 / 7);

    // Brings the total to 0.25 seconds, just past the end of the growth.
    game.RunSeconds(0.15);
    EXPECT_NEAR(tank.scale(), c.full, 1e-4) << c.rootScale;
    EXPECT_NEAR(tank.alpha(), 1, 1e-4);
    EXPECT_NEAR(tank.colliderWidth(), 2 * BoosterObjects::SHIELD_RADIUS, 1e-3) << c.rootScale;
    // All cases share one field, so this tank must go before the next is built at the same place.
    DestroyImmediate(tank.root);
  }
}

TEST(Shield, SpinsItsPicturesBothWays) {
  TestGame game;
  Field field;
  ShieldedTank tank(1);
  game.RunSeconds(2);
  // 15 and -25 degrees a second, give or take a frame.
  EXPECT_NEAR(tank.shield->firstImage->localEulerAngles().z, 30, 0.5);
  // The angle is expected with its sign, as -50 and not as 310.
  EXPECT_NEAR(tank.shield->secondImage->localEulerAngles().z, -50, 0.5);
  EXPECT_EQ(tank.shield->secondImage->GetComponent<SpriteRenderer>()->color.a, 0.55f)
      << "the second picture keeps its own colour";
}

TEST(Shield, ShrinksAwayInATenthOfASecond) {
  TestGame game;
  Field field;
  ShieldedTank tank(0.5f);
  game.RunSeconds(0.5);
  tank.shield->DecreaseShieldScale();
  // First step at once: 2 - 2/7.
  EXPECT_NEAR(tank.scale(), 2 - 2.0f / 7, 1e-4);
  EXPECT_NEAR(tank.alpha(), 6.0f / 7, 1e-4);
  game.RunSeconds(0.05);
  ASSERT_TRUE(tank.shield);
  // Two steps down from 2 is about 1.43; halfway through the shrinking the size must already be
  // below that.
  EXPECT_LT(tank.scale(), 2 - 2 * 2.0f / 7);
  game.RunSeconds(0.1);
  EXPECT_FALSE(tank.shield);
}

TEST(Shield, EndingWhileStillGrowingShrinksFromWhereItGot) {
  TestGame game;
  Field field;
  ShieldedTank tank(1);
  // The growth takes a fifth of a second, so the shield is stopped here well short of full size.
  game.RunSeconds(0.05);
  tank.shield->DecreaseShieldScale();
  tank.shield->DecreaseShieldScale();  // a second call changes nothing
  float lowest = tank.scale();
  // Samples before each frame until the shield is destroyed, so both values are checked at every
  // size it passes through.
  while (tank.shield) {
    lowest = std::min(lowest, tank.scale());
    EXPECT_GE(tank.scale(), 0);
    EXPECT_GE(tank.alpha(), 0);
    game.RunFrames(1);
  }
  // The match is exact: the shield must stand at zero for at least one sample before it goes, and
  // never below.
  EXPECT_EQ(lowest, 0);
}

TEST(Shield, IsWhatAnEnemyShellsHitTestMeets) {
  TestGame game;
  Field field;
  ShieldedTank tank(1, {10, 5});
  game.RunSeconds(0.3);
  // A shell's ray from the left, at the tank's height, meets the bubble's rim first.
  bool triggers = Physics2D::queriesHitTriggers;
  // The bubble is a trigger, which a ray meets only with this switch on. The switch is global, so
  // it is put back before the assertions, which may leave the test early.
  Physics2D::queriesHitTriggers = true;
  RaycastHit2D hit = Physics2D::Raycast({0, 5}, {1, 0}, 20);
  Physics2D::queriesHitTriggers = triggers;
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit.transform->gameObject()->CompareTag("Shield"));
  EXPECT_NEAR(hit.point.x, 10 - BoosterObjects::SHIELD_RADIUS, 1e-2);
  // It pushes nothing.
  EXPECT_TRUE(tank.shield->GetComponent<CircleCollider2D>()->isTrigger);
}

TEST(Shield, StopsAnEnemyShellBeforeItReachesTheTank) {
  // The bare run proves that the shell reaches and hurts the tank, so the unchanged health in the
  // shielded run is the shield's doing.
  for (bool shielded : {false, true}) {
    SCOPED_TRACE(shielded ? "shielded" : "bare");
    TestGame game;
    Field field;
    // Field registers only the booster templates; the shell's comes from here.
    RegisterBattleObjects();
    GameObject* tank = field.PlayerTank({3, 0.5f}, 1000, 1000);
    GameObject::Create("Visual", tank->transform());
    GameObject* holder = GameObject::Create("Attachments", tank->transform());
    if (shielded)
      Instantiate(Templates::Find(BoosterObjects::SHIELD), tank->transform()->position(), 0,
                  holder->transform());
    // Lets the shield reach full size before the shell is fired.
    game.RunSeconds(0.3);

    // The hull spans x = 2 to 4 and y = 0 to 1, so a shell at height 0.9 covers the 2 units to a
    // bare tank in about 0.2 seconds, well inside the second played.
    GameObject* go = Instantiate(BattleObjects::SHELL, {0, 0.9f, 0}, -90);
    Ref<Bullet> shell = go->GetComponent<Bullet>();
    shell->Speed(10);  // 10 units a second: a unit mass shell
    shell->tankTag = Tags::ENEMY_MAIN;
    shell->tankDamage = 50;
    game.RunSeconds(1);
    float health = tank->GetComponent<PlayerTankMovement>()->health;
    if (shielded)
      EXPECT_EQ(health, 1000);
    else
      EXPECT_LT(health, 1000);
  }
}

}  // namespace
