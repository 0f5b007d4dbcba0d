#pragma once
// A strip of constant or tapering width through a list of points: tank tracks, trails, ropes.
// The texture runs along the strip, stretched once over its length or repeated every
// tileLength world units, shifted by textureOffset (scroll it to make a track crawl).

#include <vector>

#include "platform/core/math.h"
#include "platform/render/renderer.h"
#include "platform/render/renderer2d.h"
#include "platform/render/strip_mesh.h"

enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public Cloneable<LineRenderer, Renderer> {
 public:
  /// World points when useWorldSpace, else points in the object's local space.
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  /// Joins the last point back to the first.
  bool loop = false;
  /// World units across the strip at its first and last point (linear in between).
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::white(), endColor = Color::white();
  /// Null draws flat colour.
  SpritePtr texture;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  /// Tile mode: world units along the strip per repeat of the texture.
  float tileLength = 1;
  /// Added to the texture's u coordinate (in repeats); scrolls the texture along the strip.
  float textureOffset = 0;
  BlendMode blend = BlendMode::Alpha;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }
  void SetPosition(int i, Vector3 p);
  Vector3 GetPosition(int i) const;
  void SetPositions(const std::vector<Vector3>& ps) { positions = ps; }

  /// The strip as triangles in world units (Vertex2D positions are world x, y here; uv.x counts
  /// texture repeats along the strip, uv.y goes 0 at the left edge to 1 at the right edge).
  /// Stretch: two vertices per point (one more point when looped). Tile: the strip is also
  /// cut wherever a repeat of the texture ends, so every piece maps into one copy of it.
  void BuildMesh(std::vector<Vertex2D>* vertices, std::vector<int>* indices) const;

  Bounds bounds() const override;
  void Draw(const RenderView& view) override;

 private:
  const std::vector<Vector2>& WorldPoints() const;
  StripStyle style() const;
  StripMesh mesh_;
  mutable std::vector<Vector2> points_;
};
