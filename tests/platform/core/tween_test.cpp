/*
 * Checks easing curves at known points, then runs tweens through frames to see which clock they
 * follow and how they end.
 */
#include <gtest/gtest.h>

#include "platform/core/tween.h"
#include "support/test_game.h"

TEST(Tweens, EasingEndsAndKnownValues) {
  // The loop stops at OutBounce, so an easing placed after it in the enum would not be covered.
  for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0, 1e-5) << e;
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-5) << e;
  }
  EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
  // The mirror of InQuad: 1 - 0.5 * 0.5 = 0.75.
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_NEAR(EaseValue(Ease::OutSine, 0.5f), std::sqrt(0.5f), 1e-6);
  EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0);   // backs up first
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1);  // overshoots
}

TEST(Tweens, MoveCompletesOnGameTimeAndDiesWithTarget) {
  TestGame game;
  GameObject* go = GameObject::Create("coin");
  go->transform()->SetLocalPosition({0, 0, 0});
  int done = 0;
  Tween::Move(go, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  game.RunSeconds(0.5);
  // Half the time gives half the way; at 60 frames a second one frame moves it about 0.17, so 0.2
  // allows a frame of slip.
  EXPECT_NEAR(go->transform()->position().x, 5, 0.2);
  Time::timeScale = 0;
  game.RunSeconds(1);
  EXPECT_NEAR(go->transform()->position().x, 5, 0.2);
  Time::timeScale = 1;
  game.RunSeconds(0.6);
  EXPECT_FLOAT_EQ(go->transform()->position().x, 10);
  EXPECT_EQ(done, 1);

  // Real-time tweens run on while paused; a tween dies silently with its target.
  Time::timeScale = 0;
  Tween::Scale(go, {2, 2, 2}, 0.2f).SetIgnoreTimeScale();
  game.RunSeconds(0.3);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2);
  Time::timeScale = 1;
  Tween::MoveLocal(go, {0, 5, 0}, 1.0f).OnComplete([&] { ++done; });
  DestroyImmediate(go);
  game.RunSeconds(1.2);
  // The 1.2 s exceed the tween's length, yet its callback did not run.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}
