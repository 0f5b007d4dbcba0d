#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

class RectTransformTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas->Refresh({1920, 1080});
  }
  static void ExpectCorners(const RectTransform* rt, Vector2 lowerLeft, Vector2 upperRight) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, lowerLeft.x, 1e-3f);
    EXPECT_NEAR(c[0].y, lowerLeft.y, 1e-3f);
    EXPECT_NEAR(c[2].x, upperRight.x, 1e-3f);
    EXPECT_NEAR(c[2].y, upperRight.y, 1e-3f);
    // Upper left and lower right follow from the other two for an unrotated box.
    EXPECT_NEAR(c[1].x, lowerLeft.x, 1e-3f);
    EXPECT_NEAR(c[1].y, upperRight.y, 1e-3f);
    EXPECT_NEAR(c[3].x, upperRight.x, 1e-3f);
    EXPECT_NEAR(c[3].y, lowerLeft.y, 1e-3f);
  }
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceNestedRects) {
  // Stretched over the canvas, 100 narrower and 50 lower, nudged by (10, 20):
  // 1820 x 1030 centred at (970, 560).
  RectTransform* a = CreateUIObject("A", root());
  a->anchorMin = {0, 0};
  a->anchorMax = {1, 1};
  a->sizeDelta = {-100, -50};
  a->anchoredPosition = {10, 20};
  EXPECT_FLOAT_EQ(a->rect().width, 1820);
  EXPECT_FLOAT_EQ(a->rect().height, 1030);
  ExpectCorners(a, {60, 45}, {1880, 1075});

  // Pinned to A's upper right corner by its own upper right corner, 10 in from both edges.
  RectTransform* b = CreateUIObject("B", a);
  b->anchorMin = b->anchorMax = {1, 1};
  b->pivot = {1, 1};
  b->sizeDelta = {200, 100};
  b->anchoredPosition = {-10, -10};
  ExpectCorners(b, {1670, 965}, {1870, 1065});

  // Left half of A's middle line, 40 high, pivot at the lower left.
  RectTransform* c = CreateUIObject("C", a);
  c->anchorMin = {0, 0.5f};
  c->anchorMax = {0.5f, 0.5f};
  c->pivot = {0, 0};
  c->sizeDelta = {0, 40};
  ExpectCorners(c, {60, 560}, {970, 600});

  // Changing the parent moves the children with it.
  a->sizeDelta = {0, 0};
  a->anchoredPosition = {0, 0};
  ExpectCorners(b, {1710, 970}, {1910, 1070});
}

TEST_F(RectTransformTest, RotationAndScaleTurnAboutThePivot) {
  RectTransform* d = CreateUIObject("D", root());
  d->sizeDelta = {100, 50};
  d->SetLocalRotationZ(90);
  Vector3 c[4];
  d->GetWorldCorners(c);
  // Lower left (-50, -25) turned a quarter counter-clockwise is (25, -50) from the centre.
  EXPECT_NEAR(c[0].x, 985, 1e-3f);
  EXPECT_NEAR(c[0].y, 490, 1e-3f);

  d->SetLocalRotationZ(0);
  d->SetLocalScale({2, 2, 1});
  d->pivot = {0, 0};
  d->GetWorldCorners(c);
  EXPECT_NEAR(c[2].x, 960 + 200, 1e-3f);
  EXPECT_NEAR(c[2].y, 540 + 100, 1e-3f);
}

TEST_F(RectTransformTest, SizeAndOffsetHelpersKeepTheOtherEdges) {
  RectTransform* r = CreateUIObject("R", root());
  r->anchorMin = {0, 0};
  r->anchorMax = {0.5f, 1};
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  EXPECT_FLOAT_EQ(r->rect().width, 300);
  EXPECT_FLOAT_EQ(r->sizeDelta.x, 300 - 960);

  RectTransform* s = CreateUIObject("S", root());
  s->StretchToParent();
  s->SetOffsetMin({20, 30});
  s->SetOffsetMax({-40, -50});
  ExpectCorners(s, {20, 30}, {1880, 1030});
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  // Tweens move localPosition; the anchored position follows instead of snapping back.
  // Local positions are measured from the parent's pivot (the canvas centre); the anchors sit at
  // the lower left corner, (-960, -540) from it.
  RectTransform* r = CreateUIObject("R", root());
  r->anchorMin = r->anchorMax = {0, 0};
  r->anchoredPosition = {5, 5};
  r->SyncChain();
  EXPECT_FLOAT_EQ(r->localPosition().x, -955);
  r->SetLocalPosition({100, 200, 0});
  r->SyncPosition();
  EXPECT_FLOAT_EQ(r->anchoredPosition.x, 1060);
  EXPECT_FLOAT_EQ(r->anchoredPosition.y, 740);
  // And the anchored position still wins when it is the one that changed.
  r->anchoredPosition = {0, 0};
  r->SyncPosition();
  EXPECT_FLOAT_EQ(r->localPosition().x, -960);
}

TEST_F(RectTransformTest, ScreenPointsMapIntoLocalSpace) {
  RectTransform* r = Box(root(), 100, 100, 200, 100);
  Vector2 local;
  // Canvas (150, 120) is pixel (150, 960) on a 1080 high output.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {150, 960}, &local));
  EXPECT_NEAR(local.x, 50, 1e-3f);
  EXPECT_NEAR(local.y, 20, 1e-3f);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(r, {150, 960}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(r, {350, 960}));
}

struct ScaleCase {
  Vector2 screen;
  float match;
  float expected;
};

TEST(CanvasScaler, ScaleFactorBlendsWidthAndHeightInLogSpace) {
  CanvasScaler s;
  const ScaleCase cases[] = {
      {{1920, 1080}, 0.5f, 1.0f},        {{1280, 720}, 0.5f, 2.0f / 3.0f},
      {{2560, 1440}, 0.5f, 4.0f / 3.0f}, {{2560, 1080}, 0.0f, 4.0f / 3.0f},  // width only
      {{2560, 1080}, 1.0f, 1.0f},                                            // height only
      {{2560, 1080}, 0.5f, 1.1547005f},                                      // sqrt(4/3)
  };
  for (const auto& c : cases) {
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.expected, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }

  // A floor on the canvas size: the scale shrinks until the canvas holds it on both axes.
  s.matchWidthOrHeight = 1;
  s.minimumSize = {1500, 1000};
  const ScaleCase floored[] = {
      {{1920, 1080}, 1, 1.0f},           // 16:9: the height rules
      {{3840, 1080}, 1, 1.0f},           // 32:9: the height rules
      {{1024, 768}, 1, 1024.0f / 1500},  // 4:3: the width floor
      {{540, 900}, 1, 540.0f / 1500},    // portrait: the width floor
      {{3840, 1080}, 0, 1.08f},          // width-matched 32:9: the height floor
  };
  for (const auto& c : floored) {
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.expected, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " floored";
  }
  s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  s.scaleFactor = 2;
  EXPECT_FLOAT_EQ(s.ComputeScaleFactor({1280, 720}), 2);
}

TEST_F(RectTransformTest, CanvasSizeFollowsTheOutputOverTheScale) {
  canvas->Refresh({1280, 720});
  EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(canvas->size().x, 1920, 1e-2f);
  EXPECT_NEAR(canvas->size().y, 1080, 1e-2f);
  canvas->Refresh({2560, 1440});
  EXPECT_NEAR(canvas->scaleFactor(), 4.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(canvas->size().x, 1920, 1e-2f);
  // A stretched child follows the canvas size.
  RectTransform* full = CreateUIObject("Full", root());
  full->StretchToParent();
  canvas->Refresh({2560, 1080});
  EXPECT_NEAR(full->rect().width, 2560 / 1.1547005f, 0.05f);
  EXPECT_NEAR(full->rect().height, 1080 / 1.1547005f, 0.05f);
}

}  // namespace
