#pragma once
// The offscreen target of headless runs: a 32-bit pixel buffer with its own rasteriser. Sprites
// and tiles are mostly axis-aligned rectangles, which it copies row by row; everything else is
// scan-converted triangle by triangle. Pixel centres decide coverage (top-left rule), so
// triangles sharing an edge neither overlap nor leave a gap, and half-transparent strips stay
// even. Textures are kept premultiplied; sampling is nearest (the art is rasterised at the
// output's density, so it is drawn close to one texel per pixel).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/renderer2d.h"

class SoftwareTexture final : public Texture {
 public:
  SoftwareTexture(int width, int height, const uint32_t* rgba);
  int width() const override { return w_; }
  int height() const override { return h_; }
  /// Premultiplied 0xAARRGGBB, rows top to bottom.
  const std::vector<uint32_t>& pixels() const { return px_; }
  bool opaque() const { return opaque_; }

 private:
  int w_, h_;
  std::vector<uint32_t> px_;
  bool opaque_ = true;
};

class SoftwareCanvas {
 public:
  SoftwareCanvas(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }

  void Clear(Color c);
  void SetClip(const Rect* clip);
  /// texture may be null (flat colour) or must be a SoftwareTexture.
  void DrawTriangles(const SoftwareTexture* texture, const Vertex2D* vertices, int vertexCount,
                     const int* indices, int indexCount, BlendMode blend);
  /// Straight RGBA bytes (R, G, B, A in memory), rows top to bottom.
  void ReadRgba(std::vector<uint32_t>* out) const;

 private:
  void Triangle(const SoftwareTexture* tex, const Vertex2D& a, const Vertex2D& b, const Vertex2D& c,
                bool additive);
  bool TryRect(const SoftwareTexture* tex, const Vertex2D* v, const int* q, bool additive);
  int w_, h_;
  int clipX0_ = 0, clipY0_ = 0, clipX1_, clipY1_;
  std::vector<uint32_t> px_;   // 0xAARRGGBB, opaque after Clear
  std::vector<uint32_t> row_;  // one run of source pixels
};
