/*
 * Checks the geometry an Image produces, first as the raw mesh from BuildMesh in local space, then
 * as pixels recorded from a whole canvas drawing. Most mesh tests use the same 200 x 100 image,
 * whose full area of 20000 is the base for the expected shares. Area alone would miss a fill
 * growing from the wrong side, so the fill test compares bounds as well.
 */
#include "platform/ui/image.h"

#include <gtest/gtest.h>

#include "recording_renderer.h"
#include "ui_fixture.h"

namespace {

class ImageTest : public UiFixture {
 protected:
  // A 200 x 100 image centred on the canvas (local rect -100..100 x -50..50).
  Image* Centred() {
    RectTransform* rt = CreateUIObject("Image", root());
    rt->sizeDelta = {200, 100};
    return rt->gameObject()->AddComponent<Image>();
  }
  // Adds up the triangles three indices at a time, from half the absolute cross product of two
  // edges. Winding therefore does not matter, but overlapping triangles count twice and show up as
  // too much area. An empty index list gives 0.
  static float Area(const std::vector<Vertex2D>& vs, const std::vector<int>& is) {
    float a = 0;
    for (size_t i = 0; i + 2 < is.size(); i += 3) {
      Vector2 p = vs[is[i]].position, q = vs[is[i + 1]].position, r = vs[is[i + 2]].position;
      a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
  }
};

// The origin is a plain int because its meaning depends on the method: an edge for the linear
// fills, a starting side for the radial one.
struct FillCase {
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float areaFraction;
  Rect bounds;  // local space
};

TEST_F(ImageTest, FillAmountsCoverTheExpectedShare) {
  Image* img = Centred();
  img->type = Image::Type::Filled;
  using M = Image::FillMethod;
  // The radial sweep is stretched with the rect: an eighth ends at the corner, not at 45 degrees.
  // Its triangle is 100 * 50 / 2 = 2500, an eighth of 20000.
  const FillCase cases[] = {
      {M::Horizontal, Image::Left, true, 0.5f, 0.5f, {-100, -50, 100, 100}},
      {M::Horizontal, Image::Right, true, 0.25f, 0.25f, {50, -50, 50, 100}},
      {M::Vertical, Image::Bottom, true, 0.5f, 0.5f, {-100, -50, 200, 50}},
      {M::Vertical, Image::Top, true, 0.25f, 0.25f, {-100, 25, 200, 25}},
      // From the bottom, clockwise: a quarter is the lower left quadrant.
      {M::Radial360, Image::Origin360Bottom, true, 0.25f, 0.25f, {-100, -50, 100, 50}},
      // An eighth: the triangle centre, bottom middle, lower left corner.
      {M::Radial360, Image::Origin360Bottom, true, 0.125f, 0.125f, {-100, -50, 100, 50}},
      // From the top, clockwise: half is the right half.
      {M::Radial360, Image::Origin360Top, true, 0.5f, 0.5f, {0, -50, 100, 100}},
      // Counter-clockwise from the right: a quarter is the upper right quadrant.
      {M::Radial360, Image::Origin360Right, false, 0.25f, 0.25f, {0, 0, 100, 50}},
      {M::Radial360, Image::Origin360Left, true, 1.0f, 1.0f, {-100, -50, 200, 100}},
      {M::Radial360, Image::Origin360Left, true, 1.7f, 1.0f, {-100, -50, 200, 100}},  // clamped
  };
  // The same vectors serve all cases, so BuildMesh has to replace their contents; appending would
  // make the area grow from case to case.
  std::vector<Vertex2D> vs;
  std::vector<int> is;
  for (const auto& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    img->BuildMesh(vs, is);
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                    << c.origin << " amount " << c.amount);
    EXPECT_NEAR(Area(vs, is), c.areaFraction * 20000, 1e-2f);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // This walks all vertices, not just the indexed ones, so a stray unused vertex would also
    // widen the bounds.
    for (auto& v : vs) {
      x0 = std::min(x0, v.position.x);
      y0 = std::min(y0, v.position.y);
      x1 = std::max(x1, v.position.x);
      y1 = std::max(y1, v.position.y);
    }
    EXPECT_NEAR(x0, c.bounds.x, 1e-3f);
    EXPECT_NEAR(y0, c.bounds.y, 1e-3f);
    EXPECT_NEAR(x1, c.bounds.x + c.bounds.width, 1e-3f);
    EXPECT_NEAR(y1, c.bounds.y + c.bounds.height, 1e-3f);
  }
  // Nothing to fill means no triangles at all, rather than flat ones.
  img->fillAmount = 0;
  img->BuildMesh(vs, is);
  EXPECT_TRUE(is.empty());
}

TEST_F(ImageTest, HalfHorizontalFillDrawsHalfTheQuadInPixels) {
  // On a 1280 x 720 output the canvas scale is 2/3 and pixel y runs down.
  RecordingRenderer r(1280, 720);
  // Boxes are placed from the lower left corner, y up. The top edge is at 60 + 150 = 210 units, or
  // 140 pixels, which puts the drawn rect at y = 720 - 140 = 580; the width is 300 * 2/3 = 200.
  Image* img = ImageBox(root(), 30, 60, 300, 150);
  img->color = Color(1, 0, 0, 1);
  canvas->DrawOverlay(r);
  ASSERT_EQ(r.draws.size(), 1u);
  Rect b = r.draws[0].Bounds();
  EXPECT_NEAR(b.x, 20, 1e-3f);
  EXPECT_NEAR(b.y, 720 - 210 * 2.0f / 3.0f, 1e-3f);
  EXPECT_NEAR(b.width, 200, 1e-3f);
  EXPECT_NEAR(b.height, 100, 1e-3f);
  EXPECT_EQ(r.draws[0].vertices[0].color, Color(1, 0, 0, 1));

  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillAmount = 0.5f;
  // Dropping the first drawing lets the size check count the second one alone.
  r.draws.clear();
  canvas->DrawOverlay(r);
  ASSERT_EQ(r.draws.size(), 1u);
  EXPECT_NEAR(r.draws[0].Area(), 200 * 100 / 2.0f, 1e-2f);
  EXPECT_NEAR(r.draws[0].Bounds().x, 20, 1e-3f);
  EXPECT_NEAR(r.draws[0].Bounds().width, 100, 1e-3f);
}

TEST_F(ImageTest, SlicedKeepsCornersAndStretchesTheMiddle) {
  // The pixel buffer holds 60 * 30 = 1800 values, one for each texel.
  auto tex = std::make_shared<RecordingTexture>(60, 30, std::vector<uint32_t>(1800).data());
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = tex;
  sprite->rect = {30, 0, 30, 30};  // right half of the texture
  for (float& b : sprite->border) b = 10;
  Image* img = Centred();
  img->sprite = sprite;
  img->type = Image::Type::Sliced;
  std::vector<Vertex2D> vs;
  std::vector<int> is;
  img->BuildMesh(vs, is);
  // Nine patches of two triangles each, so 54 indices.
  ASSERT_EQ(is.size(), 9u * 6u);
  EXPECT_NEAR(Area(vs, is), 20000, 1e-2f);
  // The first quad is the lower left corner: 10 x 10 at (-100, -50), texture pixels 30..40 in x
  // and 20..30 in y (texture rows run down).
  float x0 = 1e9f, x1 = -1e9f, u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
  // This relies on the corner patch coming first in the index list. The u range is 30/60 to 40/60
  // because the sprite starts halfway across the texture.
  for (int k = 0; k < 6; ++k) {
    const Vertex2D& v = vs[is[k]];
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    u0 = std::min(u0, v.uv.x);
    u1 = std::max(u1, v.uv.x);
    v0 = std::min(v0, v.uv.y);
    v1 = std::max(v1, v.uv.y);
  }
  EXPECT_NEAR(x0, -100, 1e-3f);
  EXPECT_NEAR(x1, -90, 1e-3f);
  EXPECT_NEAR(u0, 0.5f, 1e-5f);
  EXPECT_NEAR(u1, 40.0f / 60.0f, 1e-5f);
  EXPECT_NEAR(v0, 20.0f / 30.0f, 1e-5f);
  EXPECT_NEAR(v1, 1.0f, 1e-5f);

  // Without the centre a frame 10 units thick is left: the hole is (200 - 20) * (100 - 20) =
  // 14400, leaving 5600.
  img->fillCenter = false;
  img->BuildMesh(vs, is);
  EXPECT_NEAR(Area(vs, is), 20000 - 180 * 80, 1e-2f);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInside) {
  auto sprite = std::make_shared<Sprite>();
  // The sprite has no texture; its rect alone gives the aspect. A square in a 200 x 100 box is
  // limited by the height and becomes 100 x 100.
  sprite->rect = {0, 0, 50, 50};
  Image* img = Centred();
  img->sprite = sprite;
  img->preserveAspect = true;
  std::vector<Vertex2D> vs;
  std::vector<int> is;
  img->BuildMesh(vs, is);
  EXPECT_NEAR(Area(vs, is), 100 * 100, 1e-2f);
  // The native size comes from the sprite rect and replaces the 200 x 100 set before.
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->sizeDelta, Vector2(50, 50));
}

}  // namespace
