#include "battle/gun_shots.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/random.h"

TEST(GunShots, ScatterHalfAngleFromAccuracy) {
  const std::pair<float, float> cases[] = {{100, 0}, {0, 10}, {50, 5}, {120, 2}, {75, 2.5f}};
  for (auto [percent, half] : cases) EXPECT_FLOAT_EQ(GunShots::ScatterOf(percent), half);
}

TEST(GunShots, DoubleWinsOverTriple) {
  using K = GunShots::Kind;
  EXPECT_EQ(GunShots::KindOf(false, false), K::Single);
  EXPECT_EQ(GunShots::KindOf(true, false), K::Double);
  EXPECT_EQ(GunShots::KindOf(false, true), K::Triple);
  EXPECT_EQ(GunShots::KindOf(true, true), K::Double);
}

// A seeded battle replays only if every gun takes the same draws in the same order: one
// within the scatter for a single or double shot, and left, middle, right for the fan.
TEST(GunShots, DrawsTheSameRandomNumbersAsTheShotsTheyStandFor) {
  struct Case {
    const char* kind;
    GunShots::Kind shot;
    float scatter;
    std::vector<std::pair<float, float>> ranges;
  };
  const Case cases[] = {
      {"single", GunShots::Kind::Single, 3, {{-3, 3}}},
      {"double", GunShots::Kind::Double, 0.5f, {{-0.5f, 0.5f}}},
      {"triple", GunShots::Kind::Triple, 7, {{-10, -8}, {-1, 1}, {8, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      Random::InitState(seed);
      std::vector<float> expected;
      for (auto [lo, hi] : c.ranges) expected.push_back(Random::Float(lo, hi));
      float next = Random::Value();

      Random::InitState(seed);
      GunShots::Offsets got = GunShots::Draw(c.shot, c.scatter);
      ASSERT_EQ(got.count, expected.size());
      for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(got.degrees[i], expected[i]);
      // Nothing more was drawn.
      EXPECT_EQ(Random::Value(), next);
    }
  }
}
