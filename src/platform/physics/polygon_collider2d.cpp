/*
 * Cuts a closed outline into convex pieces of limited corner count and hands each one to a
 * ShapeBuilder. ConvexPieces first cleans the outline and turns it counter-clockwise, because the
 * turn tests of the helpers read a positive cross product as a left turn. A convex outline is then
 * fanned directly, while a concave one is cut into triangles that are merged again to save
 * fixtures. The helpers pass around indices into the one cleaned outline, so shared edges are
 * found by comparing integers, not coordinates.
 */
#include "platform/physics/polygon_collider2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/physics/physics_world.h"

namespace {
using Outline = std::vector<Vector2>;

// Twice the signed area of triangle o, a, b, positive when b lies left of the line from o to a:
// (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float SignedArea(const Outline& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vector2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

// Tests the turn at each corner. Right turns up to eps pass, so collinear corners count as convex.
bool IsConvex(const std::vector<int>& poly, const Outline& v, float eps) {
  size_t n = poly.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(v[poly[i]], v[poly[(i + 1) % n]], v[poly[(i + 2) % n]]) < -eps) return false;
  return true;
}

// Needs a, b, c counter-clockwise. Points on the border count as inside, so a corner that merely
// touches a candidate ear blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

/// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::vector<int>> Triangulate(const Outline& v, float eps) {
  std::vector<std::vector<int>> tris;
  std::vector<int> idx(v.size());
  for (size_t i = 0; i < v.size(); ++i) idx[i] = static_cast<int>(i);
  while (idx.size() > 3) {
    size_t n = idx.size();
    // The value n stands for "no ear found yet" and also ends the search loop.
    size_t ear = n;
    for (size_t i = 0; i < n && ear == n; ++i) {
      int a = idx[(i + n - 1) % n], b = idx[i], c = idx[(i + 1) % n];
      if (Cross(v[a], v[b], v[c]) <= eps) continue;
      bool empty = true;
      for (int k : idx)
        if (k != a && k != b && k != c && InTriangle(v[k], v[a], v[b], v[c])) {
          empty = false;
          break;
        }
      if (empty) ear = i;
    }
    // A self-touching or sliver outline has no clean ear: cut the sharpest corner anyway.
    if (ear == n) {
      // Cutting some corner regardless takes one index off the list per pass, so the outer loop
      // still comes to an end.
      float best = -1e30f;
      for (size_t i = 0; i < n; ++i) {
        float c = Cross(v[idx[(i + n - 1) % n]], v[idx[i]], v[idx[(i + 1) % n]]);
        if (c > best) best = c, ear = i;
      }
    }
    int a = idx[(ear + n - 1) % n], b = idx[ear], c = idx[(ear + 1) % n];
    // Flat or reflex corners reached through the fallback leave the list without producing a
    // triangle.
    if (Cross(v[a], v[b], v[c]) > eps) tris.push_back({a, b, c});
    idx.erase(idx.begin() + static_cast<long>(ear));
  }
  if (idx.size() == 3 && Cross(v[idx[0]], v[idx[1]], v[idx[2]]) > eps) tris.push_back(idx);
  return tris;
}

/// Joins neighbouring convex pieces while the union stays convex and small enough.
void Merge(std::vector<std::vector<int>>& polys, const Outline& v, int maxCorners, float eps) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t p = 0; p < polys.size() && !merged; ++p) {
      for (size_t q = p + 1; q < polys.size() && !merged; ++q) {
        auto& A = polys[p];
        auto& B = polys[q];
        // The two corners of the shared edge are in both pieces, so two triangles join into 3 + 3
        // - 2 = 4 corners.
        if (static_cast<int>(A.size() + B.size()) - 2 > maxCorners) continue;
        for (size_t i = 0; i < A.size() && !merged; ++i) {
          int u = A[i], w = A[(i + 1) % A.size()];
          // B runs the shared edge the other way: w then u.
          auto it = std::find(B.begin(), B.end(), w);
          if (it == B.end()) continue;
          size_t j = static_cast<size_t>(it - B.begin());
          if (B[(j + 1) % B.size()] != u) continue;
          std::vector<int> m;
          // For A = 0,1,2 and B = 1,0,3 the shared edge is 0-1, and m becomes 1,2,0 and then 3.
          for (size_t k = 0; k < A.size(); ++k) m.push_back(A[(i + 1 + k) % A.size()]);
          // m runs w ... u; then B's corners after u and before w.
          for (size_t k = 2; k < B.size(); ++k) m.push_back(B[(j + k) % B.size()]);
          if (!IsConvex(m, v, eps)) continue;
          // Since q > p, the erase leaves A in place but makes B stale; the merged flag ends all
          // the inner loops before B is used again.
          A = std::move(m);
          polys.erase(polys.begin() + static_cast<long>(q));
          merged = true;
        }
      }
    }
  }
}
}  // namespace

std::vector<std::vector<Vector2>> PolygonCollider2D::ConvexPieces(
    const std::vector<Vector2>& outline, int maxCorners) {
  // With less than 3 the fan below would get b == a and never advance.
  maxCorners = std::max(3, maxCorners);
  Outline v;
  for (Vector2 p : outline)
    if (v.empty() || (p - v.back()).sqrMagnitude() > 1e-10f) v.push_back(p);
  while (v.size() > 1 && (v.front() - v.back()).sqrMagnitude() <= 1e-10f) v.pop_back();
  if (v.size() < 3) return {};
  float area = SignedArea(v);
  if (std::fabs(area) < 1e-8f) return {};
  if (area < 0) std::reverse(v.begin(), v.end());
  // Tolerances grow with the outline so that big and small shapes cut alike.
  float eps = std::fabs(area) * 1e-6f;

  std::vector<std::vector<int>> polys;
  std::vector<int> all(v.size());
  for (size_t i = 0; i < v.size(); ++i) all[i] = static_cast<int>(i);
  if (IsConvex(all, v, eps)) {
    // A fan from the first corner cuts a convex outline into convex pieces.
    for (size_t a = 1; a + 1 < v.size();) {
      // Ten corners with a limit of 8 give 0..7 first, then 0,7,8,9: consecutive pieces share the
      // edge from corner 0 to corner b.
      size_t b = std::min(a + static_cast<size_t>(maxCorners) - 2, v.size() - 1);
      std::vector<int> piece{0};
      for (size_t k = a; k <= b; ++k) piece.push_back(static_cast<int>(k));
      polys.push_back(std::move(piece));
      a = b;
    }
  } else {
    polys = Triangulate(v, eps);
    Merge(polys, v, maxCorners, eps);
  }
  std::vector<std::vector<Vector2>> out;
  for (auto& p : polys) {
    std::vector<Vector2> piece;
    for (int i : p) piece.push_back(v[i]);
    out.push_back(std::move(piece));
  }
  return out;
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& builder) const {
  std::vector<Vector2> local;
  local.reserve(points_.size());
  for (Vector2 p : points_) local.push_back(p + offset());
  for (auto& piece : ConvexPieces(local, b2_maxPolygonVertices))
    builder.AddConvex(piece.data(), static_cast<int>(piece.size()));
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  // Equal points return early, so ShapeEdited is called just for a real change.
  if (points == points_) return;
  points_ = std::move(points);
  ShapeEdited();
}
