#pragma once
// The triangle strip behind line renderers and the grass edge of spline shapes: cross-sections
// at every point (mitred at the joints) and, where a repeat of the texture ends, a cut so that
// every piece maps into one copy of the texture (SDL cannot wrap texture coordinates).

#include <vector>

#include "platform/render/render_view.h"
#include "platform/render/renderer2d.h"

struct StripStyle {
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::white(), endColor = Color::white();
  bool loop = false;
  /// Repeat the texture every tileLength world units; otherwise stretch it once over the strip.
  bool tile = false;
  float tileLength = 1;
  /// Added to u, in repeats.
  float textureOffset = 0;
  /// Widths run straight up and down and the texture repeats along x (a terrain edge): every
  /// piece is a picture sheared only vertically, which draws much faster than a turned one.
  bool upright = false;
};

struct StripMesh {
  /// World positions; uv.x counts repeats along the strip, uv.y is 0 on the left edge and 1 on
  /// the right edge (seen walking from the first point to the last).
  std::vector<Vertex2D> vertices;
  std::vector<int> indices;
  /// Per vertex: the repeat its piece draws from (uv.x - base is in 0..1).
  std::vector<float> bases;

  void Build(const std::vector<Vector2>& points, const StripStyle& style);
  /// Draws through the view with the sprite's region (flat colour when sprite is null). Turns
  /// the vertices into pixels: build again before the next draw.
  void Draw(const RenderView& view, const SpritePtr& sprite, BlendMode blend);
};
