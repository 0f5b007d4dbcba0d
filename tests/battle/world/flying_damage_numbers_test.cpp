/*
 * Creates damage numbers through their factory and follows them frame by frame: the text they
 * show, the drift along a randomly drawn direction, then the shrinking, slowing and fading that
 * end in their removal. The battle objects are registered before each test, and the timing checks
 * rely on frames of 1/60 s.
 */
#include "battle/world/flying_damage_numbers.h"

#include <gtest/gtest.h>

#include "content/battle_objects.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/text_mesh_renderer.h"
#include "support/test_game.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class FlyingDamageNumbersTest : public ::testing::Test {
 protected:
  TestGame game;
  void SetUp() override { RegisterBattleObjects(); }
};

}  // namespace

TEST_F(FlyingDamageNumbersTest, ShowsTheAmountWithAMinus) {
  // The minus is put in front whatever the value, so 0 reads "-0", and whole amounts carry no
  // decimals.
  const std::pair<float, const char*> cases[] = {{25, "-25"}, {12.5f, "-12.5"}, {0, "-0"}};
  for (auto [amount, shown] : cases) {
    FlyingDamageNumbers* n = FlyingDamageNumbers::Create({0, 0, 0}, amount);
    ASSERT_NE(n, nullptr);
    game.RunFrames(1);
    EXPECT_EQ(n->damageText->text, shown);
  }
}

TEST_F(FlyingDamageNumbersTest, DriftsUpwardsAndSlightlySideways) {
  // The direction is drawn at random, so forty draws test its limits better than one.
  for (int i = 0; i < 40; ++i) {
    FlyingDamageNumbers* n = FlyingDamageNumbers::Create({2, 3, 5}, 10);
    EXPECT_GE(n->randomVector.x, -0.5f);
    EXPECT_LE(n->randomVector.x, 0.6f);
    EXPECT_GE(n->randomVector.y, 0.5f);
    EXPECT_LE(n->randomVector.y, 0.8f);
    EXPECT_EQ(n->transform()->rotationZ(), 0);
    Vector2 dir = n->randomVector;
    game.RunFrames(6);
    // Six frames at 3 units a second along the drawn direction; z stays.
    Vector3 p = n->transform()->position();
    // Six frames are 0.1 s, well before the slowing starts, so the path is 0.3 times the
    // direction: 0.24 up for a y of 0.8.
    EXPECT_NEAR(p.x, 2 + dir.x * 3 * 6 * FRAME, 1e-4f);
    EXPECT_NEAR(p.y, 3 + dir.y * 3 * 6 * FRAME, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, 5);
  }
}

TEST_F(FlyingDamageNumbersTest, FadesSlowsAndShrinksThenGoesAfterAboutNineFiveHundredths) {
  Ref<FlyingDamageNumbers> n = FlyingDamageNumbers::Create({0, 0, 0}, 40);
  game.RunSeconds(0.3);
  // At 0.3 s neither change has begun: shrinking starts at about 0.35 s and fading at about 0.7 s.
  EXPECT_FLOAT_EQ(n->transform()->localScale().x, 1);
  EXPECT_FLOAT_EQ(n->damageText->color.a, 1);
  game.RunSeconds(0.6);
  // At 0.9 s: faded for 0.2 s (alpha 1 - 0.8), slowed to 3 - 0.8, shrunk for 0.55 s by 0.2 a
  // second; each within a frame or two.
  EXPECT_NEAR(n->damageText->color.a, 0.2f, 2 * 4 * FRAME);
  EXPECT_NEAR(n->moveSpeed, 2.2f, 2 * 4 * FRAME);
  EXPECT_NEAR(n->transform()->localScale().x, 1 - 0.2f * 0.55f, 2 * 0.2f * FRAME);
  // Losing 4 alpha a second from 0.7 s, the fade runs out at 0.95 s. The checks at about 0.92 s
  // and 1 s bracket that moment.
  game.RunSeconds(0.02);
  EXPECT_TRUE(n);
  game.RunSeconds(0.08);
  EXPECT_FALSE(n);
}
