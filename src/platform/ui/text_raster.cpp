/*
 * Breaks UTF-8 text into lines, measures them and turns them into pixels with SDL_ttf. Layout
 * looks among its kept results first, then has LayoutAfresh break the text and MeasureLines size
 * the lines. The resulting Block goes to Rasterize, which expects the size and weight the block
 * was measured with. Fonts are opened on first use and shared by all these functions; without a
 * font they return false or a zero width.
 */
#include "platform/ui/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

#include "platform/core/log.h"

namespace {

const char* const REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Open fonts by (bold, size, outline). Closed, and TTF_Quit called, when the program ends.
class Fonts {
 public:
  // Fonts are closed before TTF_Quit, since they must not outlive the library's shutdown. Null
  // entries stand for fonts that did not open.
  ~Fonts() {
    for (auto& [k, f] : fonts_)
      if (f) TTF_CloseFont(f);
    fonts_.clear();
    if (inited_) TTF_Quit();
  }
  TTF_Font* Get(bool bold, int size, int outline) {
    // Clamped before the key is built, so sizes 600 and 512 share one entry.
    size = std::clamp(size, 1, 512);
    // The outline belongs in the key because it is set on the font object itself; plain and
    // outlined glyphs therefore need separate fonts.
    auto key = std::make_tuple(bold, size, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (Init()) {
      f = TTF_OpenFont(bold ? BOLD : REGULAR, size);
      if (!f) {
        // One flag serves both weights, so only the first font that fails to open is logged.
        if (!warned_) Log::Error("Font ", bold ? BOLD : REGULAR, " did not open: ", TTF_GetError());
        warned_ = true;
      } else if (outline > 0) {
        TTF_SetFontOutline(f, outline);
      }
    }
    // A failure is stored as null too, so the same font is not tried again.
    fonts_[key] = f;
    return f;
  }

 private:
  bool Init() {
    if (inited_) return true;
    if (failed_) return false;
    // Independent of the video driver: works headless as well.
    if (TTF_Init() != 0) {
      Log::Error("Text rendering unavailable: ", TTF_GetError());
      failed_ = true;
      return false;
    }
    inited_ = true;
    return true;
  }
  std::map<std::tuple<bool, int, int>, TTF_Font*> fonts_;
  bool inited_ = false, failed_ = false, warned_ = false;
};

Fonts& TheFonts() {
  static Fonts fonts;
  return fonts;
}

int Measure(TTF_Font* f, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

bool LayoutAfresh(const std::string& utf8, const TextRaster::Style& style, TextRaster::Block* out) {
  using namespace TextRaster;
  *out = Block{};
  // Measured with the plain font whatever style.outline says; Rasterize adds the outline's margin.
  TTF_Font* f = TheFonts().Get(style.bold, style.pixelSize, 0);
  if (!f) return false;
  size_t start = 0;
  while (true) {
    // Every '\n' starts a new line, even at the end: "a\n" gives "a" and an empty line, and empty
    // text gives one empty line.
    size_t nl = utf8.find('\n', start);
    std::string para = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (style.wrapWidth <= 0) {
      out->lines.push_back(para);
    } else {
      // Greedy word wrap at spaces; a word longer than the line keeps a line of its own.
      std::string line;
      size_t i = 0;
      bool any = false;
      // The <= lets an empty paragraph, or the empty word after a trailing space, take its turn.
      while (i <= para.size()) {
        size_t sp = para.find(' ', i);
        std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        std::string candidate = line.empty() ? word : line + " " + word;
        // With wrapWidth 100, if "aa bb" measures 120, "aa" is closed and "bb" starts the next
        // line. An empty line takes any word, which is how an overlong one gets through.
        if (!line.empty() && static_cast<float>(Measure(f, candidate)) > style.wrapWidth) {
          out->lines.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
        any = true;
        if (sp == std::string::npos) break;
        i = sp + 1;
      }
      if (any) out->lines.push_back(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  // Moved out first because MeasureLines resets *out before it copies its input; passing
  // out->lines directly would give it an emptied list.
  std::vector<std::string> lines = std::move(out->lines);
  return MeasureLines(lines, style, out);
}

}  // namespace

namespace TextRaster {

int LineWidth(const std::string& utf8, int pixelSize, bool bold) {
  TTF_Font* f = TheFonts().Get(bold, pixelSize, 0);
  return f ? Measure(f, utf8) : 0;
}

bool Layout(const std::string& utf8, const Style& style, Block* out) {
  // The same texts are laid out again and again (labels made anew, damage numbers): the last
  // few hundred layouts are kept. The fonts never change while the game runs.
  using Key = std::tuple<std::string, int, bool, float, float, int>;
  static std::mutex keptLock;
  static std::map<Key, Block> kept;
  constexpr size_t KEPT_MAX = 512;
  // Holds every field of Style. A new field that affects layout must be added here, or texts
  // differing only in it would share a result.
  Key key{utf8, style.pixelSize, style.bold, style.wrapWidth, style.lineSpacing, style.outline};
  {
    std::lock_guard<std::mutex> hold(keptLock);
    if (auto it = kept.find(key); it != kept.end()) {
      *out = it->second;
      return true;
    }
  }
  // Runs without the lock. If two callers lay out the same key at once, emplace keeps the first
  // result. Failures are not kept.
  if (!LayoutAfresh(utf8, style, out)) return false;
  std::lock_guard<std::mutex> hold(keptLock);
  // The whole store is emptied at the limit, with no tracking of which entries were used last.
  if (kept.size() >= KEPT_MAX) kept.clear();
  kept.emplace(std::move(key), *out);
  return true;
}

bool MeasureLines(const std::vector<std::string>& lines, const Style& style, Block* out) {
  *out = Block{};
  TTF_Font* f = TheFonts().Get(style.bold, style.pixelSize, 0);
  if (!f) return false;
  out->lines = lines;
  // Spacing is held to at least 0.1 and the step to at least one pixel, so lines always advance
  // downward. A font skip of 20 with spacing 1.5 gives 30.
  out->lineSkip = std::max(1, static_cast<int>(static_cast<float>(TTF_FontLineSkip(f)) *
                                               std::max(0.1f, style.lineSpacing)));
  int fontHeight = TTF_FontHeight(f);
  for (auto& l : out->lines) {
    int w = Measure(f, l);
    out->lineWidths.push_back(w);
    out->width = std::max(out->width, w);
  }
  int n = static_cast<int>(out->lines.size());
  // The last line counts with its full font height instead of the skip: three lines with skip 30
  // and height 24 make 2 * 30 + 24 = 84.
  out->height = n > 0 ? (n - 1) * out->lineSkip + fontHeight : 0;
  return true;
}

bool Rasterize(const Block& block, const Style& style, float alignX, std::vector<uint32_t>* rgba,
               int* width, int* height) {
  TTF_Font* f = TheFonts().Get(style.bold, style.pixelSize, style.outline);
  // On this early return *width, *height and *rgba are left untouched.
  if (!f || block.width <= 0 || block.height <= 0) return false;
  const int pad = style.outline;
  // The margin is added on both sides: a block of 100 x 40 with outline 2 becomes 104 x 44.
  const int w = block.width + 2 * pad, h = block.height + 2 * pad;
  rgba->assign(static_cast<size_t>(w) * h, 0u);
  SDL_Color white{255, 255, 255, 255};
  bool drew = false;
  for (size_t i = 0; i < block.lines.size(); ++i) {
    // An empty line draws nothing but keeps its place, because y0 comes from the line's index.
    if (block.lines[i].empty()) continue;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, block.lines[i].c_str(), white);
    if (!s) continue;
    // RGBA32 means bytes in the order R, G, B, A on any machine, so byte 3 read below is the
    // alpha.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) continue;
    int x0 = static_cast<int>(static_cast<float>(block.width - block.lineWidths[i]) * alignX);
    int y0 = static_cast<int>(i) * block.lineSkip;
    // The outlined glyphs are 2 * outline wider and higher and start at the block's corner.
    for (int y = 0; y < c->h; ++y) {
      int ty = y0 + y;
      if (ty < 0 || ty >= h) continue;
      // Rows are stepped by pitch, in bytes, because a surface may pad its rows.
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(c->pixels) +
                                                          static_cast<size_t>(y) * c->pitch);
      for (int x = 0; x < c->w; ++x) {
        int tx = x0 + x;
        if (tx < 0 || tx >= w) continue;
        uint32_t& dst = (*rgba)[static_cast<size_t>(ty) * w + tx];
        // Keep the stronger coverage where lines overlap.
        uint8_t a = reinterpret_cast<const uint8_t*>(&row[x])[3];
        uint8_t da = reinterpret_cast<const uint8_t*>(&dst)[3];
        if (a > da) dst = row[x];
      }
    }
    SDL_FreeSurface(c);
    drew = true;
  }
  *width = w;
  *height = h;
  return drew;
}

}  // namespace TextRaster
