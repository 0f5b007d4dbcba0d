#pragma once
// Pixel arithmetic of the offscreen rasteriser: premultiplied 0xAARRGGBB pixels, tints as 0..256
// factors, blending and texture sampling, with SSE2 where the machine has it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {

// A colour as 0..256 factors; premultiplied rgb so a texel needs one multiply per channel.
struct Tint {
  uint32_t r = 256, g = 256, b = 256, a = 256;
  bool white = true;
};

inline Tint MakeTint(const Color& c) {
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

// ceil for a row's span ends, without the library call (no SSE4.1 rounding to lean on); far
// off-target values are held where they still clip away.
inline int CeilToInt(float x) {
  if (!(x > -1.0e8f)) x = -1.0e8f;  // not a number as well
  if (x > 1.0e8f) x = 1.0e8f;
  int i = static_cast<int>(x);  // toward zero: already the ceiling below zero
  return i + (static_cast<float>(i) < x ? 1 : 0);
}

// 16.16 fixed point, kept in range for any texture size we make (floor for negatives too).
inline int32_t ToFixed(float f) {
  float v = std::clamp(f * 65536.0f, -2.0e9f, 2.0e9f);
  return static_cast<int32_t>(std::floor(v));
}

// Bilinear sample at 24.8 fixed-point texel coordinates, already moved back by half a texel
// (so (0, 0) is the centre of texel 0), edges clamped.
template <bool CLAMP = true>
inline uint32_t BilinearFixed(const uint32_t* src, int tw, int th, int xi, int yi) {
  int x0 = xi >> 8, y0 = yi >> 8;
  auto fx = static_cast<uint32_t>(xi & 255), fy = static_cast<uint32_t>(yi & 255);
  int xa = x0, xb = x0 + 1, ya = y0, yb = y0 + 1;
  if constexpr (CLAMP) {
    xa = std::clamp(x0, 0, tw - 1);
    xb = std::clamp(x0 + 1, 0, tw - 1);
    ya = std::clamp(y0, 0, th - 1);
    yb = std::clamp(y0 + 1, 0, th - 1);
  }
  const uint32_t* r0 = src + static_cast<size_t>(ya) * tw;
  const uint32_t* r1 = src + static_cast<size_t>(yb) * tw;
  uint32_t t00 = r0[xa], t01 = r0[xb], t10 = r1[xa], t11 = r1[xb];
  if ((t00 | t01 | t10 | t11) == 0) return 0;  // clear all round: the common case at edges
#if defined(__SSE2__)
  // The same sums as Mix, all four texels at once: a x (256 - f) + b x f fits 16 bits.
  const __m128i zero = _mm_setzero_si128();
  auto pair = [&](uint32_t p, uint32_t q) {
    return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p)),
                                                _mm_cvtsi32_si128(static_cast<int>(q))),
                             zero);
  };
  auto weights = [](uint32_t f) {
    return _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - f)),
                              _mm_set1_epi16(static_cast<short>(f)));
  };
  auto fold = [](__m128i m) {  // (low half + high half) >> 8, in the low half
    return _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
  };
  const __m128i wx = weights(fx);
  __m128i top = fold(_mm_mullo_epi16(pair(t00, t01), wx));
  __m128i bottom = fold(_mm_mullo_epi16(pair(t10, t11), wx));
  __m128i out = fold(_mm_mullo_epi16(_mm_unpacklo_epi64(top, bottom), weights(fy)));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, zero)));
#else
  return Mix(Mix(t00, t01, fx), Mix(t10, t11, fx), fy);
#endif
}

// Column x sampled linearly between rows at 24.8 fixed-point yi (moved back by half a texel).
inline uint32_t LinearV(const uint32_t* src, int tw, int th, int x, int yi) {
  int y0 = yi >> 8;
  auto fy = static_cast<uint32_t>(yi & 255);
  int ya = std::clamp(y0, 0, th - 1), yb = std::clamp(y0 + 1, 0, th - 1);
  uint32_t t0 = src[static_cast<size_t>(ya) * tw + x], t1 = src[static_cast<size_t>(yb) * tw + x];
  if ((t0 | t1) == 0) return 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  __m128i p = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t0)),
                                                   _mm_cvtsi32_si128(static_cast<int>(t1))),
                                zero);
  __m128i w = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fy)),
                                 _mm_set1_epi16(static_cast<short>(fy)));
  __m128i m = _mm_mullo_epi16(p, w);
  m = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(m, zero)));
#else
  return Mix(t0, t1, fy);
#endif
}

// A run of n bilinear samples at (fu, fv) in 16.16 (moved back by half a texel), stepping by
// (su, sv): a turned or scaled picture. Edges are clamped. The same sums as BilinearFixed, four
// pixels at a time where SSE2 is.
inline void BilinearRow(const uint32_t* src, int tw, int th, int32_t fu, int32_t fv, int32_t su,
                        int32_t sv, int n, uint32_t* out) {
  int k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i c256 = _mm_set1_epi16(256);
  // a (256 - w) + b w per 16-bit lane, back to 0..255.
  auto mix = [&](__m128i a, __m128i b, __m128i w) {
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(c256, w)), _mm_mullo_epi16(b, w)), 8);
  };
  // Lanes [f0 f1 f2 f3] (32-bit) as [f0 x4, f1 x4] and [f2 x4, f3 x4] (16-bit).
  auto spread = [](__m128i f, __m128i* lo, __m128i* hi) {
    __m128i p = _mm_packs_epi32(f, f);
    p = _mm_unpacklo_epi16(p, p);
    *lo = _mm_unpacklo_epi32(p, p);
    *hi = _mm_unpackhi_epi32(p, p);
  };
  for (; k + 4 <= n; k += 4, fu += 4 * su, fv += 4 * sv) {
    alignas(16) uint32_t t00[4], t01[4], t10[4], t11[4];
    alignas(16) int32_t fx[4], fy[4];
    uint32_t any = 0;
    // The samples lie on a line: when both ends have their four texels inside the picture,
    // so do the middle ones, and nothing needs clamping.
    int xFirst = fu >> 16, xLast = (fu + 3 * su) >> 16;
    int yFirst = fv >> 16, yLast = (fv + 3 * sv) >> 16;
    if (std::min(xFirst, xLast) >= 0 && std::max(xFirst, xLast) + 1 < tw &&
        std::min(yFirst, yLast) >= 0 && std::max(yFirst, yLast) + 1 < th) {
      for (int i = 0; i < 4; ++i) {
        int xi = (fu + i * su) >> 8, yi = (fv + i * sv) >> 8;
        fx[i] = xi & 255;
        fy[i] = yi & 255;
        const uint32_t* r0 = src + static_cast<size_t>(yi >> 8) * tw + (xi >> 8);
        t00[i] = r0[0];
        t01[i] = r0[1];
        t10[i] = r0[tw];
        t11[i] = r0[tw + 1];
        any |= t00[i] | t01[i] | t10[i] | t11[i];
      }
    } else {
      for (int i = 0; i < 4; ++i) {
        int xi = (fu + i * su) >> 8, yi = (fv + i * sv) >> 8;
        int x0 = xi >> 8, y0 = yi >> 8;
        fx[i] = xi & 255;
        fy[i] = yi & 255;
        int xa = std::clamp(x0, 0, tw - 1), xb = std::clamp(x0 + 1, 0, tw - 1);
        const uint32_t* r0 = src + static_cast<size_t>(std::clamp(y0, 0, th - 1)) * tw;
        const uint32_t* r1 = src + static_cast<size_t>(std::clamp(y0 + 1, 0, th - 1)) * tw;
        t00[i] = r0[xa];
        t01[i] = r0[xb];
        t10[i] = r1[xa];
        t11[i] = r1[xb];
        any |= t00[i] | t01[i] | t10[i] | t11[i];
      }
    }
    if (any == 0) {  // clear all round: most of a turned picture's corners
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), zero);
      continue;
    }
    __m128i wxLo, wxHi, wyLo, wyHi;
    spread(_mm_load_si128(reinterpret_cast<const __m128i*>(fx)), &wxLo, &wxHi);
    spread(_mm_load_si128(reinterpret_cast<const __m128i*>(fy)), &wyLo, &wyHi);
    __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(t00));
    __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(t01));
    __m128i c = _mm_load_si128(reinterpret_cast<const __m128i*>(t10));
    __m128i d = _mm_load_si128(reinterpret_cast<const __m128i*>(t11));
    __m128i topLo = mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wxLo);
    __m128i topHi = mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wxHi);
    __m128i botLo = mix(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(d, zero), wxLo);
    __m128i botHi = mix(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(d, zero), wxHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                     _mm_packus_epi16(mix(topLo, botLo, wyLo), mix(topHi, botHi, wyHi)));
  }
#endif
  for (; k < n; ++k, fu += su, fv += sv) out[k] = BilinearFixed(src, tw, th, fu >> 8, fv >> 8);
}

// A run of n samples, each at column clamp(fu >> 16) sampled linearly between rows at
// fv >> 8 (24.8, moved back by half a texel), fu and fv stepping by su and sv: a piece of strip
// sheared only vertically. Four at a time where SSE2 is.
inline void LinearVRow(const uint32_t* src, int tw, int th, int32_t fu, int32_t su, int32_t fv,
                       int32_t sv, int n, uint32_t* out) {
  int k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i c256 = _mm_set1_epi16(256);
  for (; k + 4 <= n; k += 4, fu += 4 * su, fv += 4 * sv) {
    uint32_t t0[4], t1[4];
    int f[4];
    uint32_t any = 0;
    for (int i = 0; i < 4; ++i) {
      int x = std::clamp((fu + i * su) >> 16, 0, tw - 1);
      int yi = (fv + i * sv) >> 8, y0 = yi >> 8;
      f[i] = yi & 255;
      int ya = std::clamp(y0, 0, th - 1), yb = std::clamp(y0 + 1, 0, th - 1);
      t0[i] = src[static_cast<size_t>(ya) * tw + x];
      t1[i] = src[static_cast<size_t>(yb) * tw + x];
      any |= t0[i] | t1[i];
    }
    if (any == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), zero);
      continue;
    }
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t0));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t1));
    // Each pixel's weight in the four 16-bit lanes of its channels.
    __m128i wlo = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(f[0])),
                                     _mm_set1_epi16(static_cast<short>(f[1])));
    __m128i whi = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(f[2])),
                                     _mm_set1_epi16(static_cast<short>(f[3])));
    // a (256 - f) + b f stays within 16 bits unsigned; the shift brings it back to 0..255.
    __m128i lo =
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(c256, wlo)),
                      _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wlo));
    __m128i hi =
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(c256, whi)),
                      _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), whi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                     _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
  }
#endif
  for (; k < n; ++k, fu += su, fv += sv)
    out[k] = LinearV(src, tw, th, std::clamp(fu >> 16, 0, tw - 1), fv >> 8);
}

// Bilinear sample at texel coordinates (u, v), edges clamped.
inline uint32_t Bilinear(const uint32_t* src, int tw, int th, float u, float v) {
  // Fixed point 24.8; the bias keeps the shift a floor for slightly negative coordinates.
  int xi = static_cast<int>((u - 0.5f) * 256 + 65536.0f) - 65536;
  int yi = static_cast<int>((v - 0.5f) * 256 + 65536.0f) - 65536;
  return BilinearFixed(src, tw, th, xi, yi);
}

#if defined(__SSE2__)
// The tint's factors in the 16-bit lanes of two pixels' channels (a, r, g, b from the top).
inline __m128i TintLanes(const Tint& t) {
  return _mm_set_epi16(static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g),
                       static_cast<short>(t.b), static_cast<short>(t.a), static_cast<short>(t.r),
                       static_cast<short>(t.g), static_cast<short>(t.b));
}
#endif

// d[i] = texel i x tint over (or plus) d[i], for a run of pixels; four at a time where SSE2
// is. Fetch gives the texels: fetch(i) one, fetch4(i) the four from i as a vector.
template <class Fetch, class Fetch4>
inline void BlendRowOf(uint32_t* d, int n, const Tint& t, bool additive, Fetch&& fetch,
                       Fetch4&& fetch4) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint = TintLanes(t);
  const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
  // Every byte but the alphas (the top byte) set: OR-ing pixels with it gives all ones when
  // they are opaque.
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0x00FFFFFFu));
  for (; i + 4 <= n; i += 4) {
    __m128i S = fetch4(i);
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
#else
  (void)fetch4;
#endif
  for (; i < n; ++i) {
    uint32_t s = fetch(i);
    uint32_t px = t.white ? s : Apply(s, t);
    d[i] = additive ? Add(d[i], px) : Over(d[i], px);
  }
}

// d[i] = s[i] x tint over (or plus) d[i].
inline void BlendRow(uint32_t* d, const uint32_t* s, int n, const Tint& t, bool additive) {
  BlendRowOf(
      d, n, t, additive, [s](int i) { return s[i]; },
      [s](int i) {
#if defined(__SSE2__)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
#else
        return i;
#endif
      });
}

// d[i] = srow[(u + i step) >> 16] x tint over (or plus) d[i]: a picture's row scaled and picked
// nearest, every texel index inside the row.
inline void BlendRowNearest(uint32_t* d, const uint32_t* srow, int64_t u, int64_t step, int n,
                            const Tint& t, bool additive) {
  BlendRowOf(
      d, n, t, additive, [&](int i) { return srow[(u + i * step) >> 16]; },
      [&](int i) {
        int64_t ui = u + i * step;
#if defined(__SSE2__)
        return _mm_set_epi32(static_cast<int>(srow[(ui + 3 * step) >> 16]),
                             static_cast<int>(srow[(ui + 2 * step) >> 16]),
                             static_cast<int>(srow[(ui + step) >> 16]),
                             static_cast<int>(srow[ui >> 16]));
#else
        return static_cast<int>(ui);
#endif
      });
}

// d[i] = s[i] x tint, replacing what is there: for opaque texels under an opaque tint, whose
// result does not depend on the output.
inline void TintRow(uint32_t* d, const uint32_t* s, int n, const Tint& t) {
  if (t.white) {
    std::memcpy(d, s, static_cast<size_t>(n) * 4);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint = TintLanes(t);
  for (; i + 4 <= n; i += 4) {
    __m128i S = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(S, zero), tint), 8);
    __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(S, zero), tint), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) d[i] = Apply(s[i], t);
}

// The first pixel k of a row whose texel, clamp((u0 + k step) >> 16, 0, tw - 1) with step > 0,
// is at least t; n when none is.
inline int FirstPixelAtTexel(int t, int64_t u0, int64_t step, int tw, int n) {
  if (t <= 0) return 0;
  if (t >= tw) return n;
  int64_t need = (static_cast<int64_t>(t) << 16) - u0;
  if (need <= 0) return 0;
  // One texel per pixel (most copies) needs no division.
  int64_t k = step == 65536 ? (need + 65535) >> 16 : (need + step - 1) / step;
  return static_cast<int>(std::min<int64_t>(k, n));
}

}  // namespace raster
