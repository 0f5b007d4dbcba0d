#include "services/dynamic_resolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/scene_manager.h"
#include "platform/device/display_settings.h"
#include "platform/device/screen.h"
#include "support/test_game.h"

namespace {

// Frames at a steady rate for a while.
struct Stretch {
  double fps;
  double seconds;
};

void Play(const std::vector<Stretch>& stretches) {
  for (const Stretch& s : stretches) {
    int frames = static_cast<int>(std::lround(s.fps * s.seconds));
    for (int i = 0; i < frames; ++i) Runtime::RunFrame(1.0 / s.fps);
  }
}

// The checks run headless for these tests only; the game's own headless runs never step.
class DynamicResolutionTest : public testing::Test {
 protected:
  DynamicResolutionTest() {
    DynamicResolution::runHeadless = true;
    Screen::ReportSize(1920, 1080, false);
  }
  ~DynamicResolutionTest() override { DynamicResolution::runHeadless = false; }

  DynamicResolution* Make(float scale = 1, float delay = 0) {
    auto* dr = GameObject::Create("Dynamic Resolution")->AddComponent<DynamicResolution>();
    dr->CurScale = scale;
    dr->Delay = delay;
    Runtime::RunFrame(1.0 / 60);  // Start
    return dr;
  }

  // A scene of nothing, to change scenes cheaply.
  static void LoadEmptyScene(TestGame& game, const std::string& name) {
    SceneManager::RegisterScene(name, [](const std::string&) {});
    game.Load(name);
  }

  TestGame game;
};

// Steps of 0.05 in single precision, as the scale takes them.
float Stepped(float from, int steps) {
  for (int i = 0; i < std::abs(steps); ++i) from += steps > 0 ? 0.05f : -0.05f;
  return from;
}

TEST_F(DynamicResolutionTest, FrameRatesStepTheScaleTable) {
  struct Case {
    const char* name;
    float start;
    std::vector<Stretch> frames;
    float expected;
  };
  // One check every half second: 30 frames a second is slow (below 40), 60 fast (above 55).
  const Case cases[] = {
      {"30 fps for 2 s: four steps down", 1, {{30, 2.0}}, 0.8f},
      {"30 fps for 5.3 s: down to the lowest level", 1, {{30, 5.3}}, 0.5f},
      {"30 fps for 9 s: stays at the lowest level", 1, {{30, 9}}, 0.5f},
      {"60 fps at 0.7 for 3.2 s: back to full size", 0.7f, {{60, 3.2}}, 1},
      {"60 fps at full size: unchanged", 1, {{60, 3}}, 1},
      {"45 fps, between the two rates: unchanged", 0.8f, {{45, 3}}, 0.8f},
      {"41 and 54 fps: unchanged", 0.8f, {{41, 1.5}, {54, 1.5}}, 0.8f},
      {"a slow second, then fast ones", 1, {{30, 1.0}, {60, 2.0}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DynamicResolution* dr = Make(c.start);
    Play(c.frames);
    EXPECT_NEAR(dr->CurScale, c.expected, 0.01f);
    EXPECT_NEAR(Screen::renderScale(), std::min(dr->CurScale, 1.0f), 1e-6f);
    DestroyImmediate(dr->gameObject());
  }
}

TEST_F(DynamicResolutionTest, SinglePrecisionStepsAndWholeSizes) {
  DynamicResolution* dr = Make();
  // Five checks at 30 frames a second: just under 0.75, and the whole parts of the sizes.
  Play({{30, 2.5}});
  ASSERT_EQ(dr->CurScale, Stepped(1, -5));
  EXPECT_LT(dr->CurScale, 0.75f);
  EXPECT_EQ(Screen::renderWidth(), 1439);
  EXPECT_EQ(Screen::renderHeight(), 809);
  // Ten steps end just under 0.5, which stops the descent; ten steps up land on 1 exactly.
  Play({{30, 4}});
  EXPECT_EQ(dr->CurScale, Stepped(1, -10));
  EXPECT_LT(dr->CurScale, 0.5f);
  Play({{60, 6}});
  EXPECT_EQ(dr->CurScale, 1.0f);
  EXPECT_EQ(Screen::renderWidth(), 1920);
  EXPECT_EQ(Screen::renderHeight(), 1080);
}

TEST_F(DynamicResolutionTest, NoTwoStepsCloserThanHalfASecond) {
  DynamicResolution* dr = Make();
  Play({{10, 0.1}});  // the first check steps at once
  float afterFirst = dr->CurScale;
  Play({{10, 0.4}});  // still inside the half second
  EXPECT_EQ(dr->CurScale, afterFirst);
  Play({{10, 0.2}});
  EXPECT_EQ(dr->CurScale, Stepped(1, -2));
}

TEST_F(DynamicResolutionTest, APlayersFrameCapBelowSixtyLowersBothRatesInProportion) {
  DisplayOptions capped = DisplaySettings::Current();
  capped.frameCap = 30;
  DisplaySettings::Set(capped);
  DynamicResolution* dr = Make(0.8f);
  Play({{30, 2}});  // what the cap asks for: 30 is above 55 x 30 / 60
  EXPECT_NEAR(dr->CurScale, 1.0f, 1e-5f);
  Play({{15, 2}});  // below 40 x 30 / 60
  EXPECT_LT(dr->CurScale, 1.0f);
}

TEST_F(DynamicResolutionTest, EachSceneWaitsItsOwnDelay) {
  DynamicResolution* dr = Make(1, 2);
  LoadEmptyScene(game, "Resolution Scene A");
  Play({{30, 1.8}});  // slow while the first scene starts: inside its delay
  EXPECT_EQ(dr->CurScale, 1.0f);
  Play({{60, 3}});
  // Game time is well past the first delay: the second scene's slow start still does not count.
  LoadEmptyScene(game, "Resolution Scene B");
  Play({{30, 1.8}});
  EXPECT_EQ(dr->CurScale, 1.0f);
  // Past its own delay one check comes, then the next half a second later.
  Play({{30, 0.5}});
  EXPECT_EQ(dr->CurScale, Stepped(1, -1));
}

TEST_F(DynamicResolutionTest, FullSizeIsTheWindowsNeverALoweredTarget) {
  DynamicResolution* dr = Make();
  Play({{30, 2.5}});  // five steps: the target is 1439 x 809
  ASSERT_EQ(Screen::renderWidth(), 1439);
  LoadEmptyScene(game, "Resolution Scene C");
  EXPECT_EQ(DynamicResolution::MainRes().width, 1920);
  EXPECT_EQ(DynamicResolution::MainRes().height, 1080);
  // A later scene's own instance takes the same full size; its first step is from 1920 x 1080.
  DestroyImmediate(dr->gameObject());
  DynamicResolution* next = Make();
  EXPECT_EQ(DynamicResolution::MainRes().width, 1920);
  EXPECT_EQ(Screen::width(), 1920);
  Play({{30, 0.1}});
  EXPECT_EQ(next->CurScale, Stepped(1, -1));
  EXPECT_EQ(Screen::renderWidth(), static_cast<int>(static_cast<double>(Stepped(1, -1)) * 1920));
  EXPECT_EQ(Screen::renderWidth(), 1823);
  // The player resizing the window gives a new full size.
  Screen::ReportSize(1280, 720, false);
  EXPECT_EQ(DynamicResolution::MainRes().width, 1280);
}

TEST_F(DynamicResolutionTest, HeadlessRunsNeverStep) {
  DynamicResolution::runHeadless = false;
  DynamicResolution* dr = Make();
  Play({{20, 3}});
  EXPECT_EQ(dr->CurScale, 1.0f);
  EXPECT_EQ(Screen::renderScale(), 1.0f);
}

TEST(DynamicResolutionLine, ReadsSizesScaleAndFrameTime) {
  EXPECT_EQ(DynamicResolution::DiagnosticLine(1, 1920, 1080, 0.02f),
            "X 1920 / Y 1080 / scale 1 / 0.02");
  EXPECT_EQ(DynamicResolution::DiagnosticLine(0.5f, 960, 540, 0.05f),
            "X 960 / Y 540 / scale 0.5 / 0.05");
}

}  // namespace
