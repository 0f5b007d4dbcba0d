/*
 * Turns a list of points into a textured strip: WorldPoints puts them in world space, style()
 * gathers the look, and StripMesh builds triangles from both. Draw rebuilds the member mesh on
 * every call, while BuildMesh fills a temporary one for its caller. WorldPoints returns a
 * reference to a shared buffer that its next call overwrites.
 */
#include "platform/render/line_renderer.h"

#include <cmath>

#include "platform/core/transform.h"

void LineRenderer::SetPosition(int i, Vector3 p) {
  if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
}

Vector3 LineRenderer::GetPosition(int i) const {
  return i >= 0 && i < positionCount() ? positions[static_cast<size_t>(i)] : Vector3{};
}

const std::vector<Vector2>& LineRenderer::WorldPoints() const {
  points_.clear();
  Affine m = (!useWorldSpace && transform()) ? transform()->localToWorld() : Affine{};
  for (const Vector3& p : positions)
    points_.push_back(useWorldSpace ? Vector2(p) : Vector2(m.Apply(p)));
  return points_;
}

StripStyle LineRenderer::style() const {
  StripStyle s;
  s.startWidth = startWidth;
  s.endWidth = endWidth;
  s.startColor = startColor;
  s.endColor = endColor;
  s.loop = loop;
  s.tile = textureMode == LineTextureMode::Tile;
  s.tileLength = tileLength;
  s.textureOffset = textureOffset;
  return s;
}

void LineRenderer::BuildMesh(std::vector<Vertex2D>* vertices, std::vector<int>* indices) const {
  StripMesh mesh;
  mesh.Build(WorldPoints(), style());
  *vertices = std::move(mesh.vertices);
  *indices = std::move(mesh.indices);
}

Bounds LineRenderer::bounds() const {
  // A single point makes no strip, so it has no extent either.
  if (positions.size() < 2) return Bounds{};
  Bounds b;
  for (Vector2 p : WorldPoints()) b.Encapsulate(p);
  // The margin is the full larger width, twice what a straight strip reaches to either side.
  b.Expand(std::max(std::fabs(startWidth), std::fabs(endWidth)));  // room for mitred corners
  return b;
}

void LineRenderer::Draw(const RenderView& view) {
  mesh_.Build(WorldPoints(), style());
  mesh_.Draw(view, texture, blend);
}
