#include "platform/render/software_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A colour as 0..256 factors; premultiplied rgb so a texel needs one multiply per channel.
struct Tint {
  uint32_t r = 256, g = 256, b = 256, a = 256;
  bool white = true;
};

Tint MakeTint(const Color& c) {
  auto f = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256));
  };
  Tint t;
  t.a = f(c.a);
  t.r = (f(c.r) * t.a) >> 8;
  t.g = (f(c.g) * t.a) >> 8;
  t.b = (f(c.b) * t.a) >> 8;
  t.white = t.a == 256 && t.r == 256 && t.g == 256 && t.b == 256;
  return t;
}

inline uint32_t Apply(uint32_t s, const Tint& t) {
  uint32_t a = ((s >> 24) * t.a) >> 8, r = (((s >> 16) & 255) * t.r) >> 8;
  uint32_t g = (((s >> 8) & 255) * t.g) >> 8, b = ((s & 255) * t.b) >> 8;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// The tint itself as a premultiplied pixel (flat colour).
inline uint32_t Solid(const Tint& t) {
  return Apply(0xffffffffu, t);
}

// Premultiplied "over": s + d * (1 - sa), two channels per multiply.
inline uint32_t Over(uint32_t d, uint32_t s) {
  uint32_t sa = s >> 24;
  if (sa == 255) return s;
  if (s == 0) return d;
  uint32_t ia = 255 - sa;
  uint32_t rb = (d & 0x00ff00ffu) * ia + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  uint32_t ag = ((d >> 8) & 0x00ff00ffu) * ia + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
  return s + (rb | ag);
}

inline uint32_t Add(uint32_t d, uint32_t s) {
  uint32_t out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    uint32_t v = ((d >> sh) & 255) + ((s >> sh) & 255);
    out |= std::min(v, 255u) << sh;
  }
  return out;
}

// a + (b - a) f / 256 per channel, f in 0..256 (the weights add up to 256, so no channel
// overflows into the next).
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t f) {
  uint32_t g = 256 - f;
  uint32_t rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
  uint32_t ag = (((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
  return rb | ag;
}

// Bilinear sample at texel coordinates (u, v), edges clamped.
inline uint32_t Bilinear(const uint32_t* src, int tw, int th, float u, float v) {
  // Fixed point 24.8; the bias keeps the shift a floor for slightly negative coordinates.
  int xi = static_cast<int>((u - 0.5f) * 256 + 65536.0f) - 65536;
  int yi = static_cast<int>((v - 0.5f) * 256 + 65536.0f) - 65536;
  int x0 = xi >> 8, y0 = yi >> 8;
  auto fx = static_cast<uint32_t>(xi & 255), fy = static_cast<uint32_t>(yi & 255);
  int xa = std::clamp(x0, 0, tw - 1), xb = std::clamp(x0 + 1, 0, tw - 1);
  int ya = std::clamp(y0, 0, th - 1), yb = std::clamp(y0 + 1, 0, th - 1);
  const uint32_t* r0 = src + static_cast<size_t>(ya) * tw;
  const uint32_t* r1 = src + static_cast<size_t>(yb) * tw;
  return Mix(Mix(r0[xa], r0[xb], fx), Mix(r1[xa], r1[xb], fx), fy);
}

// d[i] = s[i] x tint over (or plus) d[i], for a run of pixels; four at a time where SSE2 is.
void BlendRow(uint32_t* d, const uint32_t* s, int n, const Tint& t, bool additive) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint =
      _mm_set_epi16(static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g),
                    static_cast<short>(t.b), static_cast<short>(t.a), static_cast<short>(t.r),
                    static_cast<short>(t.g), static_cast<short>(t.b));
  const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
  // Every byte but the alphas (the top byte) set: OR-ing pixels with it gives all ones when
  // they are opaque.
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0x00FFFFFFu));
  for (; i + 4 <= n; i += 4) {
    __m128i S = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    // Clear texels (premultiplied zero) leave the output as it is; most sprite edges and the
    // sky above the backdrop bands are runs of them.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(S, zero)) == 0xFFFF) continue;
    // Opaque, untinted texels simply replace what is there.
    if (t.white && !additive &&
        (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(S, alphaMask), _mm_set1_epi8(-1))) ==
         0xFFFF)) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), S);
      continue;
    }
    __m128i D = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    __m128i slo = _mm_unpacklo_epi8(S, zero), shi = _mm_unpackhi_epi8(S, zero);
    if (!t.white) {
      slo = _mm_srli_epi16(_mm_mullo_epi16(slo, tint), 8);
      shi = _mm_srli_epi16(_mm_mullo_epi16(shi, tint), 8);
    }
    __m128i out;
    if (additive) {
      out = _mm_adds_epu8(_mm_packus_epi16(slo, shi), D);
    } else {
      __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xff), 0xff);
      __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xff), 0xff);
      __m128i dlo = _mm_mullo_epi16(_mm_unpacklo_epi8(D, zero), _mm_sub_epi16(c255, alo));
      __m128i dhi = _mm_mullo_epi16(_mm_unpackhi_epi8(D, zero), _mm_sub_epi16(c255, ahi));
      dlo = _mm_add_epi16(dlo, c128);
      dhi = _mm_add_epi16(dhi, c128);
      dlo = _mm_srli_epi16(_mm_add_epi16(dlo, _mm_srli_epi16(dlo, 8)), 8);
      dhi = _mm_srli_epi16(_mm_add_epi16(dhi, _mm_srli_epi16(dhi, 8)), 8);
      out = _mm_packus_epi16(_mm_add_epi16(slo, dlo), _mm_add_epi16(shi, dhi));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
#endif
  for (; i < n; ++i) {
    uint32_t px = t.white ? s[i] : Apply(s[i], t);
    d[i] = additive ? Add(d[i], px) : Over(d[i], px);
  }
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
}

SoftwareCanvas::SoftwareCanvas(int width, int height)
    : w_(width),
      h_(height),
      clipX1_(width),
      clipY1_(height),
      px_(static_cast<size_t>(width) * height, 0xff000000u) {}

void SoftwareCanvas::Clear(Color c) {
  Tint t = MakeTint({c.r, c.g, c.b, 1});
  std::fill(px_.begin(), px_.end(), Solid(t));
}

void SoftwareCanvas::SetClip(const Rect* clip) {
  if (!clip) {
    clipX0_ = clipY0_ = 0;
    clipX1_ = w_;
    clipY1_ = h_;
    return;
  }
  clipX0_ = std::clamp(static_cast<int>(std::floor(clip->x)), 0, w_);
  clipY0_ = std::clamp(static_cast<int>(std::floor(clip->y)), 0, h_);
  clipX1_ = std::clamp(static_cast<int>(std::ceil(clip->x + clip->width)), clipX0_, w_);
  clipY1_ = std::clamp(static_cast<int>(std::ceil(clip->y + clip->height)), clipY0_, h_);
}

void SoftwareCanvas::ReadRgba(std::vector<uint32_t>* out) const {
  out->resize(px_.size());
  for (size_t i = 0; i < px_.size(); ++i) {
    uint32_t p = px_[i];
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
  if (!tex) {
    uint32_t s = Solid(tint);
    row_.assign(static_cast<size_t>(cx1 - cx0), s);
    for (int y = cy0; y < cy1; ++y) {
      uint32_t* row = &px_[static_cast<size_t>(y) * w_];
      if ((s >> 24) == 255 && !additive)
        std::fill(row + cx0, row + cx1, s);
      else
        BlendRow(row + cx0, row_.data(), cx1 - cx0, Tint{}, additive);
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
  bool copy = tex->opaque() && tint.white && !additive && du == 1.0f;
  // Heavily shrunk pictures are filtered; mildly scaled ones (particles, tiles) stay nearest,
  // which costs a third as much.
  bool shrink = std::fabs(du) > 2.5f || std::fabs(dv) > 2.5f;
  // Start at the first covered pixel's centre; exact one-to-one keeps the texel grid whole.
  float uStart = (du == 1.0f || du == -1.0f) ? uL + (du > 0 ? 0.5f : -0.5f) + (cx0 - x0) * du
                                             : uL + (cx0 + 0.5f - fx0) * du;
  for (int y = cy0; y < cy1; ++y) {
    float vv = (dv == 1.0f || dv == -1.0f) ? vT + (dv > 0 ? 0.5f : -0.5f) + (y - y0) * dv
                                           : vT + (y + 0.5f - fy0) * dv;
    int ty = std::clamp(static_cast<int>(std::floor(vv)), 0, th - 1);
    const uint32_t* srow = src + static_cast<size_t>(ty) * tw;
    uint32_t* row = &px_[static_cast<size_t>(y) * w_];
    int n = cx1 - cx0;
    const uint32_t* run = nullptr;
    int tx0 = static_cast<int>(std::floor(uStart));
    if (du == 1.0f && tx0 >= 0 && tx0 + n <= tw) {
      run = srow + tx0;  // one texel per pixel: straight from the texture
    } else {
      row_.resize(static_cast<size_t>(n));
      if (shrink) {
        // Shrunk pictures (the interface below its reference size) are filtered.
        float uu = uStart;
        for (int k = 0; k < n; ++k, uu += du) row_[k] = Bilinear(src, tw, th, uu, vv);
      } else {
        // 16.16 fixed point along the row.
        int64_t u = static_cast<int64_t>(uStart * 65536.0f);
        int64_t step = static_cast<int64_t>(du * 65536.0f);
        for (int k = 0; k < n; ++k, u += step)
          row_[k] = srow[std::clamp<int64_t>(u >> 16, 0, tw - 1)];
      }
      run = row_.data();
    }
    if (copy)
      std::memcpy(row + cx0, run, static_cast<size_t>(n) * 4);
    else
      BlendRow(row + cx0, run, n, tint, additive);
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

  // Edges with their end points ordered by y, so that two triangles sharing an edge compute
  // bit-identical crossings.
  struct Edge {
    Vector2 top, bottom;
  } edges[3];
  const Vector2 pts[3] = {p0, p1, p2};
  for (int i = 0; i < 3; ++i) {
    Vector2 e0 = pts[i], e1 = pts[(i + 1) % 3];
    bool swap = e0.y > e1.y || (e0.y == e1.y && e0.x > e1.x);
    edges[i] = swap ? Edge{e1, e0} : Edge{e0, e1};
  }
  for (int y = y0; y < y1; ++y) {
    float yc = y + 0.5f;
    float xs[2];
    int found = 0;
    for (const Edge& e : edges) {
      if (!(yc >= e.top.y && yc < e.bottom.y) || found == 2) continue;
      xs[found++] = e.top.x + (yc - e.top.y) * (e.bottom.x - e.top.x) / (e.bottom.y - e.top.y);
    }
    if (found < 2) continue;
    float xl = std::min(xs[0], xs[1]), xr = std::max(xs[0], xs[1]);
    int xa = std::max(clipX0_, static_cast<int>(std::ceil(xl - 0.5f)));
    int xb = std::min(clipX1_, static_cast<int>(std::ceil(xr - 0.5f)));
    if (xa >= xb) continue;
    uint32_t* row = &px_[static_cast<size_t>(y) * w_];
    float ox = xa + 0.5f - p0.x, oy = yc - p0.y;
    float u = a.uv.x * tw + dudx * ox + dudy * oy, v = a.uv.y * th + dvdx * ox + dvdy * oy;
    if (flat) {
      // One colour over the span: gather the texels, then blend the run in one go.
      int n = xb - xa;
      row_.resize(static_cast<size_t>(n));
      if (src) {
        if (smooth) {
          for (int k = 0; k < n; ++k, u += dudx, v += dvdx) row_[k] = Bilinear(src, tw, th, u, v);
        } else {
          for (int k = 0; k < n; ++k, u += dudx, v += dvdx) {
            int tx = std::clamp(static_cast<int>(u), 0, tw - 1);
            int ty = std::clamp(static_cast<int>(v), 0, th - 1);
            row_[k] = src[static_cast<size_t>(ty) * tw + tx];
          }
        }
        if (tex->opaque() && tint.white && !additive)
          std::memcpy(row + xa, row_.data(), static_cast<size_t>(n) * 4);
        else
          BlendRow(row + xa, row_.data(), n, tint, additive);
      } else if ((solid >> 24) == 255 && !additive) {
        std::fill(row + xa, row + xb, solid);
      } else {
        std::fill(row_.begin(), row_.end(), solid);
        BlendRow(row + xa, row_.data(), n, Tint{}, additive);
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
