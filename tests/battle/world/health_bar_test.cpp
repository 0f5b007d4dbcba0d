#include "battle/world/health_bar.h"

#include <gtest/gtest.h>

#include "battle/world/bar_fill.h"
#include "battle/world/health_bar_billboard.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_game.h"

namespace {

constexpr float STEP = 0.02f;

BarFill* Fill(const char* name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<SpriteRenderer>();
  auto* fill = go->AddComponent<BarFill>();
  fill->fullWidth = 2;
  fill->height = 0.25f;
  fill->picture = go->GetComponent<SpriteRenderer>();
  return fill;
}

// A bar of two fills, stepped by hand so that every wait is counted in exact steps.
class HealthBarTest : public ::testing::Test {
 protected:
  TestGame game;
  HealthBar* bar = nullptr;

  void SetUp() override {
    GameObject* go = GameObject::Create("Health Bar");
    bar = go->AddComponent<HealthBar>();
    bar->fillDamageImage = Fill("Damage", go->transform());
    bar->fillImage = Fill("Health", go->transform());
  }
  void Run(float seconds) {
    Time::deltaTime = STEP;
    int steps = static_cast<int>(seconds / STEP + 0.5f);
    for (int i = 0; i < steps; ++i) bar->Update();
  }
  float health() const { return bar->fillImage->fillAmount(); }
  float damage() const { return bar->fillDamageImage->fillAmount(); }
};

}  // namespace

TEST_F(HealthBarTest, MaxHealthFillsBothBars) {
  bar->SetMaxHealth(250);
  EXPECT_FLOAT_EQ(bar->maxHealth, 250);
  EXPECT_FLOAT_EQ(health(), 1);
  EXPECT_FLOAT_EQ(damage(), 1);
  // The pictures follow: a full bar is 2 units wide.
  EXPECT_FLOAT_EQ(bar->fillImage->picture->size.x, 2);
}

TEST_F(HealthBarTest, DamageFillWaitsForTheLastOfTwoQuickHitsThenSlides) {
  bar->SetMaxHealth(100);
  bar->SetHealth(60);
  EXPECT_FLOAT_EQ(health(), 0.6f);
  Run(0.1f);
  bar->SetHealth(40);
  EXPECT_FLOAT_EQ(health(), 0.4f);
  // 0.18 s after the second hit: still where it was before the first.
  Run(0.18f);
  EXPECT_FLOAT_EQ(damage(), 1);
  // 0.2 s of wait then 0.5 s of sliding at half the bar a second: 1 - 0.25, within a step.
  Run(0.52f);
  EXPECT_NEAR(damage(), 0.75f, 0.5f * STEP + 1e-4f);
  // It stops at the health fill.
  Run(2);
  EXPECT_FLOAT_EQ(damage(), 0.4f);
  EXPECT_FLOAT_EQ(health(), 0.4f);
}

TEST_F(HealthBarTest, HealRisesAboveTheDamageFillWhichWaitsForTheNextHit) {
  bar->SetMaxHealth(100);
  bar->SetHealth(50);
  Run(2);
  ASSERT_FLOAT_EQ(damage(), 0.5f);
  bar->SetHeal(80);
  EXPECT_FLOAT_EQ(health(), 0.8f);
  Run(1);
  EXPECT_FLOAT_EQ(damage(), 0.5f);
  bar->SetHealth(30);
  Run(0.1f);
  EXPECT_FLOAT_EQ(damage(), 0.5f);
  // 0.1 s more of wait, then 0.2 s of sliding: 0.5 - 0.1.
  Run(0.3f);
  EXPECT_NEAR(damage(), 0.4f, 0.5f * STEP + 1e-4f);
}

TEST_F(HealthBarTest, ZeroMaxHealthReadsEmpty) {
  bar->SetMaxHealth(0);
  EXPECT_FLOAT_EQ(health(), 0);
  bar->SetHealth(10);
  EXPECT_FLOAT_EQ(health(), 0);
}

TEST(BarFill, ShowsTheShareFromTheLeftClamped) {
  TestGame game;
  BarFill* fill = Fill("Fill", nullptr);
  const std::pair<float, float> cases[] = {{0.25f, 0.5f}, {1.5f, 2}, {-0.2f, 0}, {1, 2}};
  for (auto [amount, width] : cases) {
    fill->SetFillAmount(amount);
    EXPECT_FLOAT_EQ(fill->picture->size.x, width) << amount;
    EXPECT_FLOAT_EQ(fill->picture->size.y, 0.25f);
  }
}

TEST(HealthBarBillboard, KeepsTheBarLevelAndAboveTheTankAtAnyAngle) {
  TestGame game;
  GameObject* tank = GameObject::Create("Tank");
  tank->transform()->SetLocalPosition({4, 2, 0});
  GameObject* barObject = GameObject::Create("Bar", tank->transform());
  barObject->transform()->SetLocalPosition({0, 1.5f, 0});
  barObject->AddComponent<HealthBarBillboard>();
  // Level, tilted on a hill, on its side, rolled onto its roof.
  for (float angle : {0.0f, 25.0f, 90.0f, 180.0f, -160.0f}) {
    SCOPED_TRACE(angle);
    tank->transform()->SetRotationZ(angle);
    game.RunFrames(1);
    EXPECT_NEAR(barObject->transform()->rotationZ(), 0, 1e-4f);
    Vector3 at = barObject->transform()->position();
    EXPECT_NEAR(at.x, 4, 1e-4f);
    EXPECT_NEAR(at.y, 3.5f, 1e-4f);
  }
  EXPECT_FLOAT_EQ(tank->transform()->rotationZ(), -160);
}
