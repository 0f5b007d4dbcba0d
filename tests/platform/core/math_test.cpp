/*
 * Checks the angle, rounding and stepping helpers of Mathf against small tables of inputs and
 * expected results.
 */
#include "platform/core/math.h"

#include <gtest/gtest.h>

TEST(Mathf, SignedAngleAndDeltaAngleDifferOnlyAtAHalfTurnWrittenNegative) {
  struct Case {
    float degrees, signedAngle, delta;
  };
  // Both functions wrap by whole turns: 190 - 360 = -170. They part only at negative half turns,
  // where -180 and -540 stay -180 as a signed angle but give 180 as a delta.
  const Case cases[] = {
      {0, 0, 0},         {350, -10, -10},    {-350, 10, 10},           {190, -170, -170},
      {-190, 170, 170},  {720 + 30, 30, 30}, {180, 180, 180},          {540, 180, 180},
      {-180, -180, 180}, {-540, -180, 180},  {179.5f, 179.5f, 179.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_FLOAT_EQ(Mathf::SignedAngle(c.degrees), c.signedAngle);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, c.degrees), c.delta);
  }
}

TEST(Mathf, RoundTakesHalvesToTheEvenNeighbour) {
  // Halves are exact in binary floats, so these are true ties: 12.5 gives 12, 13.5 gives 14 and
  // -3.5 gives -4.
  const std::pair<float, float> cases[] = {{12.5f, 12}, {13.5f, 14}, {0.5f, 0}, {1.5f, 2},
                                           {-2.5f, -2}, {-3.5f, -4}, {2.4f, 2}, {2.6f, 3},
                                           {-2.6f, -3}, {7, 7}};
  for (auto [v, rounded] : cases) {
    EXPECT_EQ(Mathf::Round(v), rounded) << v;
    EXPECT_EQ(Mathf::RoundToInt(v), static_cast<int>(rounded)) << v;
  }
}

TEST(Mathf, MoveTowardsStepsAtMostMaxDeltaAndLandsExactly) {
  struct Case {
    float current, target, maxDelta, result;
  };
  // From 9 towards 10 a step of 3 must stop at 10, not reach 12.
  const Case cases[] = {{0, 10, 3, 3}, {0, -10, 3, -3}, {9, 10, 3, 10}, {10, 10, 0, 10}};
  for (const Case& c : cases)
    EXPECT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.result) << c.current;
}
