#include "platform/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/scrollbar.h"
#include "ui_fixture.h"

namespace {

// A 400 x 100 window at canvas (100, 100) over a 3200 wide strip whose left edge starts at the
// window's left edge: 2800 units of travel.
class ScrollRectTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Image* area = ImageBox(root(), 100, 100, 400, 100);
    scroll = area->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    RectTransform* c = Box(area->transform(), 0, 0, 3200, 100, "Content");
    scroll->content = c;
    scroll->onBeginDrag.AddListener([this](const PointerEventData&) { ++begins; });
    scroll->onEndDrag.AddListener([this](const PointerEventData&) { ++ends; });
    Time::unscaledDeltaTime = 1.0f / 60.0f;
  }
  void TearDown() override {
    Time::unscaledDeltaTime = 0;
    UiFixture::TearDown();
  }
  RectTransform* content() const { return scroll->content.get(); }
  // One frame of a drag: the pointer moves, then the scroll area's late update.
  void DragFrames(float fromX, float stepX, int frames) {
    Pointer(PointerEvent::Type::Down, fromX, 150);
    float x = fromX;
    for (int i = 0; i < frames; ++i) {
      x += stepX;
      Pointer(PointerEvent::Type::Move, x, 150);
      scroll->LateUpdate();
    }
    Pointer(PointerEvent::Type::Up, x, 150);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scroll->LateUpdate();
  }

  ScrollRect* scroll = nullptr;
  int begins = 0, ends = 0;
};

TEST_F(ScrollRectTest, NormalisedPositionMapsTheTravel) {
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(content()->anchoredPosition.x, -1400, 1e-2f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-5f);
  scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_NEAR(content()->anchoredPosition.x, -2800, 1e-2f);
  content()->anchoredPosition.x = -700;
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-5f);

  // A scrollbar follows the content and moves it.
  RectTransform* barRt = Box(root(), 100, 50, 400, 20, "Bar");
  auto* bar = barRt->gameObject()->AddComponent<Scrollbar>();
  RectTransform* handle = CreateUIObject("Handle", barRt);
  bar->handleRect = handle;
  scroll->horizontalScrollbar = bar;
  scroll->LateUpdate();
  EXPECT_NEAR(bar->value(), 0.25f, 1e-5f);
  EXPECT_NEAR(bar->size, 400.0f / 3200.0f, 1e-5f);
  EXPECT_NEAR(handle->anchorMin.x, 0.25f * (1 - 0.125f), 1e-5f);
  bar->SetValue(0.75f);
  EXPECT_NEAR(content()->anchoredPosition.x, -2100, 1e-2f);
  // Pressing the bar's middle centres the 50 wide handle there: (200 - 25) / 350 = 0.5.
  bar->gameObject()->AddComponent<Image>();
  Tap(300, 60);
  EXPECT_NEAR(bar->value(), 0.5f, 1e-5f);
  EXPECT_NEAR(content()->anchoredPosition.x, -1400, 1e-2f);
}

TEST_F(ScrollRectTest, DragMovesTheContentAndTheGlideDecays) {
  int clicks = 0;
  // A card inside the content: a drag that starts on it is a drag, not a click.
  Image* card = ImageBox(content(), 150, 0, 200, 100);
  card->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

  scroll->SetHorizontalNormalizedPosition(0.25f);  // -700
  DragFrames(400, -20, 10);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(scroll->dragging());
  // The drag begins where the first move crossed the threshold: 9 of the 10 steps move it.
  EXPECT_NEAR(content()->anchoredPosition.x, -700 - 180, 1e-2f);
  // 20 units a frame at 60 frames a second is 1200 a second; the estimate eases toward it.
  float v0 = scroll->velocity.x;
  EXPECT_LT(v0, -800);
  EXPECT_GT(v0, -1200);

  float x0 = content()->anchoredPosition.x;
  Frames(60);
  // One second of gliding keeps decelerationRate of the speed.
  EXPECT_NEAR(scroll->velocity.x / v0, 0.135f, 2e-3f);
  EXPECT_LT(content()->anchoredPosition.x, x0 - 300);
  Frames(600);
  EXPECT_EQ(scroll->velocity.x, 0);
}

TEST_F(ScrollRectTest, EdgesSpringBackOrHold) {
  // Pulling right past the left edge moves less than the pointer and springs back.
  DragFrames(200, 20, 10);
  float pulled = content()->anchoredPosition.x;
  EXPECT_GT(pulled, 0);
  EXPECT_LT(pulled, 190);
  Frames(120);
  EXPECT_NEAR(content()->anchoredPosition.x, 0, 0.01f);

  scroll->movementType = ScrollRect::MovementType::Clamped;
  DragFrames(200, 20, 10);
  EXPECT_NEAR(content()->anchoredPosition.x, 0, 1e-3f);
  scroll->SetHorizontalNormalizedPosition(1);
  DragFrames(400, -30, 10);
  Frames(120);
  EXPECT_NEAR(content()->anchoredPosition.x, -2800, 1e-2f);
  EXPECT_EQ(scroll->velocity.x, 0);
}

}  // namespace
