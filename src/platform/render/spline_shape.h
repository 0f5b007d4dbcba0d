#pragma once
// Filled spline terrain: a smooth curve through the control points (Catmull-Rom, so it passes
// through every one of them), filled down to fillBottom with a picture tiled in world space,
// and edged along the top with a strip of grass, sand or snow. The look comes from a swappable
// profile, so a decorative copy behind the ground can share the points and change the picture.

#include <string>
#include <vector>

#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "platform/render/renderer2d.h"
#include "platform/render/strip_mesh.h"

/// How a spline shape looks.
struct SplineProfile {
  std::string name;
  /// Tiled over the fill in world space; null fills with fillColor alone.
  SpritePtr fillSprite;
  /// One tile of the fill in world units; zero uses the sprite's own size.
  Vector2 fillTileSize;
  Color fillColor = Color::white();
  /// Repeated along the top edge; null draws the edge in edgeColor.
  SpritePtr edgeSprite;
  /// World units across the edge strip; 0 draws no edge.
  float edgeHeight = 0.5f;
  /// Share of the edge strip above the surface line (0.5: centred on it).
  float edgeOffset = 0.5f;
  Color edgeColor = Color::white();
};

class SplineShape : public Cloneable<SplineShape, Renderer> {
 public:
  /// Local points, left to right along the surface.
  const std::vector<Vector2>& controlPoints() const { return controlPoints_; }
  void SetControlPoints(std::vector<Vector2> points);
  /// Curve samples between two control points.
  int samplesPerSegment() const { return samplesPerSegment_; }
  void SetSamplesPerSegment(int samples);
  /// World units a drawn sample may lie off the straight line between its neighbours and
  /// still be left out of the picture (a fraction of a pixel at any usual zoom).
  static constexpr float DRAW_TOLERANCE = 0.004f;
  /// Local y the fill reaches down to.
  float fillBottom = -20;
  /// Units: when above 0 the fill is only a band this deep under the surface (never below
  /// fillBottom), for a shape whose lower part is always hidden behind another.
  float fillDepth = 0;
  SplineProfile profile;

  void SetProfile(const SplineProfile& p) { profile = p; }
  /// The surface as a polyline in local units: the first and last control points and every
  /// control point k at index k * samplesPerSegment (so an edge collider can be built from it).
  std::vector<Vector2> Sample() const;
  /// The same polyline in world units.
  std::vector<Vector2> SampleWorld() const;
  /// The surface height at world x (linear between samples; the nearest end outside).
  float HeightAt(float worldX) const;

  Bounds bounds() const override;
  void Draw(const RenderView& view) override;

 private:
  const std::vector<Vector2>& CachedWorld() const;
  /// Local y the fill ends at under a surface point of local height surfaceY.
  float BottomUnder(float surfaceY) const;
  void DrawFill(const RenderView& view, const std::vector<Vector2>& top);
  mutable std::vector<Vector2> cachedLocal_;
  mutable std::vector<Vector2> cachedWorld_;
  // The samples drawn (world and local): cachedWorld_ without those on a straight line.
  void SimplifyForDrawing() const;
  mutable std::vector<Vector2> drawWorld_;
  mutable std::vector<Vector2> drawLocal_;
  std::vector<Vector2> controlPoints_;
  int samplesPerSegment_ = 8;
  /// Counts changes of the points and samples; the cache holds the samples of one count, placed
  /// by the world matrix of one stamp.
  uint64_t shapeVersion_ = 1;
  mutable uint64_t cachedVersion_ = 0;
  mutable uint64_t cachedStamp_ = 0;
  /// bounds() as last worked out, for the samples, fill bottom and edge it was worked out from.
  mutable Bounds cachedBounds_;
  mutable float boundsBottom_ = 0, boundsEdge_ = 0;
  mutable bool boundsValid_ = false;
  mutable Affine cachedMatrix_;
  std::vector<Vertex2D> fillVerts_;
  std::vector<Vertex2D> rectVerts_;
  std::vector<int> rectIndices_;
  StripMesh edge_;
};

/// Catmull-Rom through the points, samplesPerSegment pieces between each pair; the ends are
/// extended by reflection so the curve leaves the first and last point smoothly.
std::vector<Vector2> SampleCatmullRom(const std::vector<Vector2>& points, int samplesPerSegment);
