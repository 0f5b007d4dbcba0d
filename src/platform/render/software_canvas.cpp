#include "platform/render/software_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "platform/render/software_pixels.h"

using namespace raster;

namespace {

// The triangle's area, twice and signed; zero for one too thin or not finite to draw.
inline float TwiceArea(Vector2 p0, Vector2 p1, Vector2 p2) {
  float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  return std::fabs(area) < 1e-8f || !std::isfinite(area) ? 0.0f : area;
}

// True when a tint of this alpha is fully opaque (the same sum as MakeTint's).
inline bool OpaqueAlpha(float a) {
  return std::clamp(a, 0.0f, 1.0f) * 256 >= 255.5f;
}

// Quad q[0..5] as two triangles (a, b, c) (a, c, d) making an axis-aligned rectangle with an
// axis-aligned texture region and one colour.
bool IsRect(const SoftwareTexture* tex, const Vertex2D* v, int vertexCount, const int* q) {
  if (q[3] != q[0] || q[4] != q[2]) return false;
  for (int k : {q[0], q[1], q[2], q[5]})
    if (k < 0 || k >= vertexCount) return false;
  const Vertex2D &a = v[q[0]], &b = v[q[1]], &c = v[q[2]], &d = v[q[5]];
  if (!(a.color == b.color && a.color == c.color && a.color == d.color)) return false;
  if (!(a.position.y == b.position.y && b.position.x == c.position.x &&
        c.position.y == d.position.y && d.position.x == a.position.x))
    return false;
  return !tex || (a.uv.y == b.uv.y && b.uv.x == c.uv.x && c.uv.y == d.uv.y && d.uv.x == a.uv.x);
}

}  // namespace

SoftwareTexture::SoftwareTexture(int width, int height, const uint32_t* rgba)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(rgba);
  for (size_t i = 0; i < px_.size(); ++i) {
    uint32_t r = bytes[4 * i], g = bytes[4 * i + 1], b = bytes[4 * i + 2], a = bytes[4 * i + 3];
    if (a != 255) opaque_ = false;
    px_[i] = (a << 24) | (((r * a + 127) / 255) << 16) | (((g * a + 127) / 255) << 8) |
             ((b * a + 127) / 255);
  }
  FindSpans();
}

SoftwareTexture::SoftwareTexture(int width, int height, PixelBuffer&& premultiplied)
    : w_(width), h_(height), px_(std::move(premultiplied)) {
  px_.resize(static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height)));
  uint32_t all = 0xff000000u;
  for (uint32_t p : px_) all &= p;
  opaque_ = (all >> 24) == 255;
  FindSpans();
}

void SoftwareTexture::FindSpans() {
  const int width = w_, height = h_;
  spans_.resize(static_cast<size_t>(std::max(0, height)));
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = px_.data() + static_cast<size_t>(y) * width;
    RowSpan& sp = spans_[static_cast<size_t>(y)];
    int first = 0, last = width;
    while (first < width && row[first] == 0) ++first;
    while (last > first && row[last - 1] == 0) --last;
    sp.first = first;
    sp.last = last;
    sp.opaqueBegin = sp.opaqueEnd = first;
    for (int x = first; x < last;) {
      if ((row[x] >> 24) != 255) {
        ++x;
        continue;
      }
      int end = x;
      while (end < last && (row[end] >> 24) == 255) ++end;
      if (end - x > sp.opaqueEnd - sp.opaqueBegin) {
        sp.opaqueBegin = x;
        sp.opaqueEnd = end;
      }
      x = end;
    }
    if (sp.opaqueEnd > sp.opaqueBegin) anyOpaque_ = true;
  }
}

namespace {
// Rows per band: 48 rows of a 1920 px target are 360 KB, which stay in a core's own cache.
constexpr int BAND_ROWS = 48;
// Recorded vertices beyond which the draws are carried out early (a frame far from normal).
constexpr size_t MAX_RECORDED_VERTICES = size_t{1} << 21;
}  // namespace

SoftwareCanvas::SoftwareCanvas(int width, int height)
    : w_(width),
      h_(height),
      userX1_(width),
      userY1_(height),
      bandY1_(height),
      clipX1_(width),
      clipY1_(height),
      px_(static_cast<size_t>(width) * height, 0xff000000u) {}

void SoftwareCanvas::Clear(Color c) {
  clearPx_ = Solid(MakeTint({c.r, c.g, c.b, 1}));
  if (banded_) {
    // Whatever was recorded is hidden by the clear.
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    pieces_.clear();
    frameCleared_ = true;
    return;
  }
  clearPending_ = true;
}

void SoftwareCanvas::SetBanded(bool on) {
  if (!on) Finish();
  banded_ = on;
}

void SoftwareCanvas::Finish() {
  if (!banded_ || (commands_.empty() && !frameCleared_)) return;
  // The clip in force when the first draw was recorded.
  int firstX0 = userX0_, firstY0 = userY0_, firstX1 = userX1_, firstY1 = userY1_;
  for (const Command& c : commands_)
    if (c.kind == Command::CLIP) {
      firstX0 = c.x0;
      firstY0 = c.y0;
      firstX1 = c.x1;
      firstY1 = c.y1;
      break;
    }
  for (int by = 0; by < h_; by += BAND_ROWS) {
    bandY0_ = by;
    bandY1_ = std::min(h_, by + BAND_ROWS);
    userX0_ = firstX0;
    userY0_ = firstY0;
    userX1_ = firstX1;
    userY1_ = firstY1;
    FindHidden();
    ApplyClip();
    clearPending_ = frameCleared_;
    for (size_t i = 0; i < commands_.size(); ++i) {
      const Command& c = commands_[i];
      if (c.kind == Command::CLIP) {
        userX0_ = c.x0;
        userY0_ = c.y0;
        userX1_ = c.x1;
        userY1_ = c.y1;
        ApplyClip();
        continue;
      }
      if (c.yMax < bandY0_ - 1 || c.yMin > bandY1_ + 1) continue;
      hidden_ =
          hiddenOf_[i] >= 0 ? &hiddenRows_[static_cast<size_t>(hiddenOf_[i]) * BAND_ROWS] : nullptr;
      const Vertex2D* v = vertices_.data() + c.vertexBegin;
      const int* q = c.indexCount > 0 ? indices_.data() + c.indexBegin : nullptr;
      for (int k = c.pieceBegin; k < c.pieceEnd; ++k) {
        const Piece& p = pieces_[static_cast<size_t>(k)];
        if (p.yMax < bandY0_ - 1 || p.yMin > bandY1_ + 1) continue;  // not in this band
        DrawPiece(c.tex, v, c.vertexCount, q, p, c.additive);
      }
    }
    hidden_ = nullptr;
    FlushClear();  // a band nothing covered
  }
  bandY0_ = 0;
  bandY1_ = h_;
  ApplyClip();
  frameCleared_ = false;
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  pieces_.clear();
}

void SoftwareCanvas::ApplyClip() {
  clipX0_ = userX0_;
  clipX1_ = userX1_;
  clipY0_ = std::max(userY0_, bandY0_);
  clipY1_ = std::max(clipY0_, std::min(userY1_, bandY1_));
}

void SoftwareCanvas::FlushClear() {
  if (!clearPending_) return;
  clearPending_ = false;
  uint32_t* d = px_.data() + static_cast<size_t>(bandY0_) * w_;
  size_t n = static_cast<size_t>(bandY1_ - bandY0_) * w_, i = 0;
#if defined(__SSE2__)
  const __m128i c = _mm_set1_epi32(static_cast<int>(clearPx_));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), c);
#endif
  for (; i < n; ++i) d[i] = clearPx_;
}

void SoftwareCanvas::SetClip(const Rect* clip) {
  if (!clip) {
    userX0_ = userY0_ = 0;
    userX1_ = w_;
    userY1_ = h_;
  } else {
    userX0_ = std::clamp(static_cast<int>(std::floor(clip->x)), 0, w_);
    userY0_ = std::clamp(static_cast<int>(std::floor(clip->y)), 0, h_);
    userX1_ = std::clamp(static_cast<int>(std::ceil(clip->x + clip->width)), userX0_, w_);
    userY1_ = std::clamp(static_cast<int>(std::ceil(clip->y + clip->height)), userY0_, h_);
  }
  if (banded_) {
    commands_.push_back(WithClip(Command::CLIP));
    return;
  }
  ApplyClip();
}

SoftwareCanvas::Command SoftwareCanvas::WithClip(Command::Kind kind) const {
  Command c;
  c.kind = kind;
  c.x0 = userX0_;
  c.y0 = userY0_;
  c.x1 = userX1_;
  c.y1 = userY1_;
  return c;
}

void SoftwareCanvas::ReadRgba(std::vector<uint32_t>* out) const {
  out->resize(px_.size());
  for (size_t i = 0; i < px_.size(); ++i) {
    uint32_t p = clearPending_ ? clearPx_ : px_[i];
    uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    if (a > 0 && a < 255) {
      r = std::min(255u, (r * 255 + a / 2) / a);
      g = std::min(255u, (g * 255 + a / 2) / a);
      b = std::min(255u, (b * 255 + a / 2) / a);
    }
    uint8_t bytes[4] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                        static_cast<uint8_t>(a)};
    std::memcpy(&(*out)[i], bytes, 4);
  }
}

void SoftwareCanvas::DrawTriangles(const SoftwareTexture* tex, const Vertex2D* v, int vertexCount,
                                   const int* indices, int indexCount, BlendMode blend) {
  bool additive = blend == BlendMode::Additive;
  if (!banded_) {
    Draw(tex, v, vertexCount, indices, indexCount, additive);
    return;
  }
  if (vertexCount < 3 || !v) return;
  if (vertices_.size() + static_cast<size_t>(vertexCount) > MAX_RECORDED_VERTICES) {
    // Carry out what is there and go on recording after it, on a target no longer cleared.
    Finish();
  }
  if (commands_.empty() || commands_.front().kind != Command::CLIP) {
    // The first command says which clip the frame starts with.
    commands_.insert(commands_.begin(), WithClip(Command::CLIP));
  }
  Command c = WithClip(Command::DRAW);
  c.additive = additive;
  c.tex = tex;
  c.vertexBegin = static_cast<int>(vertices_.size());
  c.vertexCount = vertexCount;
  c.indexBegin = static_cast<int>(indices_.size());
  c.indexCount = indices && indexCount > 0 ? indexCount : 0;
  float lo = INFINITY, hi = -INFINITY;
  for (int i = 0; i < vertexCount; ++i) {
    lo = std::min(lo, v[i].position.y);
    hi = std::max(hi, v[i].position.y);
  }
  if (!(lo <= hi)) {  // not a number somewhere: let every band look at it
    lo = -INFINITY;
    hi = INFINITY;
  }
  c.yMin = lo;
  c.yMax = hi;
  vertices_.insert(vertices_.end(), v, v + vertexCount);
  if (c.indexCount > 0) indices_.insert(indices_.end(), indices, indices + indexCount);
  c.pieceBegin = static_cast<int>(pieces_.size());
  Split(tex, vertices_.data() + c.vertexBegin, vertexCount,
        c.indexCount > 0 ? indices_.data() + c.indexBegin : nullptr, c.indexCount, additive,
        &pieces_);
  c.pieceEnd = static_cast<int>(pieces_.size());
  for (int k = c.pieceBegin; k < c.pieceEnd && !c.hides; ++k)
    c.hides = pieces_[static_cast<size_t>(k)].hides;
  commands_.push_back(c);
}

void SoftwareCanvas::Split(const SoftwareTexture* tex, const Vertex2D* v, int vertexCount,
                           const int* indices, int indexCount, bool additive,
                           std::vector<Piece>* out) {
  // Triangles replace the output only with an opaque picture (or none): other pictures only in
  // the opaque middles of the rectangles copied from them.
  const bool mayHide = !additive && (!tex || tex->anyOpaque());
  const bool trianglesMay = mayHide && (!tex || tex->opaque());
  auto add = [&](Piece::Kind kind, int at, std::initializer_list<int> corners) {
    Piece p;
    p.kind = kind;
    p.at = at;
    int k = 0;
    p.yMin = INFINITY;
    p.yMax = -INFINITY;
    for (int c : corners) {
      p.v[k++] = c;
      p.yMin = std::min(p.yMin, v[c].position.y);
      p.yMax = std::max(p.yMax, v[c].position.y);
    }
    if (!(p.yMin <= p.yMax)) {  // not a number somewhere: let every band look at it
      p.yMin = -INFINITY;
      p.yMax = INFINITY;
    }
    const Color& c0 = v[p.v[0]].color;
    p.hides = (kind == Piece::RECT ? mayHide : trianglesMay) && OpaqueAlpha(c0.a);
    // Shaded triangles blend pixel by pixel.
    for (int j = 1; j < k && p.hides && kind == Piece::TRIANGLE; ++j)
      p.hides = v[p.v[j]].color == c0;
    out->push_back(p);
  };
  if (indexCount <= 0) {
    for (int i = 0; i + 2 < vertexCount; i += 3) add(Piece::TRIANGLE, i, {i, i + 1, i + 2});
    return;
  }
  for (int i = 0; i + 2 < indexCount; i += 3) {
    const int* q = indices + i;
    if (i + 6 <= indexCount && IsRect(tex, v, vertexCount, q)) {
      add(Piece::RECT, i, {q[0], q[2]});
      i += 3;
      continue;
    }
    if (q[0] < 0 || q[1] < 0 || q[2] < 0 || q[0] >= vertexCount || q[1] >= vertexCount ||
        q[2] >= vertexCount)
      continue;
    int quad[4];
    if (i + 6 <= indexCount && QuadOf(v, vertexCount, q, quad)) {
      add(Piece::QUAD, i, {quad[0], quad[1], quad[2], quad[3]});
      i += 3;
      continue;
    }
    add(Piece::TRIANGLE, i, {q[0], q[1], q[2]});
  }
}

void SoftwareCanvas::DrawPiece(const SoftwareTexture* tex, const Vertex2D* v, int vertexCount,
                               const int* indices, const Piece& p, bool additive) {
  switch (p.kind) {
    case Piece::RECT:
      TryRect(tex, v, vertexCount, indices + p.at, additive);
      break;
    case Piece::QUAD:
      Triangle(tex, v[p.v[0]], v[p.v[1]], v[p.v[2]], additive, &v[p.v[3]]);
      break;
    case Piece::TRIANGLE:
      Triangle(tex, v[p.v[0]], v[p.v[1]], v[p.v[2]], additive);
      break;
  }
}

void SoftwareCanvas::Draw(const SoftwareTexture* tex, const Vertex2D* v, int vertexCount,
                          const int* indices, int indexCount, bool additive) {
  drawPieces_.clear();
  Split(tex, v, vertexCount, indices, indexCount, additive, &drawPieces_);
  for (const Piece& p : drawPieces_) DrawPiece(tex, v, vertexCount, indices, p, additive);
}

bool SoftwareCanvas::QuadOf(const Vertex2D* v, int vertexCount, const int* q, int quad[4]) {
  for (int k = 0; k < 6; ++k)
    if (q[k] < 0 || q[k] >= vertexCount) return false;
  // The second triangle shares an edge of the first and adds one corner.
  int added = -1, shared = 0;
  for (int k = 3; k < 6; ++k) {
    if (q[k] == q[0] || q[k] == q[1] || q[k] == q[2])
      ++shared;
    else
      added = q[k];
  }
  if (shared != 2 || added < 0) return false;
  // The first triangle turned so that its corner off the shared edge comes first.
  int t0 = q[0], t1 = q[1], t2 = q[2];
  for (int turn = 0; turn < 3; ++turn) {
    bool onShared = false;
    for (int k = 3; k < 6; ++k) onShared |= q[k] == t0;
    if (!onShared) break;
    int keep = t0;
    t0 = t1;
    t1 = t2;
    t2 = keep;
  }
  const Vertex2D &a = v[t0], &b = v[t1], &c = v[added], &d = v[t2];
  if (!(a.color == b.color && a.color == c.color && a.color == d.color)) return false;
  // Convex, corners in order round it.
  const Vector2 p[4] = {a.position, b.position, c.position, d.position};
  int sign = 0;
  for (int k = 0; k < 4; ++k) {
    Vector2 e0 = p[(k + 1) % 4] - p[k], e1 = p[(k + 2) % 4] - p[(k + 1) % 4];
    float cross = e0.x * e1.y - e0.y * e1.x;
    if (!(std::fabs(cross) > 1e-6f)) return false;
    int s = cross > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  // One flat mapping of the picture over both triangles: d's uv is where a, b and c put it.
  float area = TwiceArea(p[0], p[1], p[2]);
  if (area == 0) return false;
  auto at = [&](float f0, float f1, float f2) {
    float dx = ((f1 - f0) * (p[2].y - p[0].y) - (f2 - f0) * (p[1].y - p[0].y)) / area;
    float dy = ((f2 - f0) * (p[1].x - p[0].x) - (f1 - f0) * (p[2].x - p[0].x)) / area;
    return f0 + dx * (p[3].x - p[0].x) + dy * (p[3].y - p[0].y);
  };
  constexpr float UV_SLACK = 1.0f / 4096;  // a sixteenth of a texel of a 256 px picture
  if (!(std::fabs(at(a.uv.x, b.uv.x, c.uv.x) - d.uv.x) < UV_SLACK &&
        std::fabs(at(a.uv.y, b.uv.y, c.uv.y) - d.uv.y) < UV_SLACK))
    return false;
  quad[0] = t0;
  quad[1] = t1;
  quad[2] = added;
  quad[3] = t2;
  return true;
}

namespace {

// The parts of [a, b) outside the hidden run h, into parts; how many (0 to 2).
inline int VisibleParts(int a, int b, SoftwareCanvas::Span h, int parts[2][2]) {
  int n = 0;
  if (h.x0 >= h.x1 || h.x1 <= a || h.x0 >= b) {
    if (a < b) parts[n][0] = a, parts[n++][1] = b;
    return n;
  }
  if (a < h.x0) parts[n][0] = a, parts[n++][1] = h.x0;
  if (h.x1 < b) parts[n][0] = h.x1, parts[n++][1] = b;
  return n;
}

// Calls f(from, to) for the parts of [a, b) outside the hidden run [h0, h1).
template <class F>
inline void ForVisible(int a, int b, int h0, int h1, F&& f) {
  int parts[2][2];
  const int n = VisibleParts(a, b, SoftwareCanvas::Span{h0, h1}, parts);
  for (int k = 0; k < n; ++k) f(parts[k][0], parts[k][1]);
}

}  // namespace

bool SoftwareCanvas::AddHidden(Span* s, int x0, int x1) {
  if (x0 >= x1) return false;
  if (s->x0 >= s->x1) {
    *s = {x0, x1};
    return true;
  }
  if (x0 <= s->x1 && x1 >= s->x0) {
    if (x0 >= s->x0 && x1 <= s->x1) return false;
    *s = {std::min(x0, s->x0), std::max(x1, s->x1)};
    return true;
  }
  if (x1 - x0 <= s->x1 - s->x0) return false;
  *s = {x0, x1};
  return true;
}

struct SoftwareCanvas::RectPlan {
  const SoftwareTexture* tex = nullptr;
  int cx0 = 0, cx1 = 0, cy0 = 0, cy1 = 0;  // pixels drawn, clipped
  Tint tint;
  bool additive = false, replace = false;
  // Textured: where the rows and columns start in the picture and how fast they go.
  float uStart = 0, du = 1, dv = 1, vT = 0, fy0 = 0;
  int y0 = 0;
  int64_t u0 = 0, step = 65536;
  bool filtered = false;
  // Texture row under pixel row y (vv: its exact v).
  int TextureRow(int y, float* vv) const;
  // Pixels [kf, kl) from cx0 that show the texture row's non-clear texels, [ko0, ko1) those
  // that replace the output with its opaque middle (empty when blending).
  void Spans(const SoftwareTexture::RowSpan& span, int* kf, int* kl, int* ko0, int* ko1) const;
};

struct SoftwareCanvas::TriangleRows {
  struct Edge {
    Vector2 top, bottom;
    float slope;  // dx / dy, found once
    int row0, row1;
  } edges[4];
  int count = 0;
  int y0 = 0, y1 = 0;  // rows to look at, clipped
  // A triangle, or a convex quad (p3 given); false when no row of the clip is touched.
  bool Setup(Vector2 p0, Vector2 p1, Vector2 p2, int clipY0, int clipY1,
             const Vector2* p3 = nullptr);
  // Columns [xa, xb) of row y inside the triangle and the clip; false when there are none.
  bool Row(int y, int clipX0, int clipX1, int* xa, int* xb) const;
};

bool SoftwareCanvas::PlanRect(const SoftwareTexture* tex, const Vertex2D* v, int vertexCount,
                              const int* q, bool additive, RectPlan* p) const {
  if (!IsRect(tex, v, vertexCount, q)) return false;
  const Vertex2D &a = v[q[0]], &c = v[q[2]];
  bool leftIsA = a.position.x <= c.position.x, topIsA = a.position.y <= c.position.y;
  float fx0 = leftIsA ? a.position.x : c.position.x, fx1 = leftIsA ? c.position.x : a.position.x;
  float fy0 = topIsA ? a.position.y : c.position.y, fy1 = topIsA ? c.position.y : a.position.y;
  // Pixel centres inside the rectangle, the same rule as for triangles.
  int x0 = static_cast<int>(std::ceil(fx0 - 0.5f)), x1 = static_cast<int>(std::ceil(fx1 - 0.5f));
  int y0 = static_cast<int>(std::ceil(fy0 - 0.5f)), y1 = static_cast<int>(std::ceil(fy1 - 0.5f));
  p->tex = tex;
  p->cx0 = std::max(x0, clipX0_);
  p->cx1 = std::min(x1, clipX1_);
  p->cy0 = std::max(y0, clipY0_);
  p->cy1 = std::min(y1, clipY1_);
  if (p->cx0 >= p->cx1 || p->cy0 >= p->cy1) {
    p->cy1 = p->cy0;  // nothing to draw
    return true;
  }
  p->tint = MakeTint(a.color);
  p->additive = additive;
  // Opaque texels (or an opaque colour) under an opaque tint replace the output.
  p->replace = !additive && p->tint.a == 256;
  if (!tex) return true;
  // Texel coordinates of the rectangle's left, right, top and bottom edges.
  float uL = (leftIsA ? a.uv.x : c.uv.x) * tex->width();
  float uR = (leftIsA ? c.uv.x : a.uv.x) * tex->width();
  float vT = (topIsA ? a.uv.y : c.uv.y) * tex->height();
  float vB = (topIsA ? c.uv.y : a.uv.y) * tex->height();
  float du = (uR - uL) / std::max(1e-6f, fx1 - fx0), dv = (vB - vT) / std::max(1e-6f, fy1 - fy0);
  // Within a pixel of the source size: one texel per pixel, exactly.
  if (std::fabs(std::fabs(uR - uL) - (x1 - x0)) < 1.0f && x1 > x0) du = du > 0 ? 1.0f : -1.0f;
  if (std::fabs(std::fabs(vB - vT) - (y1 - y0)) < 1.0f && y1 > y0) dv = dv > 0 ? 1.0f : -1.0f;
  int tw = tex->width();
  // Heavily shrunk pictures are filtered; mildly scaled ones (particles, tiles) stay nearest,
  // which costs a third as much.
  bool shrink = std::fabs(du) > 2.5f || std::fabs(dv) > 2.5f;
  // Start at the first covered pixel's centre; exact one-to-one keeps the texel grid whole.
  p->uStart = (du == 1.0f || du == -1.0f) ? uL + (du > 0 ? 0.5f : -0.5f) + (p->cx0 - x0) * du
                                          : uL + (p->cx0 + 0.5f - fx0) * du;
  // Drifting less than half a texel across the visible part from one texel per pixel (a
  // backdrop scaled by a hair) reads as one to one from where the view begins. Small pictures
  // (icons) keep their exact scale.
  if (du != 1.0f && std::fabs(du - 1.0f) < 1.0f / 512 &&
      std::fabs(du - 1.0f) * static_cast<float>(p->cx1 - p->cx0) < 0.5f)
    du = 1.0f;
  p->du = du;
  p->dv = dv;
  p->vT = vT;
  p->fy0 = fy0;
  p->y0 = y0;
  // Nearest sampling in 16.16 fixed point: pixel k of a row shows texel
  // clamp((u0 + k step) >> 16, 0, tw - 1). One to one starts on the texel under the first
  // pixel's centre, whatever the rounding of the fixed point.
  p->u0 = du == 1.0f ? static_cast<int64_t>(std::floor(p->uStart)) * 65536
                     : static_cast<int64_t>(p->uStart * 65536.0f);
  p->step = static_cast<int64_t>(du * 65536.0f);
  // Squeezed only in height, one texel per pixel across, rows are picked nearest.
  int n = p->cx1 - p->cx0;
  p->filtered = shrink && !(du == 1.0f && (p->u0 >> 16) >= 0 && (p->u0 >> 16) + n <= tw);
  return true;
}

int SoftwareCanvas::RectPlan::TextureRow(int y, float* vv) const {
  *vv = (dv == 1.0f || dv == -1.0f) ? vT + (dv > 0 ? 0.5f : -0.5f) + (y - y0) * dv
                                    : vT + (y + 0.5f - fy0) * dv;
  return std::clamp(static_cast<int>(std::floor(*vv)), 0, tex->height() - 1);
}

void SoftwareCanvas::RectPlan::Spans(const SoftwareTexture::RowSpan& span, int* kf, int* kl,
                                     int* ko0, int* ko1) const {
  int n = cx1 - cx0, tw = tex->width();
  *kf = FirstPixelAtTexel(span.first, u0, step, tw, n);
  *kl = FirstPixelAtTexel(span.last, u0, step, tw, n);
  *ko0 = std::clamp(FirstPixelAtTexel(span.opaqueBegin, u0, step, tw, n), *kf, *kl);
  *ko1 = std::clamp(FirstPixelAtTexel(span.opaqueEnd, u0, step, tw, n), *ko0, *kl);
  if (!replace) *ko0 = *ko1 = *kl;  // everything blends
}

// Two triangles (a, b, c) (a, c, d) forming an axis-aligned rectangle with an axis-aligned
// texture region and one colour: copied row by row.
bool SoftwareCanvas::TryRect(const SoftwareTexture* tex, const Vertex2D* v, int vertexCount,
                             const int* q, bool additive) {
  RectPlan p;
  if (!PlanRect(tex, v, vertexCount, q, additive, &p)) return false;
  const int cx0 = p.cx0, cx1 = p.cx1, cy0 = p.cy0, cy1 = p.cy1;
  if (cy0 >= cy1) return true;
  const Tint& tint = p.tint;
  // The hidden run of row y, in pixels from cx0.
  auto hiddenOf = [&](int y, int* h0, int* h1) {
    *h0 = *h1 = 0;
    if (!hidden_) return;
    const Span& s = hidden_[y - bandY0_];
    *h0 = s.x0 - cx0;
    *h1 = s.x1 - cx0;
  };
  // A first draw that hides every pixel behind opaque ones (the sky) makes the Clear moot.
  bool mayCover = clearPending_ && cx0 == 0 && cy0 == bandY0_ && cx1 == w_ && cy1 == bandY1_ &&
                  !additive && tint.a == 256;
  if (mayCover && !tex)
    clearPending_ = false;  // an opaque colour over everything
  else if (!mayCover)
    FlushClear();
  const int n = cx1 - cx0;
  if (!tex) {
    uint32_t s = Solid(tint);
    bool fill = (s >> 24) == 255 && !additive;
    if (!fill) {
      if (row_.size() < static_cast<size_t>(n)) row_.resize(static_cast<size_t>(n));
      std::fill(row_.begin(), row_.begin() + n, s);
    }
    for (int y = cy0; y < cy1; ++y) {
      uint32_t* row = &px_[static_cast<size_t>(y) * w_] + cx0;
      int h0, h1;
      hiddenOf(y, &h0, &h1);
      ForVisible(0, n, h0, h1, [&](int a, int b) {
        if (fill)
          std::fill(row + a, row + b, s);
        else
          BlendRow(row + a, row_.data() + a, b - a, Tint{}, additive);
      });
    }
    return true;
  }
  const uint32_t* src = tex->pixels().data();
  const int tw = tex->width(), th = tex->height();
  const int64_t u0 = p.u0, step = p.step;
  if (mayCover) {
    // Every texel the draw shows must be opaque (a picture may still have soft borders
    // outside the view).
    bool covers = tex->opaque();
    if (!covers && !p.filtered) {
      auto texel = [&](int k) {
        return static_cast<int>(std::clamp<int64_t>((u0 + k * step) >> 16, 0, tw - 1));
      };
      int lo = std::min(texel(0), texel(n - 1)), hi = std::max(texel(0), texel(n - 1));
      covers = true;
      float vv;
      for (int y = cy0; y < cy1 && covers; ++y) {
        const SoftwareTexture::RowSpan& span = tex->rowSpan(p.TextureRow(y, &vv));
        covers = span.opaqueBegin <= lo && hi < span.opaqueEnd;
      }
    }
    if (covers)
      clearPending_ = false;
    else
      FlushClear();
  }
  if (tex->opaque() && tint.white && p.replace && !p.filtered && step == 65536 && (u0 >> 16) >= 0 &&
      (u0 >> 16) + n <= tw) {
    // An opaque picture one texel per pixel across (ground tiles, the sky): each row is a copy.
    const uint32_t* first = src + (u0 >> 16);
    for (int y = cy0; y < cy1; ++y) {
      float vv;
      const uint32_t* from = first + static_cast<size_t>(p.TextureRow(y, &vv)) * tw;
      uint32_t* row = &px_[static_cast<size_t>(y) * w_] + cx0;
      int h0, h1;
      hiddenOf(y, &h0, &h1);
      int parts[2][2];
      const int np = VisibleParts(0, n, Span{h0, h1}, parts);
      for (int part = 0; part < np; ++part)
        std::memcpy(row + parts[part][0], from + parts[part][0],
                    static_cast<size_t>(parts[part][1] - parts[part][0]) * 4);
    }
    return true;
  }
  if (row_.size() < static_cast<size_t>(n)) row_.resize(static_cast<size_t>(n));
  uint32_t* gathered = row_.data();
  // Texels of texture row gatheredTy for pixels [gatheredA, gatheredB) are in row_.
  int gatheredTy = -1, gatheredA = 0, gatheredB = 0;
  // The row drawn before, its texture row and its hidden run (from cx0).
  int prevTy = -1, prevY = -1, prevH0 = 0, prevH1 = 0;
  int spansTy = -1, kf = 0, kl = 0, ko0 = 0, ko1 = 0;  // the spans of texture row spansTy
  for (int y = cy0; y < cy1; ++y) {
    float vv;
    int ty = p.TextureRow(y, &vv);
    const uint32_t* srow = src + static_cast<size_t>(ty) * tw;
    uint32_t* row = &px_[static_cast<size_t>(y) * w_] + cx0;
    int h0, h1;
    hiddenOf(y, &h0, &h1);
    if (p.filtered) {
      // Shrunk pictures (the interface below its reference size) are filtered.
      ForVisible(0, n, h0, h1, [&](int a, int b) {
        float uu = p.uStart + static_cast<float>(a) * p.du;
        for (int k = a; k < b; ++k, uu += p.du) gathered[k] = Bilinear(src, tw, th, uu, vv);
        BlendRow(row + a, gathered + a, b - a, tint, additive);
      });
      continue;
    }
    const SoftwareTexture::RowSpan& span = tex->rowSpan(ty);
    if (span.first >= span.last) continue;  // an all-clear row changes nothing
    if (step <= 0) {
      // Mirrored: gather the whole row and let the blend skip what is clear.
      ForVisible(0, n, h0, h1, [&](int a, int b) {
        for (int k = a; k < b; ++k)
          gathered[k] = srow[std::clamp<int64_t>((u0 + k * step) >> 16, 0, tw - 1)];
        BlendRow(row + a, gathered + a, b - a, tint, additive);
      });
      continue;
    }
    // Pixels [kf, kl) show the row's non-clear texels, [ko0, ko1) its opaque middle; an
    // enlarged picture repeats its rows, and their spans with them.
    if (ty != spansTy) {
      p.Spans(span, &kf, &kl, &ko0, &ko1);
      spansTy = ty;
    }
    if (kf >= kl) continue;
    // The row above shows the same texels wherever it was drawn.
    bool sameAsAbove = ty == prevTy && prevY == y - 1;
    int parts[2][2];
    const int np = VisibleParts(kf, kl, Span{h0, h1}, parts);
    for (int part = 0; part < np; ++part) {
      const int pf = parts[part][0], pl = parts[part][1];
      int po0 = std::clamp(ko0, pf, pl), po1 = std::clamp(ko1, po0, pl);
      // Texels for pixels [pf, pl): straight from the texture at one texel per pixel, else
      // gathered once per texture row (magnified rows repeat).
      const uint32_t* run;  // run[k] for pixel k
      int64_t uf = u0 + pf * step, ul = u0 + static_cast<int64_t>(pl - 1) * step;
      bool direct = step == 65536 && (uf >> 16) >= 0 && (ul >> 16) < tw;
      if (direct) {
        run = srow + (uf >> 16) - pf;
      } else if (step == 65536 && (uf >> 16) >= 0 && (uf >> 16) < tw) {
        // One to one but a pixel wider than the picture: the last texel repeats.
        int inRange = std::min(pl - pf, tw - static_cast<int>(uf >> 16));
        std::memcpy(gathered + pf, srow + (uf >> 16), static_cast<size_t>(inRange) * 4);
        std::fill(gathered + pf + inRange, gathered + pl, srow[tw - 1]);
        gatheredTy = -1;
        run = gathered;
      } else if (po0 == po1 && uf >= 0 && (ul >> 16) < tw) {
        // Everything blends (a tinted puff): texels are picked as they are blended.
        BlendRowNearest(row + pf, srow, uf, step, pl - pf, tint, additive);
        continue;
      } else {
        if (ty != gatheredTy || pf < gatheredA || pl > gatheredB) {
          int64_t u = uf;
          bool inside = u >= 0 && (ul >> 16) < tw;
          if (step < 16384) {
            // Enlarged four times or more: each texel covers a run of pixels.
            int tLast = static_cast<int>(std::clamp<int64_t>(ul >> 16, 0, tw - 1));
            int k = pf;
            for (int t = static_cast<int>(std::clamp<int64_t>(u >> 16, 0, tw - 1)); k < pl; ++t) {
              int end = t >= tLast ? pl : std::min(pl, FirstPixelAtTexel(t + 1, u0, step, tw, n));
              std::fill(gathered + k, gathered + std::max(k, end), srow[t]);
              k = std::max(k, end);
            }
          } else if (inside) {
            for (int k = pf; k < pl; ++k, u += step) gathered[k] = srow[u >> 16];
          } else {
            for (int k = pf; k < pl; ++k, u += step)
              gathered[k] = srow[std::clamp<int64_t>(u >> 16, 0, tw - 1)];
          }
          gatheredTy = ty;
          gatheredA = pf;
          gatheredB = pl;
        }
        run = gathered;
      }
      if (po0 > pf) BlendRow(row + pf, run + pf, po0 - pf, tint, additive);
      if (po1 > po0) {
        bool aboveWhole = prevH0 >= prevH1 || prevH1 <= po0 || prevH0 >= po1;
        if (sameAsAbove && aboveWhole)
          std::memcpy(row + po0, row - w_ + po0, static_cast<size_t>(po1 - po0) * 4);
        else
          TintRow(row + po0, run + po0, po1 - po0, tint);
      }
      if (pl > po1) BlendRow(row + po1, run + po1, pl - po1, tint, additive);
    }
    prevTy = ty;
    prevY = y;
    prevH0 = h0;
    prevH1 = h1;
  }
  return true;
}

bool SoftwareCanvas::TriangleRows::Setup(Vector2 p0, Vector2 p1, Vector2 p2, int clipY0, int clipY1,
                                         const Vector2* p3) {
  count = p3 ? 4 : 3;
  float ymin = std::min({p0.y, p1.y, p2.y}), ymax = std::max({p0.y, p1.y, p2.y});
  if (p3) {
    ymin = std::min(ymin, p3->y);
    ymax = std::max(ymax, p3->y);
  }
  y0 = std::max(clipY0, static_cast<int>(std::ceil(ymin - 0.5f)));
  y1 = std::min(clipY1, static_cast<int>(std::ceil(ymax - 0.5f)));
  if (y0 >= y1) return false;
  // Edges with their end points ordered by y, so that two triangles sharing an edge compute
  // bit-identical crossings.
  const Vector2 pts[4] = {p0, p1, p2, p3 ? *p3 : p0};
  for (int i = 0; i < count; ++i) {
    Vector2 e0 = pts[i], e1 = pts[(i + 1) % count];
    bool swap = e0.y > e1.y || (e0.y == e1.y && e0.x > e1.x);
    Edge& e = edges[i];
    e.top = swap ? e1 : e0;
    e.bottom = swap ? e0 : e1;
    // Level edges never cross a row centre; their slope is never read.
    e.slope = e.bottom.y > e.top.y ? (e.bottom.x - e.top.x) / (e.bottom.y - e.top.y) : 0;
    // Rows whose centre y + 0.5 lies in [top.y, bottom.y), found once with the same test.
    auto firstRowAtOrBelow = [](float edgeY) {
      int r = static_cast<int>(std::ceil(std::clamp(edgeY, -1.0e7f, 1.0e7f) - 0.5f));
      while (static_cast<float>(r) + 0.5f < edgeY) ++r;
      while (static_cast<float>(r - 1) + 0.5f >= edgeY) --r;
      return r;
    };
    e.row0 = firstRowAtOrBelow(e.top.y);
    e.row1 = firstRowAtOrBelow(e.bottom.y);
  }
  return true;
}

bool SoftwareCanvas::TriangleRows::Row(int y, int clipX0, int clipX1, int* xa, int* xb) const {
  float yc = y + 0.5f;
  float xs[2];
  int found = 0;
  for (int i = 0; i < count; ++i) {
    const Edge& e = edges[i];
    if (y < e.row0 || y >= e.row1 || found == 2) continue;
    xs[found++] = e.top.x + (yc - e.top.y) * e.slope;
  }
  if (found < 2) return false;
  float xl = std::min(xs[0], xs[1]), xr = std::max(xs[0], xs[1]);
  *xa = std::max(clipX0, CeilToInt(xl - 0.5f));
  *xb = std::min(clipX1, CeilToInt(xr - 0.5f));
  return *xa < *xb;
}

void SoftwareCanvas::Triangle(const SoftwareTexture* tex, const Vertex2D& a, const Vertex2D& b,
                              const Vertex2D& c, bool additive, const Vertex2D* d) {
  Vector2 p0 = a.position, p1 = b.position, p2 = c.position;
  float area = TwiceArea(p0, p1, p2);
  if (area == 0) return;
  TriangleRows rows;
  if (!rows.Setup(p0, p1, p2, clipY0_, clipY1_, d ? &d->position : nullptr)) return;
  FlushClear();

  // Linear attributes over the triangle: f(x, y) = f0 + dfdx (x - x0) + dfdy (y - y0).
  auto grad = [&](float f0, float f1, float f2, float* dx, float* dy) {
    *dx = ((f1 - f0) * (p2.y - p0.y) - (f2 - f0) * (p1.y - p0.y)) / area;
    *dy = ((f2 - f0) * (p1.x - p0.x) - (f1 - f0) * (p2.x - p0.x)) / area;
  };
  int tw = tex ? tex->width() : 1, th = tex ? tex->height() : 1;
  float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
  if (tex) {
    grad(a.uv.x * tw, b.uv.x * tw, c.uv.x * tw, &dudx, &dudy);
    grad(a.uv.y * th, b.uv.y * th, c.uv.y * th, &dvdx, &dvdy);
  }
  bool flat = a.color == b.color && a.color == c.color;
  // Upright and close to one texel per pixel (tiles, strips along x): nearest is exact enough.
  // Turned or scaled pictures are filtered, so a tilted tank keeps smooth outlines.
  auto near1 = [](float d) { return std::fabs(std::fabs(d) - 1) < 0.05f; };
  bool smooth =
      tex && !(near1(dudx) && near1(dvdy) && std::fabs(dudy) < 0.05f && std::fabs(dvdx) < 0.05f);
  // Sheared only in v (a strip along a slope): columns stay one texel per pixel, so filtering
  // across v alone keeps the outlines smooth at half the cost.
  bool sheared = smooth && near1(dudx) && std::fabs(dudy) < 0.05f;
  float g[4][2] = {};
  if (!flat) {
    grad(a.color.r, b.color.r, c.color.r, &g[0][0], &g[0][1]);
    grad(a.color.g, b.color.g, c.color.g, &g[1][0], &g[1][1]);
    grad(a.color.b, b.color.b, c.color.b, &g[2][0], &g[2][1]);
    grad(a.color.a, b.color.a, c.color.a, &g[3][0], &g[3][1]);
  }
  const Tint tint0 = MakeTint(a.color);
  const uint32_t solid0 = Solid(tint0);
  const uint32_t* src = tex ? tex->pixels().data() : nullptr;
  int solidRun = 0;  // pixels of solidRow_ holding the colour
  // Steps along a row in 16.16, rounded (an upright picture has exactly no v step).
  const auto su = static_cast<int32_t>(std::lround(std::clamp(dudx, -1.0e4f, 1.0e4f) * 65536.0f));
  const auto sv = static_cast<int32_t>(std::lround(std::clamp(dvdx, -1.0e4f, 1.0e4f) * 65536.0f));
  if (row_.size() < static_cast<size_t>(w_)) row_.resize(static_cast<size_t>(w_));
  uint32_t* gathered = row_.data();

  for (int y = rows.y0; y < rows.y1; ++y) {
    int ra, rb;
    if (!rows.Row(y, clipX0_, clipX1_, &ra, &rb)) continue;
    uint32_t* row = &px_[static_cast<size_t>(y) * w_];
    const float yc = y + 0.5f;
    int parts[2][2];
    const int np = VisibleParts(ra, rb, hidden_ ? hidden_[y - bandY0_] : Span{}, parts);
    for (int part = 0; part < np; ++part) {
      const int xa = parts[part][0], xb = parts[part][1];
      float ox = xa + 0.5f - p0.x, oy = yc - p0.y;
      float u = a.uv.x * tw + dudx * ox + dudy * oy, v = a.uv.y * th + dvdx * ox + dvdy * oy;
      int n = xb - xa;
      if (flat) {
        // One colour over the span: gather the texels, then blend the run in one go.
        if (src) {
          const uint32_t* run = gathered;
          // Stepped in 16.16 fixed point along the span.
          if (sheared) {
            LinearVRow(src, tw, th, ToFixed(u), su, ToFixed(v - 0.5f), sv, n, gathered);
          } else if (smooth) {
            BilinearRow(src, tw, th, ToFixed(u - 0.5f), ToFixed(v - 0.5f), su, sv, n, gathered);
          } else if (sv == 0) {
            // Upright: the whole span reads one texture row.
            int32_t fu = ToFixed(u);
            const uint32_t* srow =
                src + static_cast<size_t>(std::clamp(ToFixed(v) >> 16, 0, th - 1)) * tw;
            // Drifting less than half a texel over the span from one texel per pixel (a strip's
            // tiles are rarely a whole number of pixels long) reads as one to one.
            int32_t step = su;
            int64_t off = std::abs(static_cast<int64_t>(step) - 65536);
            if (off * n < 32768 && off < 128) step = 65536;
            int32_t fuEnd = fu + (n - 1) * step;
            bool inside = std::min(fu, fuEnd) >= 0 && (std::max(fu, fuEnd) >> 16) < tw;
            if (inside && step == 65536) {
              run = srow + (fu >> 16);  // one texel per pixel: straight from the texture
            } else if (inside) {
              for (int k = 0; k < n; ++k, fu += step) gathered[k] = srow[fu >> 16];
            } else {
              for (int k = 0; k < n; ++k, fu += step)
                gathered[k] = srow[std::clamp(fu >> 16, 0, tw - 1)];
            }
          } else {
            int32_t fu = ToFixed(u), fv = ToFixed(v);
            for (int k = 0; k < n; ++k, fu += su, fv += sv) {
              int tx = std::clamp(fu >> 16, 0, tw - 1);
              int ty = std::clamp(fv >> 16, 0, th - 1);
              gathered[k] = src[static_cast<size_t>(ty) * tw + tx];
            }
          }
          if (tex->opaque() && tint0.white && !additive)
            std::memcpy(row + xa, run, static_cast<size_t>(n) * 4);
          else
            BlendRow(row + xa, run, n, tint0, additive);
        } else if ((solid0 >> 24) == 255 && !additive) {
          std::fill(row + xa, row + xb, solid0);
        } else {
          // A run of the colour, made once for the triangle and lengthened as rows widen.
          if (n > solidRun) {
            if (solidRow_.size() < static_cast<size_t>(n)) solidRow_.resize(static_cast<size_t>(n));
            std::fill(solidRow_.begin() + solidRun, solidRow_.begin() + n, solid0);
            solidRun = n;
          }
          BlendRow(row + xa, solidRow_.data(), n, Tint{}, additive);
        }
        continue;
      }
      float col[4] = {
          a.color.r + g[0][0] * ox + g[0][1] * oy, a.color.g + g[1][0] * ox + g[1][1] * oy,
          a.color.b + g[2][0] * ox + g[2][1] * oy, a.color.a + g[3][0] * ox + g[3][1] * oy};
      for (int x = xa; x < xb; ++x) {
        Tint tint = MakeTint({col[0], col[1], col[2], col[3]});
        uint32_t s = Solid(tint);
        for (int k = 0; k < 4; ++k) col[k] += g[k][0];
        if (src) {
          int tx = std::clamp(static_cast<int>(u), 0, tw - 1);
          int ty = std::clamp(static_cast<int>(v), 0, th - 1);
          s = src[static_cast<size_t>(ty) * tw + tx];
          if (!tint.white) s = Apply(s, tint);
          u += dudx;
          v += dvdx;
        }
        // Clear texels change nothing; opaque ones replace (premultiplied pixels).
        if (s == 0) continue;
        if (!additive && (s >> 24) == 255) {
          row[x] = s;
          continue;
        }
        row[x] = additive ? Add(row[x], s) : Over(row[x], s);
      }
    }
  }
}

bool SoftwareCanvas::CoverRect(const RectPlan& p, Span* rows) const {
  bool changed = false;
  if (!p.replace || p.cy0 >= p.cy1) return false;
  if (!p.tex) {
    for (int y = p.cy0; y < p.cy1; ++y) changed |= AddHidden(&rows[y - bandY0_], p.cx0, p.cx1);
    return changed;
  }
  if (p.filtered || p.step <= 0) return false;
  if (p.tex->opaque()) {  // every texel replaces the output
    for (int y = p.cy0; y < p.cy1; ++y) changed |= AddHidden(&rows[y - bandY0_], p.cx0, p.cx1);
    return changed;
  }
  for (int y = p.cy0; y < p.cy1; ++y) {
    float vv;
    const SoftwareTexture::RowSpan& span = p.tex->rowSpan(p.TextureRow(y, &vv));
    if (span.first >= span.last) continue;
    int kf, kl, ko0, ko1;
    p.Spans(span, &kf, &kl, &ko0, &ko1);
    if (kf >= kl) continue;
    changed |= AddHidden(&rows[y - bandY0_], p.cx0 + ko0, p.cx0 + ko1);
  }
  return changed;
}

bool SoftwareCanvas::CoverTriangle(const SoftwareTexture* tex, const Vertex2D& a, const Vertex2D& b,
                                   const Vertex2D& c, Span* rows, const Vertex2D* d) const {
  if (!(a.color == b.color && a.color == c.color)) return false;
  Tint tint = MakeTint(a.color);
  // What the draw writes without reading the output: an opaque picture untinted, or an
  // opaque colour.
  if (tex ? !(tex->opaque() && tint.white) : tint.a != 256) return false;
  if (TwiceArea(a.position, b.position, c.position) == 0) return false;
  TriangleRows tr;
  if (!tr.Setup(a.position, b.position, c.position, clipY0_, clipY1_, d ? &d->position : nullptr))
    return false;
  bool changed = false;
  for (int y = tr.y0; y < tr.y1; ++y) {
    int xa, xb;
    if (tr.Row(y, clipX0_, clipX1_, &xa, &xb)) changed |= AddHidden(&rows[y - bandY0_], xa, xb);
  }
  return changed;
}

bool SoftwareCanvas::Cover(const Command& cmd, Span* rows) {
  const Vertex2D* v = vertices_.data() + cmd.vertexBegin;
  const int* q = cmd.indexCount > 0 ? indices_.data() + cmd.indexBegin : nullptr;
  bool changed = false;
  for (int k = cmd.pieceBegin; k < cmd.pieceEnd; ++k) {
    const Piece& p = pieces_[static_cast<size_t>(k)];
    if (!p.hides || p.yMax < bandY0_ - 1 || p.yMin > bandY1_ + 1) continue;
    if (p.kind == Piece::RECT) {
      RectPlan plan;
      if (PlanRect(cmd.tex, v, cmd.vertexCount, q + p.at, false, &plan))
        changed |= CoverRect(plan, rows);
    } else {
      changed |= CoverTriangle(cmd.tex, v[p.v[0]], v[p.v[1]], v[p.v[2]], rows,
                               p.kind == Piece::QUAD ? &v[p.v[3]] : nullptr);
    }
  }
  return changed;
}

void SoftwareCanvas::FindHidden() {
  const int rows = bandY1_ - bandY0_;
  hiddenOf_.assign(commands_.size(), -1);
  hiddenRows_.clear();
  scratchRows_.resize(static_cast<size_t>(BAND_ROWS));
  int current = -1;  // what every later draw hides, as a snapshot in hiddenRows_
  for (size_t i = commands_.size(); i-- > 0;) {
    const Command& c = commands_[i];
    if (c.kind != Command::DRAW || c.yMax < bandY0_ - 1 || c.yMin > bandY1_ + 1) continue;
    hiddenOf_[i] = current;
    if (!c.hides) continue;
    if (current >= 0)
      std::copy_n(hiddenRows_.begin() + current * BAND_ROWS, rows, scratchRows_.begin());
    else
      std::fill_n(scratchRows_.begin(), rows, Span{});
    clipX0_ = c.x0;
    clipX1_ = c.x1;
    clipY0_ = std::max(c.y0, bandY0_);
    clipY1_ = std::max(clipY0_, std::min(c.y1, bandY1_));
    if (!Cover(c, scratchRows_.data())) continue;
    current = static_cast<int>(hiddenRows_.size() / BAND_ROWS);
    hiddenRows_.insert(hiddenRows_.end(), scratchRows_.begin(), scratchRows_.begin() + BAND_ROWS);
  }
}
