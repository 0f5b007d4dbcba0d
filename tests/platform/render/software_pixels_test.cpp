#include "platform/render/software_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Premultiplied texels with clear, soft and opaque ones mixed, as pictures have them.
std::vector<uint32_t> Texels(int w, int h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  uint32_t seed = 12345;
  for (uint32_t& p : px) {
    seed = seed * 1103515245u + 12345u;
    uint32_t a = (seed >> 24) % 3 == 0 ? 0 : ((seed >> 24) % 3 == 1 ? 255 : (seed >> 16) & 255);
    uint32_t r = ((seed >> 8) & 255) * a / 255, g = ((seed >> 4) & 255) * a / 255;
    uint32_t b = (seed & 255) * a / 255;
    p = (a << 24) | (r << 16) | (g << 8) | b;
  }
  return px;
}

}  // namespace

TEST(SoftwarePixels, RunsOfSamplesMatchTheOnePixelSums) {
  // Turned, scaled and sheared runs that start and end outside the picture as well as inside,
  // so the clamped and unclamped ways are both taken; lengths that are not whole fours.
  const int tw = 13, th = 9;
  std::vector<uint32_t> tex = Texels(tw, th);
  struct Run {
    float u, v, du, dv;
    int n;
  } runs[] = {{2.3f, 1.7f, 0.8f, 0.3f, 11},    {-1.5f, 4.2f, 0.9f, -0.2f, 19},
              {12.6f, 8.9f, -0.7f, -0.6f, 17}, {4.0f, -2.0f, 0.05f, 1.1f, 10},
              {0.5f, 0.5f, 1.0f, 0.0f, 12},    {6.25f, 3.75f, -1.3f, 0.45f, 7}};
  for (const Run& r : runs) {
    int32_t fu = raster::ToFixed(r.u), fv = raster::ToFixed(r.v);
    int32_t su = raster::ToFixed(r.du), sv = raster::ToFixed(r.dv);
    std::vector<uint32_t> out(static_cast<size_t>(r.n));
    raster::BilinearRow(tex.data(), tw, th, fu, fv, su, sv, r.n, out.data());
    for (int k = 0; k < r.n; ++k)
      EXPECT_EQ(out[k],
                raster::BilinearFixed(tex.data(), tw, th, (fu + k * su) >> 8, (fv + k * sv) >> 8))
          << "bilinear run from (" << r.u << ", " << r.v << ") pixel " << k;
    raster::LinearVRow(tex.data(), tw, th, fu, su, fv, sv, r.n, out.data());
    for (int k = 0; k < r.n; ++k)
      EXPECT_EQ(out[k],
                raster::LinearV(tex.data(), tw, th, std::clamp((fu + k * su) >> 16, 0, tw - 1),
                                (fv + k * sv) >> 8))
          << "column run from (" << r.u << ", " << r.v << ") pixel " << k;
  }
}
