/*
 * Captures draw calls as plain triangle lists, each with the texture and clip state in force at
 * that moment, so a test can measure what the interface submitted without a graphics device.
 */
#pragma once
// A renderer that draws nothing and remembers what it was asked to draw, for interface tests.

#include <memory>
#include <vector>

#include "platform/render/renderer2d.h"

class RecordingTexture : public Texture {
 public:
  // Copies w * h pixels, so the caller's buffer may go away afterwards but must hold that many
  // now.
  RecordingTexture(int w, int h, const uint32_t* px) : w_(w), h_(h), pixels(px, px + w * h) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  int w_, h_;
  std::vector<uint32_t> pixels;
};

class RecordingRenderer : public Renderer2D {
 public:
  struct Draw {
    TexturePtr texture;
    std::vector<Vertex2D> vertices;  // three per triangle, indices resolved
    bool clipped = false;
    Rect clip;
    /// Sum of the triangle areas in pixels.
    float Area() const {
      float a = 0;
      // Half the cross product of two edges, made positive so that winding does not matter: (0,0),
      // (10,0), (0,10) gives 50. Overlapping triangles count twice, and clipping is ignored.
      for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        Vector2 p = vertices[i].position, q = vertices[i + 1].position,
                r = vertices[i + 2].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
      }
      return a;
    }
    Rect Bounds() const {
      // With no vertices these starting values survive and the result has a negative size.
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (auto& v : vertices) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
      }
      return {x0, y0, x1 - x0, y1 - y0};
    }
  };

  RecordingRenderer(int w, int h) : w_(w), h_(h) {}
  TexturePtr CreateTexture(int width, int height, const uint32_t* rgba) override {
    ++texturesCreated;
    return std::make_shared<RecordingTexture>(width, height, rgba);
  }
  void DrawTriangles(const TexturePtr& texture, const Vertex2D* v, int n, const int* idx,
                     int indexCount, BlendMode) override {
    Draw d;
    d.texture = texture;
    d.clipped = clipping_;
    d.clip = clip_;
    // Without indices the vertices are taken in order, already three per triangle.
    if (idx && indexCount > 0)
      for (int i = 0; i < indexCount; ++i) d.vertices.push_back(v[idx[i]]);
    else
      d.vertices.assign(v, v + n);
    draws.push_back(std::move(d));
  }
  void SetClip(const Rect* clip) override {
    // A null clip leaves the old rectangle in clip_, so a Draw's clip means something only when
    // clipped is true.
    clipping_ = clip != nullptr;
    if (clip) clip_ = *clip;
  }
  int outputWidth() const override { return w_; }
  int outputHeight() const override { return h_; }

  // In call order, and kept until the test clears it.
  std::vector<Draw> draws;
  int texturesCreated = 0;

 private:
  int w_, h_;
  bool clipping_ = false;
  Rect clip_;
};
