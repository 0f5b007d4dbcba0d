/*
 * Measures text in ems and draws it as quads passed through the transform and then the view.
 * blockSize and bounds rest on one layout at a fixed size, so they do not depend on the camera.
 * Draw picks a pixel size from the view's density and keeps the textures until a setting it
 * compares changes. Corners serves both paths, which keeps the bounds and the drawn quad on the
 * same placement.
 */
#include "platform/ui/text_mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/transform.h"
#include "platform/ui/text_raster.h"

namespace {

// Measuring size: large enough that the em share of the block is accurate.
constexpr int MEASURE_PX = 64;
// Bounds on the drawn glyph size, so that a huge zoom cannot ask for a giant texture.
constexpr int MIN_PX = 4;
constexpr int MAX_PX = 256;

float AlignX(TextMeshAlignment a) {
  switch (a) {
    case TextMeshAlignment::Left:
      return 0;
    case TextMeshAlignment::Right:
      return 1;
    default:
      return 0.5f;
  }
}

}  // namespace

Vector2 TextMeshRenderer::blockSize() const {
  if (text.empty()) return {};
  // fontSize is not part of the key because the result is kept in ems: 160 pixels at the measuring
  // size of 64 is 2.5 ems, or 5 units at fontSize 2.
  if (!measure_.made || measure_.text != text || measure_.bold != bold) {
    TextRaster::Style st;
    st.pixelSize = MEASURE_PX;
    st.bold = bold;
    TextRaster::Block b;
    measure_ = {};
    measure_.text = text;
    measure_.bold = bold;
    // Set before the layout is tried, so a failure keeps zero sizes and is not repeated until the
    // text or weight changes.
    measure_.made = true;
    if (TextRaster::Layout(text, st, &b)) {
      measure_.width = static_cast<float>(b.width) / MEASURE_PX;
      measure_.height = static_cast<float>(b.height) / MEASURE_PX;
    }
  }
  return {measure_.width * fontSize, measure_.height * fontSize};
}

void TextMeshRenderer::Corners(float w, float h, float pad, Vector2 out[4]) const {
  // The margin goes outside the anchored edge. Right-aligned with w 4 and pad 0.1, the block runs
  // from -4.1 to 0.1, and the glyphs inside still end at 0.
  float left = -w * AlignX(alignment) - pad;
  float right = left + w + 2 * pad;
  float top = h * 0.5f + pad, bottom = -h * 0.5f - pad;
  const Vector3 local[4] = {{left, top, 0}, {right, top, 0}, {right, bottom, 0}, {left, bottom, 0}};
  Transform* t = transform();
  for (int i = 0; i < 4; ++i) {
    // Each corner goes through the transform on its own, so rotation and scale shape the quad.
    Vector3 p = t ? t->TransformPoint(local[i]) : local[i];
    out[i] = {p.x, p.y};
  }
}

Bounds TextMeshRenderer::bounds() const {
  Bounds b;
  Vector2 size = blockSize();
  if (size.x <= 0 || size.y <= 0) return b;
  Vector2 c[4];
  Corners(size.x, size.y, outline ? outlineWidth * fontSize : 0, c);
  for (auto& p : c) b.Encapsulate(p);
  return b;
}

void TextMeshRenderer::Draw(const RenderView& view) {
  if (text.empty() || color.a <= 0 || !view.renderer || fontSize <= 0) return;
  // Rasterised at the unscaled size: a label that grows or shrinks keeps its glyphs and only
  // its quad changes.
  int px = static_cast<int>(std::lround(fontSize * view.pixelsPerUnit));
  // Tested before the clamp, so text that rounds to no pixels is skipped instead of being raised
  // to MIN_PX.
  if (px <= 0) return;
  px = std::clamp(px, MIN_PX, MAX_PX);
  int outlinePx = outline ? std::max(1, static_cast<int>(std::lround(outlineWidth * px))) : 0;

  if (!raster_.made || raster_.text != text || raster_.renderer != view.renderer ||
      raster_.pixelSize != px || raster_.bold != bold || raster_.outlinePx != outlinePx) {
    // Drops the old textures along with the old key; if nothing can be rasterised, the texture
    // stays null and the new key prevents another try.
    raster_ = {};
    raster_.text = text;
    raster_.renderer = view.renderer;
    raster_.pixelSize = px;
    raster_.bold = bold;
    raster_.outlinePx = outlinePx;
    raster_.made = true;
    TextRaster::Style st;
    st.pixelSize = px;
    st.bold = bold;
    TextRaster::Block block;
    std::vector<uint32_t> pixels;
    if (TextRaster::Layout(text, st, &block) &&
        TextRaster::Rasterize(block, st, AlignX(alignment), &pixels, &raster_.w, &raster_.h)) {
      ++rasterizations_;
      raster_.texture = view.renderer->CreateTexture(raster_.w, raster_.h, pixels.data());
      if (outlinePx > 0) {
        st.outline = outlinePx;
        if (TextRaster::Rasterize(block, st, AlignX(alignment), &pixels, &raster_.ow, &raster_.oh))
          raster_.outlineTexture =
              view.renderer->CreateTexture(raster_.ow, raster_.oh, pixels.data());
      }
    }
  }
  if (!raster_.texture) return;

  // Texture pixels back to local units: one em of px pixels is fontSize units.
  float unit = fontSize / static_cast<float>(px);
  float w = static_cast<float>(raster_.w) * unit, h = static_cast<float>(raster_.h) * unit;
  Vector2 c[4];
  // Drawn first so that the plain glyphs cover its inner part.
  if (raster_.outlineTexture) {
    Color oc = outlineColor;
    oc.a *= color.a;
    float pad = static_cast<float>(raster_.outlinePx) * unit;
    Corners(w, h, pad, c);
    for (auto& p : c) p = view.ToPixel(p);
    view.renderer->DrawQuad(raster_.outlineTexture, c, {0, 0, 1, 1}, oc);
  }
  // Computed again because the outline pass has turned c into pixel positions in place.
  Corners(w, h, 0, c);
  for (auto& p : c) p = view.ToPixel(p);
  view.renderer->DrawQuad(raster_.texture, c, {0, 0, 1, 1}, color);
}
