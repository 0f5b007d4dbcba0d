#pragma once
// A text label (UTF-8; Latin and Cyrillic with the DejaVu fonts). The glyphs are rasterised once
// for a given text, size and style and kept as a texture; colour, position and alpha changes only
// re-tint it. preferredWidth is the rendered width of the text in canvas units, which panels use to
// size their price and counter boxes.

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/text_anchor.h"

class Text : public Cloneable<Text, Graphic>, public ILayoutElement {
 public:
  enum class FontStyle { Normal, Bold };

  std::string text;
  /// Canvas units of the em.
  int fontSize = 32;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Break lines at spaces to fit the rectangle's width.
  bool wrapping = true;
  float lineSpacing = 1;
  /// Largest size in [resizeTextMinSize, resizeTextMaxSize] that fits the rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  bool outline = false;
  Color outlineColor = Color::black();
  /// Canvas units.
  float outlineWidth = 2;
  bool shadow = false;
  Color shadowColor{0, 0, 0, 0.5f};
  /// Canvas units, y up.
  Vector2 shadowOffset{2, -2};

  /// Canvas units: the widest line, text not wrapped.
  float preferredWidth() const override;
  /// Canvas units: the height of the text wrapped to the current width.
  float preferredHeight() const override;
  /// The size drawn: differs from fontSize with best fit, and on a menu canvas under an
  /// interface text scale (the scaled size, or the largest below it that still fits the
  /// rectangle, never below fontSize; best fit scales its largest size).
  int fontSizeUsed() const;
  /// Measures now (call after setting text when its width is needed in the same frame).
  void ForceMeshUpdate();

  void Draw(UIDrawContext& ctx) override;

  /// Glyph rasterisations since start, every label together.
  static long rasterizationCount() { return rasterizations_; }

 private:
  struct Measured {
    std::string text;
    int size = -1;
    bool bold = false;
    float width = 0;
  };
  struct Raster {
    Renderer2D* renderer = nullptr;
    std::string text;
    int pixelSize = 0, outlinePx = 0, layoutSize = 0;
    bool bold = false;
    /// Canvas units (lines are broken at the layout size, then drawn at the pixel size).
    float wrapWidth = 0, lineSpacing = 1, alignX = 0;
    TexturePtr texture, outlineTexture;
    int w = 0, h = 0, ow = 0, oh = 0;
    /// Made for these settings (the texture may still be null: nothing visible to draw).
    bool made = false;
  };
  struct Fit {
    std::string text;
    float width = -1, height = -1;
    int lo = 0, hi = 0;
    bool bold = false, wrapping = false;
    float lineSpacing = 1;
    int size = 0;
  };
  /// 1, or the interface text scale on a menu canvas.
  float TextScale() const;
  /// The largest size in [lo, hi] whose block fits the rectangle r (lo when none does).
  int LargestFitting(int lo, int hi, Rect r) const;
  bool RasterFresh(const Raster& want) const;
  void Rebuild(Raster& want);

  mutable Measured measured_;
  mutable Fit fit_;
  Raster raster_;
  Raster want_;
  std::vector<Vertex2D> quad_;
  static inline long rasterizations_ = 0;
};
