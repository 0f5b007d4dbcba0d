#include "battle/hud/airplane.h"

#include <gtest/gtest.h>

#include <map>

#include "battle/hud/air_strike.h"
#include "battle/hud/booster_fixture.h"
#include "battle/hud/repair_kit.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace {

using booster_fixture::All;
using booster_fixture::Field;

// The battle overlay and an airplane starting off its left edge, flying 5 units above the ground.
struct Flight {
  Ref<Airplane> airplane;

  Flight(const Field& field, bool repairKit, float percent) {
    GameObject* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<RectTransform>();
    auto* canvas = overlay->AddComponent<Canvas>();
    canvas->Refresh();
    GameObject* go = Instantiate(Templates::Find(BoosterObjects::AIRPLANE), overlay->transform());
    airplane = go->GetComponent<Airplane>();
    airplane->repairKit = repairKit;
    airplane->percent = percent;
    Vector2 screen = Canvas::ScreenSize();
    float s = canvas->scaleFactor();
    float fromBottom = screen.y - field.camera->WorldToScreenPoint({0, 5, 0}).y;
    dynamic_cast<RectTransform*>(go->transform())->anchoredPosition = {
        -200 / s - canvas->size().x / 2, fromBottom / s - canvas->size().y / 2};
  }
};

TEST(Airplane, DropsSevenBombsStartingJustAheadOfTheTank) {
  TestGame game;
  Field field;
  field.PlayerTank({0, 0.5f}, 100, 100);
  Flight flight(field, false, 200);
  ASSERT_TRUE(flight.airplane);

  // Where and when each bomb appears.
  std::map<int64_t, Vector3> bombs;
  std::vector<float> xs;
  for (int frame = 0; frame < 60 * 4; ++frame) {
    game.RunFrames(1);
    for (AirStrike* b : All<AirStrike>()) {
      if (bombs.count(b->GetInstanceID())) continue;
      bombs[b->GetInstanceID()] = b->transform()->position();
      xs.push_back(b->transform()->position().x);
      EXPECT_FLOAT_EQ(b->damage, 200);
    }
  }
  ASSERT_EQ(xs.size(), 7u);
  // The screen is crossed at 0.6 of its width a second: 0.6 * 14 * aspect units.
  float aspect = static_cast<float>(field.camera->pixelWidth()) /
                 static_cast<float>(field.camera->pixelHeight());
  float unitsPerSecond = 0.6f * 14 * aspect;
  EXPECT_GT(xs[0], 2.5f);
  EXPECT_LT(xs[0], 2.5f + unitsPerSecond * 0.04f + 0.5f);
  for (size_t i = 1; i < xs.size(); ++i)
    EXPECT_NEAR(xs[i] - xs[i - 1], unitsPerSecond * 0.14f, 0.4f) << i;
  // Dropped half a unit below the airplane's ground point, 5 above the ground.
  EXPECT_LT(bombs.begin()->second.y, 4.5f + 1e-3f);
  EXPECT_GT(bombs.begin()->second.y, 4.0f);
}

TEST(Airplane, DropsOneRepairKitAheadOfTheTank) {
  TestGame game;
  Field field;
  field.PlayerTank({-2, 0.5f}, 100, 100);
  Flight flight(field, true, 30);
  std::vector<float> xs;
  for (int frame = 0; frame < 60 * 4; ++frame) {
    game.RunFrames(1);
    for (RepairKit* kit : All<RepairKit>())
      if (xs.empty()) {
        xs.push_back(kit->transform()->position().x);
        EXPECT_FLOAT_EQ(kit->healPercent, 30);
      }
  }
  EXPECT_EQ(All<RepairKit>().size(), 1u);
  EXPECT_TRUE(All<AirStrike>().empty());
  ASSERT_EQ(xs.size(), 1u);
  EXPECT_GT(xs[0], -2 + 1.5f);
}

TEST(Airplane, ATankItNeverPassesGetsNothingAndTheAirplaneLeaves) {
  TestGame game;
  Field field;
  // Beyond the right edge of the screen.
  field.PlayerTank({40, 0.5f}, 100, 100);
  Flight flight(field, false, 50);
  // Across 200 px and the screen at 0.6 screens a second, then 3 s more.
  double crossing = (1 + 200.0 / field.camera->pixelWidth()) / 0.6;
  game.RunSeconds(crossing + 0.5);
  EXPECT_TRUE(flight.airplane) << "lingers after leaving";
  game.RunSeconds(3);
  EXPECT_FALSE(flight.airplane);
  EXPECT_TRUE(All<AirStrike>().empty());
}

}  // namespace
