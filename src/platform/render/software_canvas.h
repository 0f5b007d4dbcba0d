#pragma once
// The offscreen target of headless runs: a 32-bit pixel buffer with its own rasteriser. Sprites
// and tiles are mostly axis-aligned rectangles, which it copies row by row; pairs of triangles
// making a convex quad (strip pieces, turned pictures) are scan-converted as one, everything
// else triangle by triangle. Pixel centres decide coverage (top-left rule), so pieces sharing an
// edge neither overlap nor leave a gap, and half-transparent strips stay even. Textures are kept
// premultiplied; upright pictures near one texel per pixel are sampled nearest (the art is
// rasterised at the output's density), turned and shrunk ones filtered. Drawing in bands, it
// also skips the pixels that later opaque draws replace.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/renderer2d.h"

class SoftwareTexture final : public Texture {
 public:
  /// Where a row's texels are worth drawing, in texel columns: [first, last) holds every
  /// non-clear texel (empty when the row is all clear), [opaqueBegin, opaqueEnd) is the longest
  /// run of fully opaque texels inside it (empty, at first, when there is none).
  struct RowSpan {
    int first = 0, last = 0, opaqueBegin = 0, opaqueEnd = 0;
  };

  SoftwareTexture(int width, int height, const uint32_t* rgba);
  /// Takes over pixels already in the texture's own format (premultiplied 0xAARRGGBB).
  SoftwareTexture(int width, int height, PixelBuffer&& premultiplied);
  int width() const override { return w_; }
  int height() const override { return h_; }
  /// Premultiplied 0xAARRGGBB, rows top to bottom.
  const PixelBuffer& pixels() const { return px_; }
  bool opaque() const { return opaque_; }
  /// Some texel is fully opaque.
  bool anyOpaque() const { return anyOpaque_; }
  /// Spans of row y, 0 <= y < height().
  const RowSpan& rowSpan(int y) const { return spans_[static_cast<size_t>(y)]; }

 private:
  int w_, h_;
  PixelBuffer px_;
  std::vector<RowSpan> spans_;
  bool opaque_ = true;
  bool anyOpaque_ = false;

  void FindSpans();
};

class SoftwareCanvas {
 public:
  /// Pixels [x0, x1) of a row.
  struct Span {
    int x0 = 0, x1 = 0;
  };

  SoftwareCanvas(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }

  /// Fills the whole target with the colour (opaque). The fill is put off until something is
  /// drawn that does not cover every pixel opaquely, so a full-screen opaque backdrop drawn
  /// first makes it free.
  void Clear(Color c);
  void SetClip(const Rect* clip);
  /// texture may be null (flat colour) or must be a SoftwareTexture.
  void DrawTriangles(const SoftwareTexture* texture, const Vertex2D* vertices, int vertexCount,
                     const int* indices, int indexCount, BlendMode blend);
  /// Straight RGBA bytes (R, G, B, A in memory), rows top to bottom. When banded, call Finish
  /// first.
  void ReadRgba(std::vector<uint32_t>* out) const;

  /// Banded: draws are only recorded (vertices copied, textures by pointer: the caller keeps
  /// them alive until Finish) and carried out by Finish a band of rows at a time, so each
  /// band stays in the cache while every draw that touches it is done. Same pixels either way.
  void SetBanded(bool on);
  bool banded() const { return banded_; }
  /// Carries out the recorded draws (nothing to do when not banded).
  void Finish();

 private:
  struct Command {
    enum Kind : uint8_t { DRAW, CLIP } kind = DRAW;
    bool additive = false;
    const SoftwareTexture* tex = nullptr;
    int vertexBegin = 0, vertexCount = 0, indexBegin = 0, indexCount = 0;
    float yMin = 0, yMax = 0;            // rows the draw may touch (DRAW)
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the clip set (CLIP), or in force (DRAW)
    int pieceBegin = 0, pieceEnd = 0;    // its pieces in pieces_ (DRAW)
    bool hides = false;                  // some piece hides what is under it (DRAW)
  };
  // A piece of a draw as it is carried out: a rectangle copied row by row (the six indices
  // from at), a triangle, or two triangles drawn as one convex quad (corners v, in order).
  struct Piece {
    enum Kind : uint8_t { RECT, TRIANGLE, QUAD } kind = TRIANGLE;
    bool hides = false;  // replaces the output outright wherever it draws
    int at = 0;
    int v[4] = {0, 0, 0, 0};
    float yMin = 0, yMax = 0;
  };
  struct RectPlan;
  struct TriangleRows;
  // A command of this kind carrying the clip asked for now.
  Command WithClip(Command::Kind kind) const;
  void Draw(const SoftwareTexture* texture, const Vertex2D* vertices, int vertexCount,
            const int* indices, int indexCount, bool additive);
  // The clip in force: the one asked for, within the band being drawn.
  void ApplyClip();
  // A triangle, or with d the convex quad a, b, c, d mapped flat from a, b and c.
  void Triangle(const SoftwareTexture* tex, const Vertex2D& a, const Vertex2D& b, const Vertex2D& c,
                bool additive, const Vertex2D* d = nullptr);
  // Triangles q[0..2] and q[3..5] as one convex quad of one colour and one flat mapping of the
  // picture, its corners' indices in order round it into quad; false when they are not one.
  static bool QuadOf(const Vertex2D* v, int vertexCount, const int* q, int quad[4]);
  // Quad q[0..5] as an axis-aligned rectangle: false when it is not one.
  bool PlanRect(const SoftwareTexture* tex, const Vertex2D* v, int vertexCount, const int* q,
                bool additive, RectPlan* plan) const;
  bool TryRect(const SoftwareTexture* tex, const Vertex2D* v, int vertexCount, const int* q,
               bool additive);
  // Banded: for each recorded draw, the pixels of the band that later draws replace with
  // opaque ones whatever is under them, so it need not draw them. One run per row.
  void FindHidden();
  // The pieces a draw is carried out in, appended to out; the same whether drawn at once or
  // banded, so what a piece hides is what it draws.
  static void Split(const SoftwareTexture* tex, const Vertex2D* v, int vertexCount,
                    const int* indices, int indexCount, bool additive, std::vector<Piece>* out);
  void DrawPiece(const SoftwareTexture* tex, const Vertex2D* v, int vertexCount, const int* indices,
                 const Piece& p, bool additive);
  // Adds to rows (from bandY0_) the pixels the draw replaces outright; true when any.
  bool Cover(const Command& c, Span* rows);
  bool CoverRect(const RectPlan& plan, Span* rows) const;
  bool CoverTriangle(const SoftwareTexture* tex, const Vertex2D& a, const Vertex2D& b,
                     const Vertex2D& c, Span* rows, const Vertex2D* d = nullptr) const;
  // Widens a row's run by [x0, x1) where the two meet or overlap, else keeps the longer.
  static bool AddHidden(Span* row, int x0, int x1);
  // Carries out a Clear that is still owed, over the band.
  void FlushClear();
  int w_, h_;
  bool clearPending_ = false;
  uint32_t clearPx_ = 0xff000000u;
  int userX0_ = 0, userY0_ = 0, userX1_, userY1_;  // the clip asked for
  int bandY0_ = 0, bandY1_;                        // rows being drawn
  int clipX0_ = 0, clipY0_ = 0, clipX1_, clipY1_;
  std::vector<uint32_t> px_;        // 0xAARRGGBB, opaque after Clear
  std::vector<uint32_t> row_;       // one run of source pixels
  std::vector<uint32_t> solidRow_;  // one run of a flat colour
  bool banded_ = false;
  bool frameCleared_ = false;  // banded: a Clear comes before the recorded draws
  std::vector<Command> commands_;
  std::vector<Vertex2D> vertices_;
  std::vector<int> indices_;
  std::vector<Piece> pieces_;      // of the recorded draws
  std::vector<Piece> drawPieces_;  // of a draw carried out at once
  // Runs hidden from draws, one per band row, in snapshots; the one each command uses (-1:
  // none); the rows of the draw being carried out (null: nothing hidden).
  std::vector<Span> hiddenRows_;
  std::vector<int> hiddenOf_;
  std::vector<Span> scratchRows_;
  const Span* hidden_ = nullptr;
};
