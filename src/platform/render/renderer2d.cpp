/*
 * Turns premultiplied pixels into straight ones by table lookup, and supplies the parts of
 * Renderer2D that need no backend: quads and filled rectangles, both of which end in
 * DrawTriangles.
 */
#include "platform/render/renderer2d.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Straight channel of a premultiplied one, by alpha: min(255, round(c * 255 / a)); alpha 0 and
// 255 leave the channel as it is.
struct Unpremultiply {
  // Row is alpha, column is channel. With a = 128 and c = 64 the entry is (64 * 255 + 64) / 128 =
  // 128; adding a / 2 makes the division round to the nearest.
  std::array<uint8_t, 256 * 256> table{};
  Unpremultiply() {
    for (uint32_t a = 0; a < 256; ++a)
      for (uint32_t c = 0; c < 256; ++c)
        table[a * 256 + c] =
            static_cast<uint8_t>(a == 0 || a == 255 ? c : std::min(255u, (c * 255 + a / 2) / a));
  }
};

}  // namespace

void UnpremultiplyPixels(const uint32_t* in, size_t count, uint32_t* out, bool rgbaBytes) {
  static const Unpremultiply u;
  for (size_t i = 0; i < count; ++i) {
    // Read whole before out[i] is written, which lets in and out be the same buffer.
    uint32_t p = in[i];
    uint32_t a = p >> 24;
    const uint8_t* row = u.table.data() + a * 256;
    uint32_t r = row[(p >> 16) & 255], g = row[(p >> 8) & 255], b = row[p & 255];
    if (rgbaBytes) {
      uint8_t bytes[4] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                          static_cast<uint8_t>(a)};
      // Copied as bytes so that memory order is R, G, B, A on little and big endian machines
      // alike.
      std::memcpy(&out[i], bytes, 4);
    } else {
      out[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

TexturePtr Renderer2D::CreatePremultipliedTexture(int width, int height, PixelBuffer&& argb) {
  UnpremultiplyPixels(argb.data(), argb.size(), argb.data(), true);
  return CreateTexture(width, height, argb.data());
}

void Renderer2D::DrawQuad(const TexturePtr& texture, const Vector2 corners[4], Rect uv, Color tint,
                          BlendMode blend) {
  Vertex2D v[4] = {
      {corners[0], tint, {uv.x, uv.y}},
      {corners[1], tint, {uv.x + uv.width, uv.y}},
      {corners[2], tint, {uv.x + uv.width, uv.y + uv.height}},
      {corners[3], tint, {uv.x, uv.y + uv.height}},
  };
  // Two triangles sharing the diagonal from top left to bottom right.
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(texture, v, 4, idx, 6, blend);
}

void Renderer2D::FillRect(Rect r, Color c) {
  Vector2 corners[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  DrawQuad(nullptr, corners, {0, 0, 1, 1}, c);
}
