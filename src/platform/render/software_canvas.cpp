#include "platform/render/software_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/software_pixels.h"

using namespace raster;

SoftwareTexture::SoftwareTexture(int width, int height, const uint32_t* rgba)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(rgba);
  for (size_t i = 0; i < px_.size(); ++i) {
    uint32_t r = bytes[4 * i], g = bytes[4 * i + 1], b = bytes[4 * i + 2], a = bytes[4 * i + 3];
    if (a != 255) opaque_ = false;
    px_[i] = (a << 24) | (((r * a + 127) / 255) << 16) | (((g * a + 127) / 255) << 8) |
             ((b * a + 127) / 255);
  }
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
  }
}

namespace {
// Rows per band: 48 rows of a 1920 px target are 360 KB, which stay in a core's own cache.
constexpr int kBandRows = 48;
// Recorded vertices beyond which the draws are carried out early (a frame far from normal).
constexpr size_t kMaxRecordedVertices = size_t{1} << 21;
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
  for (int by = 0; by < h_; by += kBandRows) {
    bandY0_ = by;
    bandY1_ = std::min(h_, by + kBandRows);
    userX0_ = firstX0;
    userY0_ = firstY0;
    userX1_ = firstX1;
    userY1_ = firstY1;
    ApplyClip();
    clearPending_ = frameCleared_;
    for (const Command& c : commands_) {
      if (c.kind == Command::CLIP) {
        userX0_ = c.x0;
        userY0_ = c.y0;
        userX1_ = c.x1;
        userY1_ = c.y1;
        ApplyClip();
        continue;
      }
      if (c.yMax < bandY0_ - 1 || c.yMin > bandY1_ + 1) continue;
      Draw(c.tex, vertices_.data() + c.vertexBegin, c.vertexCount,
           c.indexCount > 0 ? indices_.data() + c.indexBegin : nullptr, c.indexCount, c.additive);
    }
    FlushClear();  // a band nothing covered
  }
  bandY0_ = 0;
  bandY1_ = h_;
  ApplyClip();
  frameCleared_ = false;
  commands_.clear();
  vertices_.clear();
  indices_.clear();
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
    Command c;
    c.kind = Command::CLIP;
    c.x0 = userX0_;
    c.y0 = userY0_;
    c.x1 = userX1_;
    c.y1 = userY1_;
    commands_.push_back(c);
    return;
  }
  ApplyClip();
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
  if (vertices_.size() + static_cast<size_t>(vertexCount) > kMaxRecordedVertices) {
    // Carry out what is there and go on recording after it, on a target no longer cleared.
    Finish();
  }
  if (commands_.empty() || commands_.front().kind != Command::CLIP) {
    // The first command says which clip the frame starts with.
    Command c;
    c.kind = Command::CLIP;
    c.x0 = userX0_;
    c.y0 = userY0_;
    c.x1 = userX1_;
    c.y1 = userY1_;
    commands_.insert(commands_.begin(), c);
  }
  Command c;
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
  commands_.push_back(c);
}

void SoftwareCanvas::Draw(const SoftwareTexture* tex, const Vertex2D* v, int vertexCount,
                          const int* indices, int indexCount, bool additive) {
  if (indexCount <= 0) {
    for (int i = 0; i + 2 < vertexCount; i += 3) Triangle(tex, v[i], v[i + 1], v[i + 2], additive);
    return;
  }
  for (int i = 0; i + 2 < indexCount; i += 3) {
    if (i + 6 <= indexCount && TryRect(tex, v, indices + i, additive)) {
      i += 3;
      continue;
    }
    int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount)
      continue;
    Triangle(tex, v[a], v[b], v[c], additive);
  }
}

// Two triangles (a, b, c) (a, c, d) forming an axis-aligned rectangle with an axis-aligned
// texture region and one colour: copied row by row.
bool SoftwareCanvas::TryRect(const SoftwareTexture* tex, const Vertex2D* v, const int* q,
                             bool additive) {
  if (q[3] != q[0] || q[4] != q[2]) return false;
  const Vertex2D &a = v[q[0]], &b = v[q[1]], &c = v[q[2]], &d = v[q[5]];
  if (!(a.color == b.color && a.color == c.color && a.color == d.color)) return false;
  if (!(a.position.y == b.position.y && b.position.x == c.position.x &&
        c.position.y == d.position.y && d.position.x == a.position.x))
    return false;
  if (tex && !(a.uv.y == b.uv.y && b.uv.x == c.uv.x && c.uv.y == d.uv.y && d.uv.x == a.uv.x))
    return false;
  bool leftIsA = a.position.x <= c.position.x, topIsA = a.position.y <= c.position.y;
  float fx0 = leftIsA ? a.position.x : c.position.x, fx1 = leftIsA ? c.position.x : a.position.x;
  float fy0 = topIsA ? a.position.y : c.position.y, fy1 = topIsA ? c.position.y : a.position.y;
  // Pixel centres inside the rectangle, the same rule as for triangles.
  int x0 = static_cast<int>(std::ceil(fx0 - 0.5f)), x1 = static_cast<int>(std::ceil(fx1 - 0.5f));
  int y0 = static_cast<int>(std::ceil(fy0 - 0.5f)), y1 = static_cast<int>(std::ceil(fy1 - 0.5f));
  int cx0 = std::max(x0, clipX0_), cx1 = std::min(x1, clipX1_);
  int cy0 = std::max(y0, clipY0_), cy1 = std::min(y1, clipY1_);
  if (cx0 >= cx1 || cy0 >= cy1) return true;
  Tint tint = MakeTint(a.color);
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
    if (!fill) row_.assign(static_cast<size_t>(n), s);
    for (int y = cy0; y < cy1; ++y) {
      uint32_t* row = &px_[static_cast<size_t>(y) * w_];
      if (fill)
        std::fill(row + cx0, row + cx1, s);
      else
        BlendRow(row + cx0, row_.data(), n, Tint{}, additive);
    }
    return true;
  }
  // Texel coordinates of the rectangle's left, right, top and bottom edges.
  float uL = (leftIsA ? a.uv.x : c.uv.x) * tex->width();
  float uR = (leftIsA ? c.uv.x : a.uv.x) * tex->width();
  float vT = (topIsA ? a.uv.y : c.uv.y) * tex->height();
  float vB = (topIsA ? c.uv.y : a.uv.y) * tex->height();
  float du = (uR - uL) / std::max(1e-6f, fx1 - fx0), dv = (vB - vT) / std::max(1e-6f, fy1 - fy0);
  // Within a pixel of the source size: one texel per pixel, exactly.
  if (std::fabs(std::fabs(uR - uL) - (x1 - x0)) < 1.0f && x1 > x0) du = du > 0 ? 1.0f : -1.0f;
  if (std::fabs(std::fabs(vB - vT) - (y1 - y0)) < 1.0f && y1 > y0) dv = dv > 0 ? 1.0f : -1.0f;
  const uint32_t* src = tex->pixels().data();
  int tw = tex->width(), th = tex->height();
  // Heavily shrunk pictures are filtered; mildly scaled ones (particles, tiles) stay nearest,
  // which costs a third as much.
  bool shrink = std::fabs(du) > 2.5f || std::fabs(dv) > 2.5f;
  // Start at the first covered pixel's centre; exact one-to-one keeps the texel grid whole.
  float uStart = (du == 1.0f || du == -1.0f) ? uL + (du > 0 ? 0.5f : -0.5f) + (cx0 - x0) * du
                                             : uL + (cx0 + 0.5f - fx0) * du;
  // Drifting less than half a texel across the visible part from one texel per pixel (a
  // backdrop scaled by a hair) reads as one to one from where the view begins. Small pictures
  // (icons) keep their exact scale.
  if (du != 1.0f && std::fabs(du - 1.0f) < 1.0f / 512 &&
      std::fabs(du - 1.0f) * static_cast<float>(cx1 - cx0) < 0.5f)
    du = 1.0f;
  // Nearest sampling in 16.16 fixed point: pixel k of a row shows texel
  // clamp((u0 + k step) >> 16, 0, tw - 1). One to one starts on the texel under the first
  // pixel's centre, whatever the rounding of the fixed point.
  const int64_t u0 = du == 1.0f ? static_cast<int64_t>(std::floor(uStart)) * 65536
                                : static_cast<int64_t>(uStart * 65536.0f);
  const int64_t step = static_cast<int64_t>(du * 65536.0f);
  // Opaque texels under an opaque tint replace the output: no need to read it.
  const bool replace = !additive && tint.a == 256;
  // Squeezed only in height, one texel per pixel across, rows are picked nearest.
  const bool filtered = shrink && !(du == 1.0f && (u0 >> 16) >= 0 && (u0 >> 16) + n <= tw);
  auto rowOf = [&](int y, float* vv) {
    *vv = (dv == 1.0f || dv == -1.0f) ? vT + (dv > 0 ? 0.5f : -0.5f) + (y - y0) * dv
                                      : vT + (y + 0.5f - fy0) * dv;
    return std::clamp(static_cast<int>(std::floor(*vv)), 0, th - 1);
  };
  if (mayCover) {
    // Every texel the draw shows must be opaque (a picture may still have soft borders
    // outside the view).
    bool covers = tex->opaque();
    if (!covers && !filtered) {
      auto texel = [&](int k) {
        return static_cast<int>(std::clamp<int64_t>((u0 + k * step) >> 16, 0, tw - 1));
      };
      int lo = std::min(texel(0), texel(n - 1)), hi = std::max(texel(0), texel(n - 1));
      covers = true;
      float vv;
      for (int y = cy0; y < cy1 && covers; ++y) {
        const SoftwareTexture::RowSpan& span = tex->rowSpan(rowOf(y, &vv));
        covers = span.opaqueBegin <= lo && hi < span.opaqueEnd;
      }
    }
    if (covers)
      clearPending_ = false;
    else
      FlushClear();
  }
  int prevTy = -1;
  int prevY = -1;
  for (int y = cy0; y < cy1; ++y) {
    float vv;
    int ty = rowOf(y, &vv);
    const uint32_t* srow = src + static_cast<size_t>(ty) * tw;
    uint32_t* row = &px_[static_cast<size_t>(y) * w_] + cx0;
    if (filtered) {
      // Shrunk pictures (the interface below its reference size) are filtered.
      row_.resize(static_cast<size_t>(n));
      float uu = uStart;
      for (int k = 0; k < n; ++k, uu += du) row_[k] = Bilinear(src, tw, th, uu, vv);
      BlendRow(row, row_.data(), n, tint, additive);
      continue;
    }
    const SoftwareTexture::RowSpan& span = tex->rowSpan(ty);
    if (span.first >= span.last) continue;  // an all-clear row changes nothing
    if (step <= 0) {
      // Mirrored: gather the whole row and let the blend skip what is clear.
      row_.resize(static_cast<size_t>(n));
      for (int k = 0; k < n; ++k)
        row_[k] = srow[std::clamp<int64_t>((u0 + k * step) >> 16, 0, tw - 1)];
      BlendRow(row, row_.data(), n, tint, additive);
      continue;
    }
    // Pixels [kf, kl) show the row's non-clear texels, [ko0, ko1) its opaque middle.
    int kf = FirstPixelAtTexel(span.first, u0, step, tw, n);
    int kl = FirstPixelAtTexel(span.last, u0, step, tw, n);
    int ko0 = std::clamp(FirstPixelAtTexel(span.opaqueBegin, u0, step, tw, n), kf, kl);
    int ko1 = std::clamp(FirstPixelAtTexel(span.opaqueEnd, u0, step, tw, n), ko0, kl);
    if (kf >= kl) continue;
    if (!replace) ko0 = ko1 = kl;  // everything blends
    // Texels for pixels [kf, kl): straight from the texture at one texel per pixel, else
    // gathered once per texture row (magnified rows repeat).
    const uint32_t* run;  // run[k] for pixel k
    bool direct = step == 65536 && ((u0 + kf * step) >> 16) >= 0 &&
                  ((u0 + static_cast<int64_t>(kl - 1) * step) >> 16) < tw;
    bool filled = false;  // row_ already holds this row's texels
    if (step == 65536 && !direct && ((u0 + kf * step) >> 16) >= 0 &&
        ((u0 + kf * step) >> 16) < tw) {
      // One to one but a pixel wider than the picture: the last texel repeats.
      int inRange = std::min(kl - kf, tw - static_cast<int>((u0 + kf * step) >> 16));
      row_.resize(static_cast<size_t>(n));
      std::memcpy(row_.data() + kf, srow + ((u0 + kf * step) >> 16),
                  static_cast<size_t>(inRange) * 4);
      std::fill(row_.begin() + kf + inRange, row_.begin() + kl, srow[tw - 1]);
      filled = true;
    }
    if (direct) {
      run = srow + ((u0 + kf * step) >> 16) - kf;
    } else {
      row_.resize(static_cast<size_t>(n));
      if (!filled && ty != prevTy) {
        int64_t u = u0 + kf * step;
        bool inside = u >= 0 && ((u0 + static_cast<int64_t>(kl - 1) * step) >> 16) < tw;
        if (step < 16384) {
          // Enlarged four times or more: each texel covers a run of pixels.
          int tLast =
              static_cast<int>(std::clamp<int64_t>((u0 + (kl - 1) * step) >> 16, 0, tw - 1));
          int k = kf;
          for (int t = static_cast<int>(std::clamp<int64_t>(u >> 16, 0, tw - 1)); k < kl; ++t) {
            int end = t >= tLast ? kl : std::min(kl, FirstPixelAtTexel(t + 1, u0, step, tw, n));
            std::fill(row_.begin() + k, row_.begin() + std::max(k, end), srow[t]);
            k = std::max(k, end);
          }
        } else if (inside) {
          for (int k = kf; k < kl; ++k, u += step) row_[k] = srow[u >> 16];
        } else {
          for (int k = kf; k < kl; ++k, u += step)
            row_[k] = srow[std::clamp<int64_t>(u >> 16, 0, tw - 1)];
        }
      }
      run = row_.data();
    }
    if (ko0 > kf) BlendRow(row + kf, run + kf, ko0 - kf, tint, additive);
    if (ko1 > ko0) {
      if (ty == prevTy && prevY == y - 1)
        std::memcpy(row + ko0, row - w_ + ko0, static_cast<size_t>(ko1 - ko0) * 4);
      else
        TintRow(row + ko0, run + ko0, ko1 - ko0, tint);
    }
    if (kl > ko1) BlendRow(row + ko1, run + ko1, kl - ko1, tint, additive);
    prevTy = ty;
    prevY = y;
  }
  return true;
}

void SoftwareCanvas::Triangle(const SoftwareTexture* tex, const Vertex2D& a, const Vertex2D& b,
                              const Vertex2D& c, bool additive) {
  Vector2 p0 = a.position, p1 = b.position, p2 = c.position;
  float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (std::fabs(area) < 1e-8f || !std::isfinite(area)) return;
  float ymin = std::min({p0.y, p1.y, p2.y}), ymax = std::max({p0.y, p1.y, p2.y});
  int y0 = std::max(clipY0_, static_cast<int>(std::ceil(ymin - 0.5f)));
  int y1 = std::min(clipY1_, static_cast<int>(std::ceil(ymax - 0.5f)));
  if (y0 >= y1) return;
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
  Tint tint = MakeTint(a.color);
  uint32_t solid = Solid(tint);
  const uint32_t* src = tex ? tex->pixels().data() : nullptr;
  int solidRun = 0;  // pixels of solidRow_ holding the colour
  // Steps along a row in 16.16, rounded (an upright picture has exactly no v step).
  const auto su = static_cast<int32_t>(std::lround(std::clamp(dudx, -1.0e4f, 1.0e4f) * 65536.0f));
  const auto sv = static_cast<int32_t>(std::lround(std::clamp(dvdx, -1.0e4f, 1.0e4f) * 65536.0f));

  // Edges with their end points ordered by y, so that two triangles sharing an edge compute
  // bit-identical crossings.
  struct Edge {
    Vector2 top, bottom;
    float slope;  // dx / dy, found once
    int row0, row1;
  } edges[3];
  const Vector2 pts[3] = {p0, p1, p2};
  for (int i = 0; i < 3; ++i) {
    Vector2 e0 = pts[i], e1 = pts[(i + 1) % 3];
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
  for (int y = y0; y < y1; ++y) {
    float yc = y + 0.5f;
    float xs[2];
    int found = 0;
    for (const Edge& e : edges) {
      if (y < e.row0 || y >= e.row1 || found == 2) continue;
      xs[found++] = e.top.x + (yc - e.top.y) * e.slope;
    }
    if (found < 2) continue;
    float xl = std::min(xs[0], xs[1]), xr = std::max(xs[0], xs[1]);
    int xa = std::max(clipX0_, CeilToInt(xl - 0.5f));
    int xb = std::min(clipX1_, CeilToInt(xr - 0.5f));
    if (xa >= xb) continue;
    uint32_t* row = &px_[static_cast<size_t>(y) * w_];
    float ox = xa + 0.5f - p0.x, oy = yc - p0.y;
    float u = a.uv.x * tw + dudx * ox + dudy * oy, v = a.uv.y * th + dvdx * ox + dvdy * oy;
    if (flat) {
      // One colour over the span: gather the texels, then blend the run in one go.
      int n = xb - xa;
      row_.resize(static_cast<size_t>(n));
      if (src) {
        const uint32_t* run = row_.data();
        // Stepped in 16.16 fixed point along the span.
        if (sheared) {
          LinearVRow(src, tw, th, ToFixed(u), su, ToFixed(v - 0.5f), sv, n, row_.data());
        } else if (smooth) {
          int32_t fu = ToFixed(u - 0.5f), fv = ToFixed(v - 0.5f);
          // Both ends (so every sample, the steps being even) well inside: no clamping.
          int64_t uEnd = fu + static_cast<int64_t>(n - 1) * su;
          int64_t vEnd = fv + static_cast<int64_t>(n - 1) * sv;
          bool inside = std::min<int64_t>(fu, uEnd) >= 0 && std::min<int64_t>(fv, vEnd) >= 0 &&
                        (std::max<int64_t>(fu, uEnd) >> 16) + 1 < tw &&
                        (std::max<int64_t>(fv, vEnd) >> 16) + 1 < th;
          if (inside) {
            for (int k = 0; k < n; ++k, fu += su, fv += sv)
              row_[k] = BilinearFixed<false>(src, tw, th, fu >> 8, fv >> 8);
          } else {
            for (int k = 0; k < n; ++k, fu += su, fv += sv)
              row_[k] = BilinearFixed(src, tw, th, fu >> 8, fv >> 8);
          }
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
            for (int k = 0; k < n; ++k, fu += step) row_[k] = srow[fu >> 16];
          } else {
            for (int k = 0; k < n; ++k, fu += step) row_[k] = srow[std::clamp(fu >> 16, 0, tw - 1)];
          }
        } else {
          int32_t fu = ToFixed(u), fv = ToFixed(v);
          for (int k = 0; k < n; ++k, fu += su, fv += sv) {
            int tx = std::clamp(fu >> 16, 0, tw - 1);
            int ty = std::clamp(fv >> 16, 0, th - 1);
            row_[k] = src[static_cast<size_t>(ty) * tw + tx];
          }
        }
        if (tex->opaque() && tint.white && !additive)
          std::memcpy(row + xa, run, static_cast<size_t>(n) * 4);
        else
          BlendRow(row + xa, run, n, tint, additive);
      } else if ((solid >> 24) == 255 && !additive) {
        std::fill(row + xa, row + xb, solid);
      } else {
        // A run of the colour, made once for the triangle and lengthened as rows widen.
        if (n > solidRun) {
          solidRow_.resize(static_cast<size_t>(n));
          std::fill(solidRow_.begin() + solidRun, solidRow_.end(), solid);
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
      if (!flat) {
        tint = MakeTint({col[0], col[1], col[2], col[3]});
        solid = Solid(tint);
        for (int k = 0; k < 4; ++k) col[k] += g[k][0];
      }
      uint32_t s = solid;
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
