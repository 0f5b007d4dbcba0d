#pragma once
// Font measuring and glyph rasterising for text labels (SDL2_ttf with the DejaVu fonts). Sizes are
// pixels of the em; the same line breaking serves measuring and drawing so the two agree.

#include <cstdint>
#include <string>
#include <vector>

namespace TextRaster {

struct Style {
  int pixelSize = 32;
  bool bold = false;
  /// Pixels; 0 or less: no wrapping (lines break only at '\n').
  float wrapWidth = 0;
  float lineSpacing = 1;
  /// Pixels of glyph outline (0: plain glyphs).
  int outline = 0;
};

struct Block {
  std::vector<std::string> lines;
  std::vector<int> lineWidths;
  int width = 0;
  int height = 0;
  int lineSkip = 0;
};

/// Breaks and measures text; false (and an empty block) when the font cannot be opened.
bool Layout(const std::string& utf8, const Style& style, Block* out);
/// Measures already broken lines at style's size (no further breaking): lines chosen at one size
/// keep their breaks when drawn at another.
bool MeasureLines(const std::vector<std::string>& lines, const Style& style, Block* out);
/// Width of one line without breaking, pixels.
int LineWidth(const std::string& utf8, int pixelSize, bool bold);
/// White glyphs with alpha coverage, RGBA bytes in memory order, rows top down. alignX 0 left,
/// 0.5 centre, 1 right for the lines inside the block. false when nothing could be drawn.
bool Rasterize(const Block& block, const Style& style, float alignX, std::vector<uint32_t>* rgba,
               int* width, int* height);

}  // namespace TextRaster
