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
    float a = k * kPi / 3 + 0.1f;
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
