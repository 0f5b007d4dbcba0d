/*
 * Checks how a UI label measures, rasterises and places its text. Labels are built on the
 * fixture's canvas, measured directly through the preferred sizes, or drawn with DrawOverlay into
 * a recording renderer whose draws and textures are then inspected. The canvas has scale 1 at
 * 1920x1080, so canvas units and output pixels can be compared directly there. The rasterisation
 * counter is static, so it is compared with a value taken at the start of the test.
 */
#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include "recording_renderer.h"
#include "ui_fixture.h"

namespace {

class TextTest : public UiFixture {
 protected:
  // The box is anchored at (100, 100) from the canvas's lower left corner; the alignment test's
  // expected edges rest on that.
  Text* Label(const char* s, float w = 400, float h = 60) {
    RectTransform* rt = Box(root(), 100, 100, w, h, "Label");
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->text = s;
    t->fontSize = 32;
    return t;
  }
  // Counts the pixels with any alpha at all. A texture that is not a RecordingTexture gives 0,
  // which fails the caller's minimum instead of crashing.
  static int CoveredPixels(const TexturePtr& tex) {
    auto* rt = dynamic_cast<RecordingTexture*>(tex.get());
    int n = 0;
    if (rt)
      for (uint32_t p : rt->pixels) n += (p >> 24) > 0 ? 1 : 0;  // alpha is the fourth byte
    return n;
  }
};

TEST_F(TextTest, WidthGrowsWithTheTextAndCyrillicHasWidth) {
  Text* t = Label("12");
  float two = t->preferredWidth();
  t->text = "1234";
  float four = t->preferredWidth();
  EXPECT_GT(two, 10);
  // Digits share one advance, so twice the digits is about twice the width.
  EXPECT_NEAR(four, 2 * two, 2);
  t->text = "";
  EXPECT_EQ(t->preferredWidth(), 0);

  t->text = "Привет, танк";
  float ru = t->preferredWidth();
  EXPECT_GT(ru, 100);
  t->fontStyle = Text::FontStyle::Bold;
  EXPECT_GT(t->preferredWidth(), ru);
  t->fontSize = 64;
  // The size went from 32 to 64, so about twice the width is due; 1.8 leaves room for rounding.
  EXPECT_GT(t->preferredWidth(), 1.8f * ru);

  RecordingRenderer r(1920, 1080);
  canvas->DrawOverlay(r);
  // One draw only, since neither outline nor shadow is switched on.
  ASSERT_EQ(r.draws.size(), 1u);
  EXPECT_GT(CoveredPixels(r.draws[0].texture), 200);
}

TEST_F(TextTest, UnchangedLabelIsNotRasterisedAgain) {
  Text* t = Label("1500");
  RecordingRenderer r(1920, 1080);
  long before = Text::rasterizationCount();
  canvas->DrawOverlay(r);
  EXPECT_EQ(Text::rasterizationCount(), before + 1);
  // Colour, alpha and position changes only re-tint and move the same texture.
  t->color = Color(1, 0.8f, 0, 0.5f);
  t->rectTransform()->anchoredPosition = {300, 300};
  canvas->DrawOverlay(r);
  canvas->DrawOverlay(r);
  EXPECT_EQ(Text::rasterizationCount(), before + 1);
  EXPECT_EQ(r.texturesCreated, 1);
  EXPECT_EQ(r.draws.back().vertices[0].color, Color(1, 0.8f, 0, 0.5f));
  // New text, size or style does.
  t->text = "1501";
  // Text and style are each followed by their own draw, so each costs one rasterisation: 1 + 2 = 3
  // since the start.
  canvas->DrawOverlay(r);
  t->fontStyle = Text::FontStyle::Bold;
  canvas->DrawOverlay(r);
  EXPECT_EQ(Text::rasterizationCount(), before + 3);
  // A new output scale rasterises at the new pixel size.
  RecordingRenderer small(1280, 720);
  canvas->DrawOverlay(small);
  EXPECT_EQ(Text::rasterizationCount(), before + 4);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRectangle) {
  Text* t = Label("Play", 400, 100);
  RecordingRenderer r(1920, 1080);
  float w = 0;
  for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
    t->alignment = a;
    // Without this the draws of the earlier anchors would still be counted.
    r.draws.clear();
    canvas->DrawOverlay(r);
    ASSERT_EQ(r.draws.size(), 1u);
    Rect b = r.draws[0].Bounds();
    w = b.width;
    SCOPED_TRACE(static_cast<int>(a));
    // The rectangle spans x 100..500 and pixel y 880..980 (canvas y 100..200).
    if (a == TextAnchor::UpperLeft) {
      EXPECT_NEAR(b.x, 100, 1e-3f);
      EXPECT_NEAR(b.y, 880, 1e-3f);
    } else if (a == TextAnchor::MiddleCenter) {
      // The centre is 100 + 400 / 2 = 300 across and 880 + 100 / 2 = 930 down. Half a pixel of
      // slack allows for a block snapped to whole pixels.
      EXPECT_NEAR(b.x + b.width / 2, 300, 0.51f);
      EXPECT_NEAR(b.y + b.height / 2, 930, 0.51f);
    } else {
      EXPECT_NEAR(b.x + b.width, 500, 1e-3f);
      EXPECT_NEAR(b.y + b.height, 980, 1e-3f);
    }
  }
  // w still holds the drawn width from the last anchor.
  EXPECT_NEAR(w, t->preferredWidth(), 1);
}

TEST_F(TextTest, WrappingBestFitOutlineAndShadow) {
  Text* t = Label("Upgrade the engine to climb steeper hills", 200, 400);
  // The one-line height is measured first, with wrapping off, as the yardstick for the wrapped
  // text in the same 200 wide box.
  float oneLine = [&] {
    t->wrapping = false;
    return t->preferredHeight();
  }();
  t->wrapping = true;
  EXPECT_GT(t->preferredHeight(), 2.5f * oneLine);
  EXPECT_GT(t->preferredWidth(), 200);  // the unwrapped width

  t->text = "Victory";
  t->rectTransform()->sizeDelta = {150, 60};
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 8;
  t->resizeTextMaxSize = 80;
  int used = t->fontSizeUsed();
  EXPECT_LT(used, 80);
  EXPECT_GE(used, 8);
  // Best fit is turned off and its result set as the plain size, so the preferred sizes are
  // measured at exactly that size.
  t->fontSize = used;
  t->resizeTextForBestFit = false;
  EXPECT_LE(t->preferredWidth(), 150);
  // One size up no longer fits.
  t->fontSize = used + 1;
  // Width or height may be the limit, so overflow in either is enough. This needs used to be below
  // 80: at the maximum, a larger size might still fit.
  EXPECT_TRUE(t->preferredWidth() > 150 || t->preferredHeight() > 60);

  t->outline = true;
  t->shadow = true;
  RecordingRenderer r(1920, 1080);
  canvas->DrawOverlay(r);
  ASSERT_EQ(r.draws.size(), 3u);  // shadow, outline, glyphs
  // The shadow is tinted at half alpha, while the outline is opaque black.
  EXPECT_EQ(r.draws[0].vertices[0].color.a, 0.5f);
  EXPECT_EQ(r.draws[1].vertices[0].color, Color::black());
  EXPECT_GT(r.draws[1].Bounds().width, r.draws[2].Bounds().width);
}

}  // namespace
