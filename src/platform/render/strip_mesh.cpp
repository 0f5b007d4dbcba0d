/*
 * Builds a ribbon of triangles along a polyline and draws it with one sprite. Build measures the
 * way along the points, emits a pair of vertices at each point and joins it to the pair before.
 * Where a texture repeat ends inside a segment it emits two pairs at one spot, closing one piece
 * and opening the next. Draw overwrites the vertices with pixels and sprite coordinates, so each
 * Build serves one Draw.
 */
#include "platform/render/strip_mesh.h"

#include <cmath>

namespace {

Vector2 LeftNormal(Vector2 a, Vector2 b) {
  Vector2 d = (b - a).normalized();
  return {-d.y, d.x};
}

struct Station {
  Vector2 p, n;
  float width;
  Color color;
  float u;
  float base;
};

}  // namespace

void StripMesh::Build(const std::vector<Vector2>& input, const StripStyle& style) {
  vertices.clear();
  indices.clear();
  bases.clear();
  // Kept between calls to reuse their memory and shared by all strips, so two threads must not
  // build at once.
  static std::vector<Vector2> pts;
  static std::vector<float> dist;
  pts.assign(input.begin(), input.end());
  bool closed = style.loop && pts.size() >= 3;
  // Repeating the first point lets the closing segment go through the same loop as the others;
  // index n - 1 is then the same place as index 0.
  if (closed) pts.push_back(pts.front());
  size_t n = pts.size();
  if (n < 2) return;

  dist.assign(n, 0);
  for (size_t i = 1; i < n; ++i)
    dist[i] = dist[i - 1] + (style.upright ? std::fabs(pts[i].x - pts[i - 1].x)
                                           : Vector2::Distance(pts[i - 1], pts[i]));
  float total = dist.back();
  // With no length, the divisions by total below would have no meaning.
  if (total <= 0) return;
  float scale = style.tile ? 1.0f / std::max(1e-4f, style.tileLength) : 1.0f / total;

  // Straight up on the left of a line drawn rightwards (down for one drawn leftwards).
  auto upright = [&](size_t i) {
    size_t a = i > 0 ? i - 1 : 0, b = i + 1 < n ? i + 1 : n - 1;
    return Vector2{0, pts[b].x >= pts[a].x ? 1.0f : -1.0f};
  };
  auto normalAt = [&](size_t i) {
    if (style.upright) return upright(i);
    // Mitred joints: the average of the neighbouring segments' normals, lengthened so the strip
    // keeps its width round the corner (capped for very sharp turns).
    Vector2 a = i > 0 ? LeftNormal(pts[i - 1], pts[i]) : Vector2{};
    Vector2 b = i + 1 < n ? LeftNormal(pts[i], pts[i + 1]) : Vector2{};
    if (closed && (i == 0 || i == n - 1)) {
      a = LeftNormal(pts[n - 2], pts[n - 1]);
      b = LeftNormal(pts[0], pts[1]);
    } else if (i == 0) {
      return b;
    } else if (i == n - 1) {
      return a;
    }
    Vector2 mid = (a + b).normalized();
    // Where the line doubles back the two normals cancel out and leave no middle direction.
    if (mid.sqrMagnitude() < 1e-8f) return b;
    // The dot product is the cosine of half the turn: a right angle gives 0.707 and a length of
    // 1.414. The floor of 0.5 limits the length to 2.
    return mid * (1.0f / std::max(0.5f, Vector2::Dot(mid, b)));
  };
  auto widthAt = [&](float d) {
    return Mathf::LerpUnclamped(style.startWidth, style.endWidth, d / total);
  };
  auto colorAt = [&](float d) { return Color::Lerp(style.startColor, style.endColor, d / total); };
  auto emit = [&](const Station& s) {
    Vector2 half = s.n * (s.width * 0.5f);
    vertices.push_back({s.p + half, s.color, {s.u, 0}});
    vertices.push_back({s.p - half, s.color, {s.u, 1}});
    bases.push_back(s.base);
    bases.push_back(s.base);
  };
  auto connect = [&]() {
    int v = static_cast<int>(vertices.size());
    // The last four vertices are the previous pair (v - 4 left, v - 3 right) and the new one (v -
    // 2 left, v - 1 right).
    indices.insert(indices.end(), {v - 4, v - 3, v - 2, v - 3, v - 1, v - 2});
  };

  float u0 = style.textureOffset;
  float pieceBase = std::floor(u0);
  emit({pts[0], normalAt(0), widthAt(0), colorAt(0), u0, pieceBase});
  for (size_t i = 1; i < n; ++i) {
    Vector2 segN = style.upright ? upright(i) : LeftNormal(pts[i - 1], pts[i]);
    float ua = dist[i - 1] * scale + style.textureOffset;
    float ub = dist[i] * scale + style.textureOffset;
    // With tileLength 2 and no offset, a segment from distance 3 to 7 runs from u 1.5 to 3.5 and
    // is cut at k = 2 (t = 0.25) and k = 3 (t = 0.75).
    for (float k = pieceBase + 1; k < ub - 1e-5f; k += 1) {
      if (k <= ua + 1e-5f) continue;
      float t = (k - ua) / (ub - ua);
      float d = Mathf::LerpUnclamped(dist[i - 1], dist[i], t);
      Station cut{Vector2::Lerp(pts[i - 1], pts[i], t), segN, widthAt(d), colorAt(d), k, pieceBase};
      emit(cut);
      connect();
      pieceBase = k;
      cut.base = k;
      // The same cross-section again with the new base: u 2 is the end of the piece with base 1
      // and the start of the one with base 2. The two pairs are not connected, as nothing lies
      // between them.
      emit(cut);
    }
    emit({pts[i], normalAt(i), widthAt(dist[i]), colorAt(dist[i]), ub, pieceBase});
    connect();
  }
}

void StripMesh::Draw(const RenderView& view, const SpritePtr& sprite, BlendMode blend) {
  if (indices.empty()) return;
  const TexturePtr tex = sprite ? sprite->texture : nullptr;
  float tw = tex ? static_cast<float>(tex->width()) : 1;
  float th = tex ? static_cast<float>(tex->height()) : 1;
  Rect r = sprite && tex ? sprite->rect : Rect{0, 0, tw, th};
  for (size_t i = 0; i < vertices.size(); ++i) {
    Vertex2D& v = vertices[i];
    v.position = view.ToPixel(v.position);
    float local = Mathf::Clamp01(v.uv.x - bases[i]);
    v.uv = {(r.x + local * r.width) / tw, (r.y + v.uv.y * r.height) / th};
  }
  view.renderer->DrawTriangles(tex, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()), blend);
}
