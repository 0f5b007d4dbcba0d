#include "platform/render/software_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

namespace {

struct Px {
  int r, g, b, a;
};

Px At(const SoftwareCanvas& c, int x, int y) {
  std::vector<uint32_t> rgba;
  c.ReadRgba(&rgba);
  uint8_t b[4];
  std::memcpy(b, &rgba[static_cast<size_t>(y) * c.width() + x], 4);
  return {b[0], b[1], b[2], b[3]};
}

void ExpectPx(Px p, Px want) {
  EXPECT_NEAR(p.r, want.r, 1);
  EXPECT_NEAR(p.g, want.g, 1);
  EXPECT_NEAR(p.b, want.b, 1);
  EXPECT_NEAR(p.a, want.a, 1);
}

// A 4x2 texture: left half red, right half green, all opaque.
std::vector<uint32_t> RedGreen() {
  std::vector<uint32_t> px(8);
  for (int i = 0; i < 8; ++i) {
    uint8_t b[4] = {static_cast<uint8_t>(i % 4 < 2 ? 255 : 0),
                    static_cast<uint8_t>(i % 4 < 2 ? 0 : 255), 0, 255};
    std::memcpy(&px[i], b, 4);
  }
  return px;
}

}  // namespace

TEST(SoftwareCanvas, TrianglesSharingEdgesBlendEveryPixelExactlyOnce) {
  // A hexagon as a fan of six half-transparent triangles: a pixel drawn twice would come out
  // darker red, a gap would stay black.
  SoftwareCanvas c(64, 64);
  c.Clear(Color::black());
  std::vector<Vertex2D> v{{{32.3f, 31.7f}, Color(1, 0, 0, 0.5f), {}}};
  for (int k = 0; k < 6; ++k) {
    float a = k * PI / 3 + 0.1f;
    v.push_back({{32.3f + 25 * std::cos(a), 31.7f + 25 * std::sin(a)}, Color(1, 0, 0, 0.5f), {}});
  }
  std::vector<int> idx;
  for (int k = 0; k < 6; ++k) idx.insert(idx.end(), {0, 1 + k, 1 + (k + 1) % 6});
  c.DrawTriangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                  static_cast<int>(idx.size()), BlendMode::Alpha);
  std::map<int, int> reds;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ++reds[At(c, x, y).r];
  ASSERT_EQ(reds.size(), 2u);  // black outside, one shade of red inside
  EXPECT_NEAR(reds.rbegin()->first, 128, 1);
  // The hexagon's area is 3 sqrt(3) / 2 r^2, about 1624 pixels.
  EXPECT_NEAR(reds.rbegin()->second, 1624, 40);
}

TEST(SoftwareCanvas, RectanglesCopyTexelsFlipTintAndClip) {
  auto texels = RedGreen();
  SoftwareTexture tex(4, 2, texels.data());
  EXPECT_TRUE(tex.opaque());
  struct Case {
    const char* what;
    Rect uv;
    Color tint;
    BlendMode blend;
    Px left, right;  // pixels (1, 1) and (3, 1) of a 4x2 quad at the origin, over (0, 0, 200)
  } cases[] = {
      {"copy", {0, 0, 1, 1}, Color::white(), BlendMode::Alpha, {255, 0, 0, 255}, {0, 255, 0, 255}},
      {"flipX",
       {1, 0, -1, 1},
       Color::white(),
       BlendMode::Alpha,
       {0, 255, 0, 255},
       {255, 0, 0, 255}},
      {"half",
       {0, 0, 1, 1},
       Color(1, 1, 1, 0.5f),
       BlendMode::Alpha,
       {128, 0, 100, 255},
       {0, 128, 100, 255}},
      {"add",
       {0, 0, 1, 1},
       Color(1, 1, 1, 0.5f),
       BlendMode::Additive,
       {128, 0, 200, 255},
       {0, 128, 200, 255}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    SoftwareCanvas c(8, 4);
    c.Clear(Color::FromBytes(0, 0, 200));
    Vertex2D q[4] = {{{0, 0}, k.tint, {k.uv.x, k.uv.y}},
                     {{4, 0}, k.tint, {k.uv.x + k.uv.width, k.uv.y}},
                     {{4, 2}, k.tint, {k.uv.x + k.uv.width, k.uv.y + k.uv.height}},
                     {{0, 2}, k.tint, {k.uv.x, k.uv.y + k.uv.height}}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    c.DrawTriangles(&tex, q, 4, idx, 6, k.blend);
    ExpectPx(At(c, 1, 1), k.left);
    ExpectPx(At(c, 3, 1), k.right);
    ExpectPx(At(c, 5, 1), {0, 0, 200, 255});  // beside the quad
  }
  SoftwareCanvas c(8, 4);
  c.Clear(Color::black());
  Rect clip{2, 0, 2, 4};
  c.SetClip(&clip);
  Vertex2D q[4] = {{{0, 0}, Color::white(), {0, 0}},
                   {{8, 0}, Color::white(), {1, 0}},
                   {{8, 4}, Color::white(), {1, 1}},
                   {{0, 4}, Color::white(), {0, 1}}};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  c.DrawTriangles(nullptr, q, 4, idx, 6, BlendMode::Alpha);
  ExpectPx(At(c, 1, 1), {0, 0, 0, 255});
  ExpectPx(At(c, 2, 1), {255, 255, 255, 255});
  ExpectPx(At(c, 3, 3), {255, 255, 255, 255});
  ExpectPx(At(c, 4, 1), {0, 0, 0, 255});
}

namespace {

std::vector<uint32_t> RgbaTexels(const std::vector<Px>& px) {
  std::vector<uint32_t> out(px.size());
  for (size_t i = 0; i < px.size(); ++i) {
    uint8_t b[4] = {static_cast<uint8_t>(px[i].r), static_cast<uint8_t>(px[i].g),
                    static_cast<uint8_t>(px[i].b), static_cast<uint8_t>(px[i].a)};
    std::memcpy(&out[i], b, 4);
  }
  return out;
}

void DrawRect(SoftwareCanvas& c, const SoftwareTexture* tex, Rect r, Color tint,
              BlendMode blend = BlendMode::Alpha) {
  Vertex2D q[4] = {{{r.x, r.y}, tint, {0, 0}},
                   {{r.x + r.width, r.y}, tint, {1, 0}},
                   {{r.x + r.width, r.y + r.height}, tint, {1, 1}},
                   {{r.x, r.y + r.height}, tint, {0, 1}}};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  c.DrawTriangles(tex, q, 4, idx, 6, blend);
}

// Paints into both targets, the second banded; how many pixels come out different.
template <class Paint>
int BandedDiffers(SoftwareCanvas& atOnce, SoftwareCanvas& banded, Paint&& paint) {
  banded.SetBanded(true);
  paint(atOnce);
  paint(banded);
  banded.Finish();
  std::vector<uint32_t> a, b;
  atOnce.ReadRgba(&a);
  banded.ReadRgba(&b);
  if (a.size() != b.size()) return -1;
  int differ = 0;
  for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
  return differ;
}

// Straight colour of "texel tinted, then over (or plus) the background", worked out in floats.
Px Composite(Px texel, Color tint, Px bg, bool additive) {
  float a = texel.a / 255.0f * tint.a;
  float src[3] = {texel.r * tint.r, texel.g * tint.g, texel.b * tint.b};
  float dst[3] = {static_cast<float>(bg.r), static_cast<float>(bg.g), static_cast<float>(bg.b)};
  int out[3];
  for (int k = 0; k < 3; ++k) {
    float v = additive ? dst[k] + src[k] * a : src[k] * a + dst[k] * (1 - a);
    out[k] = static_cast<int>(std::lround(std::min(255.0f, v)));
  }
  return {out[0], out[1], out[2], 255};
}

}  // namespace

TEST(SoftwareCanvas, PicturesWithClearRowsSoftEdgesAndOpaqueMiddlesDrawEveryTexel) {
  // A 6x4 picture: a clear row, a row with soft ends around an opaque middle, a row of two
  // opaque runs with a gap, a row with no opaque texel. Drawn at one texel per pixel and
  // enlarged (whole and fractional factors), tinted, translucent and added, over a striped
  // background, every pixel must come out as its own texel composited on its own background.
  const Px o{0, 0, 0, 0};
  const std::vector<Px> texels = {o,
                                  o,
                                  o,
                                  o,
                                  o,
                                  o,
                                  {200, 0, 0, 100},
                                  {0, 250, 0, 255},
                                  {0, 0, 250, 255},
                                  {250, 250, 0, 255},
                                  {0, 200, 200, 255},
                                  {90, 90, 90, 60},
                                  {255, 255, 255, 255},
                                  {30, 60, 90, 255},
                                  o,
                                  o,
                                  {90, 60, 30, 255},
                                  {10, 200, 10, 255},
                                  {250, 0, 250, 128},
                                  o,
                                  {0, 0, 0, 200},
                                  o,
                                  {100, 100, 100, 30},
                                  o};
  auto rgba = RgbaTexels(texels);
  SoftwareTexture tex(6, 4, rgba.data());
  EXPECT_FALSE(tex.opaque());
  auto span = [&](int y) { return tex.rowSpan(y); };
  EXPECT_GE(span(0).first, span(0).last) << "an all-clear row has an empty span";
  EXPECT_EQ(span(1).first, 0);
  EXPECT_EQ(span(1).last, 6);
  EXPECT_EQ(span(1).opaqueBegin, 1);
  EXPECT_EQ(span(1).opaqueEnd, 5);
  EXPECT_EQ(span(2).opaqueEnd - span(2).opaqueBegin, 2) << "the longest opaque run";
  EXPECT_EQ(span(3).first, 0);
  EXPECT_EQ(span(3).last, 5);
  EXPECT_EQ(span(3).opaqueBegin, span(3).opaqueEnd);

  struct Case {
    const char* what;
    float scale;
    Color tint;
    BlendMode blend;
  } cases[] = {
      {"one to one", 1, Color::white(), BlendMode::Alpha},
      {"twice", 2, Color::white(), BlendMode::Alpha},
      {"enlarged 2.6x, tinted", 2.6f, Color(0.5f, 1, 0.25f, 1), BlendMode::Alpha},
      {"enlarged 3.4x, translucent", 3.4f, Color(1, 0.5f, 1, 0.5f), BlendMode::Alpha},
      {"added", 2, Color(1, 1, 1, 0.75f), BlendMode::Additive},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const int W = 40, H = 24;
    SoftwareCanvas c(W, H);
    c.Clear(Color::FromBytes(20, 40, 60));
    // Stripes of another colour, so a pixel blended onto the wrong place would show.
    for (int y = 0; y < H; y += 3)
      DrawRect(c, nullptr, {0, static_cast<float>(y), W, 1}, Color(0.8f, 0.2f, 0.4f, 1));
    const float x0 = 3, y0 = 2;
    DrawRect(c, &tex, {x0, y0, 6 * k.scale, 4 * k.scale}, k.tint, k.blend);
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        Px bg = y % 3 == 0 ? Px{204, 51, 102, 255} : Px{20, 40, 60, 255};
        float tu = (x + 0.5f - x0) / k.scale, tv = (y + 0.5f - y0) / k.scale;
        Px want = bg;
        if (tu >= 0 && tu < 6 && tv >= 0 && tv < 4) {
          Px t = texels[static_cast<size_t>(static_cast<int>(tv)) * 6 + static_cast<int>(tu)];
          want = Composite(t, k.tint, bg, k.blend == BlendMode::Additive);
        }
        Px got = At(c, x, y);
        ASSERT_NEAR(got.r, want.r, 2) << x << "," << y;
        ASSERT_NEAR(got.g, want.g, 2) << x << "," << y;
        ASSERT_NEAR(got.b, want.b, 2) << x << "," << y;
        ASSERT_EQ(got.a, 255);
      }
    }
  }
}

TEST(SoftwareCanvas, ClearShowsWhereverTheFirstDrawLeavesAPixelUncovered) {
  const Px red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  auto opaqueBlue = RgbaTexels(std::vector<Px>(16, blue));
  auto withHole = opaqueBlue;
  uint32_t clear = 0;
  withHole[5] = clear;  // texel (1, 1)
  SoftwareTexture solidTex(4, 4, opaqueBlue.data()), holeTex(4, 4, withHole.data());
  struct Case {
    const char* what;
    const SoftwareTexture* tex;
    Rect rect;
    Color tint;
    BlendMode blend;
    bool clipped;
    Px at11, at00;  // pixels (1, 1) and (0, 0) of the 4x4 canvas
  } cases[] = {
      {"opaque picture over all",
       &solidTex,
       {0, 0, 4, 4},
       Color::white(),
       BlendMode::Alpha,
       false,
       blue,
       blue},
      {"opaque colour over all",
       nullptr,
       {0, 0, 4, 4},
       Color(0, 0, 1, 1),
       BlendMode::Alpha,
       false,
       blue,
       blue},
      {"a hole in the picture",
       &holeTex,
       {0, 0, 4, 4},
       Color::white(),
       BlendMode::Alpha,
       false,
       red,
       blue},
      {"half transparent",
       &solidTex,
       {0, 0, 4, 4},
       Color(1, 1, 1, 0.5f),
       BlendMode::Alpha,
       false,
       {128, 0, 128, 255},
       {128, 0, 128, 255}},
      {"added",
       &solidTex,
       {0, 0, 4, 4},
       Color::white(),
       BlendMode::Additive,
       false,
       {255, 0, 255, 255},
       {255, 0, 255, 255}},
      {"not all of the target",
       &solidTex,
       {1, 1, 3, 3},
       Color::white(),
       BlendMode::Alpha,
       false,
       blue,
       red},
      {"clipped", &solidTex, {0, 0, 4, 4}, Color::white(), BlendMode::Alpha, true, blue, red},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    SoftwareCanvas c(4, 4);
    // Something left from the frame before, which a skipped clear must not let through.
    DrawRect(c, nullptr, {0, 0, 4, 4}, Color(0, 1, 0, 1));
    c.Clear(Color(1, 0, 0, 1));
    Rect clip{1, 1, 3, 3};
    c.SetClip(k.clipped ? &clip : nullptr);
    DrawRect(c, k.tex, k.rect, k.tint, k.blend);
    ExpectPx(At(c, 1, 1), k.at11);
    ExpectPx(At(c, 0, 0), k.at00);
  }
  // Nothing drawn after the clear: the clear colour all over.
  SoftwareCanvas c(4, 4);
  DrawRect(c, nullptr, {0, 0, 4, 4}, Color(0, 1, 0, 1));
  c.Clear(Color(1, 0, 0, 1));
  ExpectPx(At(c, 3, 3), red);
}

TEST(SoftwareCanvas, AFirstPictureWithSoftBordersOutsideTheViewStillHidesTheClear) {
  // A sky larger than the view with a soft (half transparent) border: where the border is
  // out of view the picture hides every pixel; once it shows, the clear colour is under it.
  std::vector<Px> sky(12 * 12, Px{0, 0, 255, 255});
  for (int i = 0; i < 12; ++i) {
    sky[static_cast<size_t>(i)] = sky[static_cast<size_t>(11 * 12 + i)] = {0, 0, 255, 128};
    sky[static_cast<size_t>(i * 12)] = sky[static_cast<size_t>(i * 12 + 11)] = {0, 0, 255, 128};
  }
  auto rgba = RgbaTexels(sky);
  SoftwareTexture tex(12, 12, rgba.data());
  for (float at : {-2.0f, 0.0f}) {
    SCOPED_TRACE(at);
    SoftwareCanvas c(8, 8);
    DrawRect(c, nullptr, {0, 0, 8, 8}, Color(0, 1, 0, 1));
    c.Clear(Color(1, 0, 0, 1));
    DrawRect(c, &tex, {at, at, 12, 12}, Color::white());
    Px corner = At(c, 0, 0), inside = At(c, 4, 4);
    ExpectPx(inside, {0, 0, 255, 255});
    if (at < 0)
      ExpectPx(corner, {0, 0, 255, 255});
    else
      ExpectPx(corner, {127, 0, 128, 255});  // half blue over the red clear
  }
}

TEST(SoftwareCanvas, BandedDrawingGivesTheSamePixelsAsDrawingAtOnce) {
  // Rectangles, turned and shaded triangles, clips that change between draws, additive light
  // and a clear that hides what came before it, on a target of several bands.
  std::vector<Px> checker;
  for (int i = 0; i < 64; ++i)
    checker.push_back((i + i / 8) % 2 ? Px{250, 200, 0, 255} : Px{0, 90, 250, 140});
  auto rgba = RgbaTexels(checker);
  SoftwareTexture tex(8, 8, rgba.data());
  auto paint = [&](SoftwareCanvas& c) {
    DrawRect(c, nullptr, {0, 0, 70, 230}, Color(0, 1, 0, 1));  // hidden by the clear below
    c.Clear(Color::FromBytes(30, 60, 90));
    DrawRect(c, &tex, {-10, -10, 90, 250}, Color(1, 1, 1, 0.8f));
    Rect clip{5, 40, 50, 120};
    c.SetClip(&clip);
    DrawRect(c, &tex, {3.3f, 20.7f, 61.2f, 150.1f}, Color(0.5f, 1, 0.7f, 1));
    c.SetClip(nullptr);
    std::vector<Vertex2D> fan{{{35, 120}, Color(1, 0, 0, 0.6f), {0.5f, 0.5f}}};
    for (int k = 0; k <= 12; ++k) {
      float a = k * PI / 6;
      fan.push_back({{35 + 30 * std::cos(a), 120 + 95 * std::sin(a)},
                     Color(0.2f, 0.4f, 1, 0.9f),
                     {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    std::vector<int> idx;
    for (int k = 0; k < 12; ++k) idx.insert(idx.end(), {0, 1 + k, 2 + k});
    c.DrawTriangles(&tex, fan.data(), static_cast<int>(fan.size()), idx.data(),
                    static_cast<int>(idx.size()), BlendMode::Alpha);
    // Thin strips all the way down: some straddle any band boundary.
    for (int y = 0; y < 230; y += 7)
      DrawRect(c, nullptr, {2, y + 0.5f, 60, 3}, Color(1, 1, 0, 0.5f));
    Rect low{0, 150, 70, 80};
    c.SetClip(&low);
    DrawRect(c, &tex, {10, 100, 40, 120}, Color(1, 1, 1, 0.5f), BlendMode::Additive);
  };
  SoftwareCanvas atOnce(70, 230), banded(70, 230);
  EXPECT_EQ(BandedDiffers(atOnce, banded, paint), 0);
  Px green = At(atOnce, 1, 1);
  EXPECT_NE(green.g, 255) << "the first draw is hidden by the clear";

  // The clip in force when drawing starts carries into every band; so does the last one.
  SoftwareCanvas c(8, 120);
  c.SetBanded(true);
  c.Clear(Color::black());
  Rect top{0, 0, 8, 10};
  c.SetClip(&top);
  DrawRect(c, nullptr, {0, 0, 8, 120}, Color::white());
  c.Finish();
  DrawRect(c, nullptr, {0, 0, 4, 120}, Color(1, 0, 0, 1));
  c.Finish();
  ExpectPx(At(c, 6, 5), {255, 255, 255, 255});
  ExpectPx(At(c, 2, 5), {255, 0, 0, 255});
  ExpectPx(At(c, 2, 100), {0, 0, 0, 255});
}

TEST(SoftwareCanvas, DrawsHiddenBehindLaterOpaqueOnesAreSkippedWithoutChangingAPixel) {
  // Layers as a battle has them: a scaled sky, hills with soft tops and opaque middles, flat
  // bands, a ground of copied columns with curved slivers, then things that must not count as
  // hiding: a mirrored copy, a tinted translucent rectangle, a shaded triangle, an opaque
  // rectangle clipped away from most of the view, additive light.
  const int W = 90, H = 260;
  std::vector<Px> hill;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      int top = 3 + (x * 7) % 5;
      int a = y < top ? 0 : (y == top ? 128 : 255);
      hill.push_back({40 + 10 * x, 120 + 8 * y, 60, a});
    }
  auto hillRgba = RgbaTexels(hill);
  SoftwareTexture hillTex(16, 12, hillRgba.data());
  std::vector<Px> earth;
  for (int i = 0; i < 64; ++i) earth.push_back({120 + i, 80 + (i * 5) % 60, 40, 255});
  auto earthRgba = RgbaTexels(earth);
  SoftwareTexture earthTex(8, 8, earthRgba.data());
  auto paint = [&](SoftwareCanvas& c) {
    c.Clear(Color::black());
    DrawRect(c, &earthTex, {-7.3f, -5.1f, W + 13.0f, H + 9.0f}, Color::white());  // the sky
    for (int k = 0; k < 3; ++k)
      DrawRect(c, &hillTex, {-4.0f - 9 * k, 30.0f + 45 * k, 110, 120}, Color::white());
    DrawRect(c, &hillTex, {10, 60, 50, 40}, Color(1, 0.5f, 0.5f, 1));  // opaque, tinted
    // A flat band of two triangles, no indices.
    std::vector<Vertex2D> band{{{0, 150}, Color(0.2f, 0.6f, 0.3f, 1), {0, 0}},
                               {{W, 140}, Color(0.2f, 0.6f, 0.3f, 1), {0, 0}},
                               {{W, 200}, Color(0.2f, 0.6f, 0.3f, 1), {0, 0}},
                               {{0, 150}, Color(0.2f, 0.6f, 0.3f, 1), {0, 0}},
                               {{W, 200}, Color(0.2f, 0.6f, 0.3f, 1), {0, 0}},
                               {{0, 210}, Color(0.2f, 0.6f, 0.3f, 1), {0, 0}}};
    c.DrawTriangles(nullptr, band.data(), 6, nullptr, 0, BlendMode::Alpha);
    // Copied one texel per pixel: one under the ground, one across its top.
    DrawRect(c, &earthTex, {20, 190, 8, 8}, Color::white());
    DrawRect(c, &earthTex, {50, 168, 8, 8}, Color::white());
    // The ground: columns 9 px wide copied one to one, a sliver of curve over each.
    std::vector<Vertex2D> cols, slivers;
    std::vector<int> idx;
    for (int x = 0; x < W; x += 9) {
      float top = 175 + 6 * std::sin(x * 0.2f), top2 = 175 + 6 * std::sin((x + 9) * 0.2f);
      float low = std::max(top, top2);
      int base = static_cast<int>(cols.size());
      float u0 = static_cast<float>(x % 8) / 8, u1 = u0 + 9.0f / 8;
      cols.push_back({{static_cast<float>(x), low}, Color::white(), {u0, 0}});
      cols.push_back({{x + 9.0f, low}, Color::white(), {u1, 0}});
      cols.push_back({{x + 9.0f, 250}, Color::white(), {u1, (250 - low) / 8}});
      cols.push_back({{static_cast<float>(x), 250}, Color::white(), {u0, (250 - low) / 8}});
      idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      slivers.push_back({{static_cast<float>(x), top}, Color::white(), {0.1f, 0.1f}});
      slivers.push_back({{x + 9.0f, top2}, Color::white(), {0.9f, 0.1f}});
      slivers.push_back({{x + 9.0f, low + 0.5f}, Color::white(), {0.9f, 0.9f}});
    }
    c.DrawTriangles(&earthTex, cols.data(), static_cast<int>(cols.size()), idx.data(),
                    static_cast<int>(idx.size()), BlendMode::Alpha);
    c.DrawTriangles(&earthTex, slivers.data(), static_cast<int>(slivers.size()), nullptr, 0,
                    BlendMode::Alpha);
    // Mirrored: the right edge shows the left of the picture.
    Vertex2D m[4] = {{{5, 100}, Color::white(), {1, 0}},
                     {{45, 100}, Color::white(), {0, 0}},
                     {{45, 130}, Color::white(), {0, 1}},
                     {{5, 130}, Color::white(), {1, 1}}};
    int q[6] = {0, 1, 2, 0, 2, 3};
    c.DrawTriangles(&hillTex, m, 4, q, 6, BlendMode::Alpha);
    DrawRect(c, &earthTex, {30, 20, 40, 200}, Color(1, 1, 1, 0.6f));
    std::vector<Vertex2D> shaded{{{0, 60}, Color(1, 0, 0, 1), {0, 0}},
                                 {{80, 90}, Color(0, 1, 0, 1), {0, 0}},
                                 {{20, 160}, Color(0, 0, 1, 1), {0, 0}}};
    c.DrawTriangles(nullptr, shaded.data(), 3, nullptr, 0, BlendMode::Alpha);
    Rect strip{60, 0, 8, H};
    c.SetClip(&strip);
    DrawRect(c, nullptr, {0, 0, W, H}, Color(0.9f, 0.9f, 0.1f, 1));
    c.SetClip(nullptr);
    DrawRect(c, &earthTex, {0, 90, W, 60}, Color(1, 1, 1, 1), BlendMode::Additive);
  };
  SoftwareCanvas atOnce(W, H), banded(W, H);
  EXPECT_EQ(BandedDiffers(atOnce, banded, paint), 0);
}

TEST(SoftwareCanvas, PairsOfTrianglesDrawnAsOneQuadMatchTheTrianglesDrawnApart) {
  // A strip along a slope (pieces joined as a terrain rim joins them) and turned pictures (as
  // particles send them), translucent so that a seam or a pixel blended twice shows.
  std::vector<Px> texels;
  for (int i = 0; i < 36; ++i)
    texels.push_back({40 * (i % 6), 30 * (i / 6), 200, 120 + 20 * (i % 4)});
  auto rgba = RgbaTexels(texels);
  SoftwareTexture tex(6, 6, rgba.data());
  std::vector<Vertex2D> v;
  std::vector<int> idx;
  const Color tint(0.9f, 0.8f, 1, 0.7f);
  for (int k = 0; k < 8; ++k) {
    float x0 = 4 + 9.5f * k, x1 = x0 + 9.5f;
    auto top = [](float x) { return 20 + 0.37f * x; };
    int base = static_cast<int>(v.size());
    v.push_back({{x0, top(x0)}, tint, {0.1f * k, 0}});
    v.push_back({{x0, top(x0) + 14}, tint, {0.1f * k, 1}});
    v.push_back({{x1, top(x1)}, tint, {0.1f * (k + 1), 0}});
    v.push_back({{x1, top(x1) + 14}, tint, {0.1f * (k + 1), 1}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
  }
  for (int k = 0; k < 3; ++k) {
    float cx = 20 + 25.0f * k, cy = 75, r = 9 + 3.0f * k, ang = 0.4f + 0.9f * k;
    Vector2 ax{std::cos(ang) * r, std::sin(ang) * r}, ay{-ax.y, ax.x};
    int base = static_cast<int>(v.size());
    v.push_back({Vector2{cx, cy} - ax - ay, tint, {0, 0}});
    v.push_back({Vector2{cx, cy} + ax - ay, tint, {1, 0}});
    v.push_back({Vector2{cx, cy} + ax + ay, tint, {1, 1}});
    v.push_back({Vector2{cx, cy} - ax + ay, tint, {0, 1}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  std::vector<Vertex2D> apart;
  for (int i : idx) apart.push_back(v[static_cast<size_t>(i)]);
  const SoftwareTexture* pictures[] = {nullptr, &tex};
  for (const SoftwareTexture* t : pictures) {
    SoftwareCanvas quads(90, 100), triangles(90, 100);
    quads.Clear(Color::FromBytes(10, 20, 30));
    triangles.Clear(Color::FromBytes(10, 20, 30));
    quads.DrawTriangles(t, v.data(), static_cast<int>(v.size()), idx.data(),
                        static_cast<int>(idx.size()), BlendMode::Alpha);
    triangles.DrawTriangles(t, apart.data(), static_cast<int>(apart.size()), nullptr, 0,
                            BlendMode::Alpha);
    std::vector<uint32_t> qa, tb;
    quads.ReadRgba(&qa);
    triangles.ReadRgba(&tb);
    auto px = [](uint32_t p, int k) { return static_cast<int>((p >> (8 * k)) & 255); };
    const uint32_t clear = qa[0];
    int touched = 0, off = 0;
    for (size_t i = 0; i < qa.size(); ++i) {
      touched += qa[i] != clear;
      bool same = true;
      for (int k = 0; k < 3; ++k)
        same = same && std::abs(px(qa[i], k) - px(tb[i], k)) <= (t ? 1 : 0);
      off += !same;
    }
    EXPECT_GT(touched, 1500);
    EXPECT_EQ(off, 0) << (t ? "textured" : "flat colour");
  }
}
