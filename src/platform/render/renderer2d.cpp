#include "platform/render/renderer2d.h"

void Renderer2D::DrawQuad(const TexturePtr& texture, const Vector2 corners[4], Rect uv, Color tint,
                          BlendMode blend) {
  Vertex2D v[4] = {
      {corners[0], tint, {uv.x, uv.y}},
      {corners[1], tint, {uv.x + uv.width, uv.y}},
      {corners[2], tint, {uv.x + uv.width, uv.y + uv.height}},
      {corners[3], tint, {uv.x, uv.y + uv.height}},
  };
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(texture, v, 4, idx, 6, blend);
}

void Renderer2D::FillRect(Rect r, Color c) {
  Vector2 corners[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  DrawQuad(nullptr, corners, {0, 0, 1, 1}, c);
}
