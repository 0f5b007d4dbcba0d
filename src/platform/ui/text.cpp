/*
 * Measures a label, picks its glyph size, keeps its glyphs as textures and draws them as tinted
 * quads. fontSizeUsed feeds both measuring and drawing, so the preferred sizes and the drawn text
 * start from the same size in canvas units. Draw fills want_ with the wanted settings, compares
 * them with raster_ and calls Rebuild only when they differ. It then places the block in the
 * rectangle and draws shadow, outline and glyphs, back to front.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/device/display_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_raster.h"

namespace {
// Two triangles sharing the diagonal 0-2; the corners must come in ring order, as drawBlock pushes
// them.
const std::vector<int> QUAD{0, 1, 2, 0, 2, 3};
}

float Text::preferredWidth() const {
  bool bold = fontStyle == FontStyle::Bold;
  int size = fontSizeUsed();
  // Wrapping and line spacing are no part of this key because the style below leaves them at their
  // defaults: the width is that of unwrapped lines.
  if (measured_.size != size || measured_.bold != bold || measured_.text != text) {
    TextRaster::Style st;
    st.pixelSize = size;
    st.bold = bold;
    TextRaster::Block b;
    TextRaster::Layout(text, st, &b);
    measured_ = {text, size, bold, static_cast<float>(b.width)};
  }
  return measured_.width;
}

float Text::preferredHeight() const {
  TextRaster::Style st;
  st.pixelSize = fontSizeUsed();
  st.bold = fontStyle == FontStyle::Bold;
  st.lineSpacing = lineSpacing;
  // Otherwise wrapWidth stays 0, which Layout takes as no wrapping.
  if (RectTransform* rt = rectTransform(); rt && wrapping) st.wrapWidth = rt->rect().width;
  TextRaster::Block b;
  TextRaster::Layout(text, st, &b);
  return static_cast<float>(b.height);
}

float Text::TextScale() const {
  if (DisplaySettings::Current().textScale == 100) return 1;
  Canvas* c = canvas();
  return c && c->menuText ? DisplaySettings::TextScaleFactor() : 1;
}

int Text::fontSizeUsed() const {
  float scale = TextScale();
  if (!resizeTextForBestFit && scale == 1) return fontSize;
  RectTransform* rt = rectTransform();
  if (!rt) return fontSize;
  Rect r = rt->rect();
  // With fontSize 20 and scale 1.5 this searches 20 to 30. A scale below 1 puts hi under lo, the
  // search does not run, and fontSize comes back unchanged.
  if (!resizeTextForBestFit)
    return LargestFitting(fontSize, static_cast<int>(std::lround(fontSize * scale)), r);
  int hi = static_cast<int>(std::lround(resizeTextMaxSize * scale));
  // The min keeps the range from being upside down: a minimum of 10 with hi scaled down to 8
  // searches 8 to 8.
  return LargestFitting(std::min(resizeTextMinSize, hi), hi, r);
}

int Text::LargestFitting(int lo, int hi, Rect r) const {
  bool bold = fontStyle == FontStyle::Bold;
  Fit& f = fit_;
  if (f.text == text && f.width == r.width && f.height == r.height && f.lo == lo && f.hi == hi &&
      f.bold == bold && f.wrapping == wrapping && f.lineSpacing == lineSpacing)
    return f.size;
  // The key is stored before the search because the loop changes lo and hi.
  f = {text, r.width, r.height, lo, hi, bold, wrapping, lineSpacing, lo};
  // Sizes grow the block monotonically: search for the largest that fits.
  while (lo < hi) {
    // Rounding up guarantees progress: with lo 10 and hi 11, mid is 11, and either outcome ends
    // the loop. Rounding down would give 10 and could repeat forever. The starting lo is never
    // tested itself.
    int mid = (lo + hi + 1) / 2;
    TextRaster::Style st;
    st.pixelSize = mid;
    st.bold = bold;
    st.lineSpacing = lineSpacing;
    st.wrapWidth = wrapping ? r.width : 0;
    TextRaster::Block b;
    TextRaster::Layout(text, st, &b);
    // The width matters even with wrapping on, since a single word wider than the rectangle is not
    // broken.
    if (static_cast<float>(b.width) <= r.width && static_cast<float>(b.height) <= r.height)
      lo = mid;
    else
      hi = mid - 1;
  }
  f.size = lo;
  return lo;
}

// Called for its side effect: the width is left in measured_ for later calls.
void Text::ForceMeshUpdate() {
  preferredWidth();
}

bool Text::RasterFresh(const Raster& w) const {
  const Raster& h = raster_;
  // Both sizes count: layout size 20 at scale 2 and 40 at scale 1 give the same 40 pixels but may
  // break lines differently. Colours and shadow are absent because they are applied when drawing.
  return h.made && h.renderer == w.renderer && h.pixelSize == w.pixelSize &&
         h.layoutSize == w.layoutSize && h.outlinePx == w.outlinePx && h.bold == w.bold &&
         h.wrapWidth == w.wrapWidth && h.lineSpacing == w.lineSpacing && h.alignX == w.alignX &&
         h.text == text;
}

void Text::Rebuild(Raster& want) {
  want.text = text;
  want.texture = want.outlineTexture = nullptr;
  want.w = want.h = want.ow = want.oh = 0;
  // Break lines where layout measured them (canvas units), so the drawn text wraps exactly as
  // preferredWidth and preferredHeight promised whatever the output scale.
  TextRaster::Style layout;
  layout.pixelSize = want.layoutSize;
  layout.bold = want.bold;
  layout.wrapWidth = want.wrapWidth;
  layout.lineSpacing = want.lineSpacing;
  TextRaster::Block lines;
  TextRaster::Style st = layout;
  st.pixelSize = want.pixelSize;
  st.wrapWidth = 0;
  TextRaster::Block block;
  std::vector<uint32_t> px;
  if (TextRaster::Layout(want.text, layout, &lines) &&
      TextRaster::MeasureLines(lines.lines, st, &block) &&
      TextRaster::Rasterize(block, st, want.alignX, &px, &want.w, &want.h)) {
    ++rasterizations_;
    want.texture = want.renderer->CreateTexture(want.w, want.h, px.data());
    if (want.outlinePx > 0) {
      // The outline pass reuses the block measured for the plain glyphs; Rasterize adds the margin
      // itself, so both textures share one layout.
      st.outline = want.outlinePx;
      if (TextRaster::Rasterize(block, st, want.alignX, &px, &want.ow, &want.oh))
        want.outlineTexture = want.renderer->CreateTexture(want.ow, want.oh, px.data());
    }
  }
  // Set even when no texture came out, so Draw does not try again every frame until a setting
  // changes.
  want.made = true;
  std::swap(raster_, want);
  want.texture = want.outlineTexture = nullptr;  // the old glyphs go now
}

void Text::Draw(UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt || text.empty() || !ctx.renderer) return;
  Rect r = rt->rect();
  float s = ctx.scaleFactor > 0 ? ctx.scaleFactor : 1;
  // The wanted settings live in a member so that an unchanged label allocates nothing.
  Raster& want = want_;
  want.renderer = ctx.renderer;
  want.layoutSize = fontSizeUsed();
  want.pixelSize = std::max(1, static_cast<int>(std::lround(want.layoutSize * s)));
  want.bold = fontStyle == FontStyle::Bold;
  // With wrapping off this stays 0, so a change of the rectangle's width does not by itself count
  // as a new setting.
  want.wrapWidth = wrapping ? r.width : 0;
  want.lineSpacing = lineSpacing;
  want.alignX = AnchorX(alignment);
  // An enabled outline is at least one pixel: width 2 at scale 0.2 rounds to 0 and is raised to 1.
  want.outlinePx = outline ? std::max(1, static_cast<int>(std::lround(outlineWidth * s))) : 0;
  if (!RasterFresh(want)) Rebuild(want);
  if (!raster_.texture) return;

  // The block in canvas units, placed in the rectangle by the alignment.
  float bw = static_cast<float>(raster_.w) / s, bh = static_cast<float>(raster_.h) / s;
  float x = r.x + (r.width - bw) * AnchorX(alignment);
  // y points up, so the distance from the top edge is subtracted. A block 40 high, centred in a
  // rectangle 100 high, has its top at r.y + 70 and its bottom at r.y + 30.
  float top = r.y + r.height - (r.height - bh) * AnchorFromTop(alignment);
  auto drawBlock = [&](const TexturePtr& tex, float bx, float by, float w, float h, Color c) {
    quad_.clear();
    quad_.push_back({{bx, by + h}, c, {0, 0}});
    quad_.push_back({{bx + w, by + h}, c, {1, 0}});
    quad_.push_back({{bx + w, by}, c, {1, 1}});
    quad_.push_back({{bx, by}, c, {0, 1}});
    DrawLocal(ctx, tex, quad_, QUAD);
  };
  Color main = DrawColor(ctx);
  if (main.a <= 0) return;
  if (shadow) {
    Color sc = shadowColor;
    sc.a *= main.a;
    drawBlock(raster_.texture, x + shadowOffset.x, top - bh + shadowOffset.y, bw, bh, sc);
  }
  if (raster_.outlineTexture) {
    Color oc = outlineColor;
    oc.a *= main.a;
    // Taken from the rounded pixel margin, not from outlineWidth, so that it matches the texture.
    // With 3 pixels at scale 1.5, o is 2: the outline quad starts 2 units outside the glyph quad
    // on each side and the letters line up.
    float o = static_cast<float>(raster_.outlinePx) / s;
    float ow = static_cast<float>(raster_.ow) / s, oh = static_cast<float>(raster_.oh) / s;
    drawBlock(raster_.outlineTexture, x - o, top + o - oh, ow, oh, oc);
  }
  drawBlock(raster_.texture, x, top - bh, bw, bh, main);
}
