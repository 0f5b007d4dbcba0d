/*
 * Checks the static screen state with and without a handler that can refuse a new size. Each test
 * starts from Reset, which gives 1280 by 720, and resets again afterwards.
 */
#include "platform/device/screen.h"

#include <gtest/gtest.h>

namespace {

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Reset(); }
  void TearDown() override {
    // The listener writes to a vector local to the test body, already destroyed here, so it comes
    // off before Reset.
    Screen::OnResolutionChanged.Remove(this);
    Screen::Reset();
  }
};

TEST_F(ScreenFixture, WithoutAHandlerTheSizeIsTakenAndAnnouncedOnChange) {
  std::vector<std::pair<int, int>> seen;
  Screen::OnResolutionChanged.Add(this, [&](int w, int h) { seen.emplace_back(w, h); });
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_TRUE(Screen::SetResolution(1439, 809, true));
  EXPECT_TRUE(Screen::SetResolution(1439, 809, true));  // same size: no second event
  EXPECT_TRUE(Screen::SetResolution(0, -5, false));     // clamped to one pixel
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1439, 809}, {1, 1}}));
  EXPECT_FALSE(Screen::fullScreen());
  EXPECT_EQ(Screen::currentResolution().width, 1);  // no display reported: the window's size
}

TEST_F(ScreenFixture, TheHandlerDecidesAndTheDisplayIsReportedApart) {
  std::vector<std::tuple<int, int, bool>> asked;
  bool accept = false;
  Screen::SetResolutionHandler([&](int w, int h, bool f) {
    asked.emplace_back(w, h, f);
    return accept;
  });
  EXPECT_FALSE(Screen::SetResolution(960, 540, true));
  // A refused request leaves the old size in place.
  EXPECT_EQ(Screen::width(), 1280);
  accept = true;
  EXPECT_TRUE(Screen::SetResolution(960, 540, true));
  EXPECT_EQ(Screen::width(), 960);
  EXPECT_TRUE(Screen::fullScreen());
  // The handler was asked both times, the refused request included.
  EXPECT_EQ(asked.size(), 2u);
  Screen::ReportDisplay({1920, 1080, 60});
  EXPECT_EQ(Screen::currentResolution().width, 1920);
  EXPECT_EQ(Screen::currentResolution().refreshRate, 60);
  // Reporting a 1920 pixel display must not resize the window, which keeps its 960.
  EXPECT_EQ(Screen::width(), 960);
}

}  // namespace
