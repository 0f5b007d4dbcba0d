/*
 * Draws one fixed scene at several render scales and checks the pixels read back. Each call to
 * Frame builds its own renderer, so frames share no state, and hands back the pixels with their
 * size. The tests then compare single colours through At, or whole frames at once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/render/sdl_renderer.h"

namespace {

struct Pixel {
  uint8_t r, g, b;
  bool operator==(const Pixel&) const = default;
};

// The bytes are taken in memory order as red, green, blue; alpha is dropped, so comparisons ignore
// it.
Pixel At(const std::vector<uint32_t>& px, int w, int x, int y) {
  uint8_t c[4];
  std::memcpy(c, &px[static_cast<size_t>(y) * w + x], 4);
  return {c[0], c[1], c[2]};
}

constexpr Pixel RED{255, 0, 0}, BLUE{0, 0, 255}, GREEN{0, 255, 0};

// A blue frame with a red left half and a green square clipped to the right quarter, drawn in
// output pixels of a 200 x 100 target.
std::vector<uint32_t> Frame(float scale, int* w, int* h) {
  SdlRendererDef def;
  def.width = 200;
  def.height = 100;
  auto r = SdlRenderer::Create(def);
  r->SetRenderScale(scale);
  r->Clear(Color::FromBytes(0, 0, 255));
  r->FillRect({0, 0, 100, 100}, Color::FromBytes(255, 0, 0));
  Rect clip{150, 0, 50, 100};
  r->SetClip(&clip);
  // This spans x 120 to 200, but the clip starts at 150, so x 120 to 149 must stay blue.
  r->FillRect({120, 20, 80, 60}, Color::FromBytes(0, 255, 0));
  r->SetClip(nullptr);
  r->Finish();
  EXPECT_EQ(r->outputWidth(), 200);
  bool scaled = scale > 0 && scale < 1;
  // The double matters: 0.95f lies slightly below 0.95, so the product truncates to 189, where a
  // float product would round up to 190.
  EXPECT_EQ(r->renderWidth(), scaled ? static_cast<int>(200 * static_cast<double>(scale)) : 200);
  std::vector<uint32_t> px;
  EXPECT_TRUE(r->ReadPixels(&px, w, h));
  return px;
}

TEST(RenderScale, HeadlessFramesKeepTheirSizeAndLayoutAtEveryScale) {
  int w1 = 0, h1 = 0;
  std::vector<uint32_t> full = Frame(1, &w1, &h1);
  for (float scale : {0.95f, 0.75f, 0.5f}) {
    SCOPED_TRACE(scale);
    int w = 0, h = 0;
    std::vector<uint32_t> px = Frame(scale, &w, &h);
    ASSERT_EQ(w, 200);
    ASSERT_EQ(h, 100);
    // Away from the edges (which a stretched frame softens) every region is where it was.
    struct Probe {
      int x, y;
      Pixel expected;
    };
    for (Probe p :
         {Probe{20, 50, RED}, Probe{90, 10, RED}, Probe{125, 50, BLUE}, Probe{140, 50, BLUE},
          Probe{170, 50, GREEN}, Probe{190, 30, GREEN}, Probe{170, 90, BLUE}}) {
      EXPECT_EQ(At(px, w, p.x, p.y), p.expected) << p.x << "," << p.y;
      EXPECT_EQ(At(full, w1, p.x, p.y), p.expected) << p.x << "," << p.y;
    }
  }
}

TEST(RenderScale, ScaleOneAndOutOfRangeScalesDrawStraightIntoTheOutput) {
  int w = 0, h = 0;
  std::vector<uint32_t> one = Frame(1, &w, &h);
  for (float scale : {1.5f, 0.0f, -1.0f}) {
    int w2 = 0, h2 = 0;
    // Whole frames are compared exactly, so even a slight softening from a stretch would fail.
    EXPECT_EQ(Frame(scale, &w2, &h2), one) << scale;
  }
}

}  // namespace
