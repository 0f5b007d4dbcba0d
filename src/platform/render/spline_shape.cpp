/*
 * Turns control points into a smooth curve and draws the ground under it, a plain or tiled fill
 * with an optional rim on top. CachedWorld samples the curve in local space, moves it to world
 * space and thins it into the two draw lists; drawing, bounds and height queries go through it
 * first and then read what it left. DrawFill takes the matrix and the lists as they stand, so
 * CachedWorld has to run before it.
 */
#include "platform/render/spline_shape.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/transform.h"

namespace {

// A small convex polygon: a trapezoid under one curve piece, clipped to one tile cell.
struct Poly {
  // A convex quad gains at most one corner per clip, so the four clips of a tile cell give at most
  // 8.
  std::array<Vector2, 12> p;
  int n = 0;
};

Poly Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  Poly q;
  q.n = 4;
  q.p[0] = a;
  q.p[1] = b;
  q.p[2] = c;
  q.p[3] = d;
  return q;
}

// Keeps the part of the polygon on one side of an axis-aligned line.
Poly Clip(const Poly& in, int axis, float value, bool keepAbove) {
  Poly out;
  auto coord = [axis](Vector2 v) { return axis == 0 ? v.x : v.y; };
  auto inside = [&](Vector2 v) { return keepAbove ? coord(v) >= value : coord(v) <= value; };
  for (int i = 0; i < in.n; ++i) {
    Vector2 a = in.p[i], b = in.p[(i + 1) % in.n];
    bool ia = inside(a), ib = inside(b);
    if (ia && out.n < 12) out.p[out.n++] = a;
    if (ia != ib && out.n < 12) {
      // The ends lie on different sides, so their coordinates differ and the divisor is not zero.
      // An edge from x = 1 to 5 cut at 2 gives t = 0.25.
      float t = (value - coord(a)) / (coord(b) - coord(a));
      out.p[out.n++] = Vector2::Lerp(a, b, t);
    }
  }
  return out;
}

bool SameMatrix(const Affine& a, const Affine& b) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (a.m[r][c] != b.m[r][c]) return false;
  return a.t == b.t;
}

}  // namespace

std::vector<Vector2> SampleCatmullRom(const std::vector<Vector2>& pts, int samplesPerSegment) {
  std::vector<Vector2> out;
  if (pts.size() < 2) return pts;
  // A count below 1 becomes 1, which yields just the control points. Each segment leaves out its
  // own end, which the next one starts with, so 4 points at 8 samples give 3 * 8 + 1 = 25.
  int steps = std::max(1, samplesPerSegment);
  size_t n = pts.size();
  out.reserve((n - 1) * static_cast<size_t>(steps) + 1);
  auto at = [&](long i) {
    // The missing neighbours at both ends are mirrored: before (0, 0) followed by (1, 2) comes
    // (-1, -2), so the curve leaves its first point heading straight for the second.
    if (i < 0) return pts[0] * 2.0f - pts[1];
    if (i >= static_cast<long>(n)) return pts[n - 1] * 2.0f - pts[n - 2];
    return pts[static_cast<size_t>(i)];
  };
  for (size_t seg = 0; seg + 1 < n; ++seg) {
    long i = static_cast<long>(seg);
    Vector2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    for (int s = 0; s < steps; ++s) {
      float t = static_cast<float>(s) / steps, t2 = t * t, t3 = t2 * t;
      // Uniform Catmull-Rom: p1 at t = 0, p2 at t = 1, tangents from the neighbours.
      out.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                     (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                    0.5f);
    }
  }
  out.push_back(pts.back());
  return out;
}

std::vector<Vector2> SplineShape::Sample() const {
  return SampleCatmullRom(controlPoints_, samplesPerSegment_);
}

void SplineShape::SetControlPoints(std::vector<Vector2> points) {
  controlPoints_ = std::move(points);
  ++shapeVersion_;
}

void SplineShape::SetSamplesPerSegment(int samples) {
  if (samples == samplesPerSegment_) return;
  samplesPerSegment_ = samples;
  ++shapeVersion_;
}

const std::vector<Vector2>& SplineShape::CachedWorld() const {
  uint64_t stamp = transform() ? transform()->worldStamp() : 0;
  // The cheap test: same points and same transform stamp. Stamp 0 stands for no transform here and
  // goes on to the matrix comparison.
  if (cachedVersion_ == shapeVersion_ && stamp != 0 && stamp == cachedStamp_) return cachedWorld_;
  Affine m = transform() ? transform()->localToWorld() : Affine{};
  cachedStamp_ = stamp;
  // A new stamp with an unchanged matrix rebuilds nothing, and as the stamp is already stored, the
  // next call takes the short way out.
  if (cachedVersion_ != shapeVersion_ || !SameMatrix(m, cachedMatrix_)) {
    cachedVersion_ = shapeVersion_;
    cachedMatrix_ = m;
    cachedLocal_ = Sample();
    cachedWorld_ = cachedLocal_;
    for (Vector2& p : cachedWorld_) p = m.Apply(p);
    SimplifyForDrawing();
    boundsValid_ = false;
  }
  return cachedWorld_;
}

void SplineShape::SimplifyForDrawing() const {
  // Samples that lie on the line between their neighbours (flat and straight stretches) add
  // nothing to the picture but pieces to draw: they are dropped where the surface moves less
  // than DRAW_TOLERANCE from the straight line.
  drawWorld_.clear();
  drawLocal_.clear();
  const size_t n = cachedWorld_.size();
  if (n == 0) return;
  auto keep = [&](size_t i) {
    drawWorld_.push_back(cachedWorld_[i]);
    // Both lists grow together, as DrawFill pairs them by index.
    drawLocal_.push_back(cachedLocal_[i]);
  };
  keep(0);
  size_t anchor = 0;
  // The anchor is the last kept sample. The chord from it reaches on to j while every sample
  // between stays close; when one does not, j - 1 is kept and becomes the new anchor.
  for (size_t j = 2; j < n; ++j) {
    Vector2 a = cachedWorld_[anchor], d = cachedWorld_[j] - a;
    float len = d.magnitude();
    // A chord of almost no length has no usable direction, so it counts as bent.
    bool straight = len > 1e-6f;
    for (size_t k = anchor + 1; k < j && straight; ++k) {
      Vector2 e = cachedWorld_[k] - a;
      // The cross product is the distance from the chord times its length: d = (10, 0) and e = (4,
      // 0.5) give 5, a distance of 0.5.
      straight = std::fabs(d.x * e.y - d.y * e.x) <= DRAW_TOLERANCE * len;
    }
    if (!straight) {
      anchor = j - 1;
      keep(anchor);
    }
  }
  if (n > 1) keep(n - 1);
}

std::vector<Vector2> SplineShape::SampleWorld() const {
  return CachedWorld();
}

// Takes a world x and expects samples running left to right. Beyond either end the height of that
// end holds. Between (2, 1) and (4, 5), x = 2.5 gives t = 0.25 and height 2.
float SplineShape::HeightAt(float x) const {
  const auto& w = CachedWorld();
  if (w.empty()) return 0;
  if (x <= w.front().x) return w.front().y;
  for (size_t i = 1; i < w.size(); ++i) {
    if (x <= w[i].x) {
      float span = w[i].x - w[i - 1].x;
      float t = span > 1e-6f ? (x - w[i - 1].x) / span : 0;
      return Mathf::LerpUnclamped(w[i - 1].y, w[i].y, t);
    }
  }
  return w.back().y;
}

// Works in local space. With fillDepth 3 and fillBottom -10, a surface at 2 ends at -1, while one
// at -8 stops at -10 instead of -11. A depth of 0 or less means a flat bottom.
float SplineShape::BottomUnder(float surfaceY) const {
  return fillDepth > 0 ? std::max(fillBottom, surfaceY - fillDepth) : fillBottom;
}

Bounds SplineShape::bounds() const {
  const auto& w = CachedWorld();
  // CachedWorld does not watch the fill bottom or the rim height, so they are compared by value.
  // It must run before this test because a rebuild clears boundsValid_.
  if (boundsValid_ && boundsBottom_ == fillBottom && boundsEdge_ == profile.edgeHeight)
    return cachedBounds_;
  Bounds b;
  if (w.size() >= 2) {
    Affine m = cachedMatrix_;
    for (Vector2 p : w) b.Encapsulate(p);
    b.Encapsulate(m.Apply({controlPoints_.front().x, fillBottom, 0}));
    b.Encapsulate(m.Apply({controlPoints_.back().x, fillBottom, 0}));
    b.max.y += profile.edgeHeight;
  }
  cachedBounds_ = b;
  boundsBottom_ = fillBottom;
  boundsEdge_ = profile.edgeHeight;
  boundsValid_ = true;
  return b;
}

void SplineShape::Draw(const RenderView& view) {
  // Called for its side effect of refreshing the draw lists and the matrix.
  CachedWorld();
  const auto& top = drawWorld_;
  if (top.size() < 2) return;
  DrawFill(view, top);
  if (profile.edgeHeight > 0) {
    // One buffer for all shapes, refilled on each draw, so it keeps its capacity.
    static std::vector<Vector2> shifted;
    shifted.assign(top.begin(), top.end());
    // An offset of 0.5 leaves the line on the surface; 1 with a height of 2 lifts it by 1.
    float lift = (profile.edgeOffset - 0.5f) * profile.edgeHeight;
    for (Vector2& p : shifted) p.y += lift;
    StripStyle style;
    style.startWidth = style.endWidth = profile.edgeHeight;
    style.startColor = style.endColor = profile.edgeColor;
    style.upright = true;  // the rim hangs straight down from the surface, as grass and snow do
    const SpritePtr& es = profile.edgeSprite;
    if (es && es->rect.height > 0) {
      style.tile = true;
      // Keeps the picture's proportions: a 128 x 32 sprite on a rim 0.5 high repeats every 2
      // units.
      style.tileLength = profile.edgeHeight * es->rect.width / es->rect.height;
    }
    edge_.Build(shifted, style);
    edge_.Draw(view, es, BlendMode::Alpha);
  }
}

void SplineShape::DrawFill(const RenderView& view, const std::vector<Vector2>& top) {
  fillVerts_.clear();
  Affine m = cachedMatrix_;
  Bounds inView = view.worldBounds();
  const SpritePtr& fs = profile.fillSprite;
  bool textured = fs && fs->texture && fs->pixelsPerUnit > 0;
  Vector2 tile = profile.fillTileSize;
  // Without a usable tile size the picture's natural size serves: 128 pixels at 64 per unit make 2
  // units.
  if (textured && (tile.x <= 0 || tile.y <= 0))
    tile = {fs->rect.width / fs->pixelsPerUnit, fs->rect.height / fs->pixelsPerUnit};
  float tw = textured ? static_cast<float>(fs->texture->width()) : 1;
  float th = textured ? static_cast<float>(fs->texture->height()) : 1;
  Color tint = profile.fillColor;

  auto push = [&](Vector2 world, Vector2 uv) {
    fillVerts_.push_back({view.ToPixel(world), tint, uv});
  };
  // Cuts a piece along the world tile grid; each cell maps into one copy of the picture.
  // Rectangular pieces give rectangular cells, sent as quads the renderer can copy row by row.
  auto cut = [&](const Poly& piece, bool rects) {
    Bounds pb;
    for (int k = 0; k < piece.n; ++k) pb.Encapsulate(piece.p[k]);
    float x0 = std::max(pb.min.x, inView.min.x), x1 = std::min(pb.max.x, inView.max.x);
    float y0 = std::max(pb.min.y, inView.min.y), y1 = std::min(pb.max.y, inView.max.y);
    if (x0 >= x1 || y0 >= y1) return;
    // Floor keeps the grid even across zero: with tiles 2 wide, -3 to 3 covers columns -2 to 1.
    // Only cells within view are visited.
    for (int cx = static_cast<int>(std::floor(x0 / tile.x));
         cx <= static_cast<int>(std::floor(x1 / tile.x)); ++cx) {
      float cellX = cx * tile.x;
      Poly col = Clip(Clip(piece, 0, cellX, true), 0, cellX + tile.x, false);
      if (col.n < 3) continue;
      for (int cy = static_cast<int>(std::floor(y0 / tile.y));
           cy <= static_cast<int>(std::floor(y1 / tile.y)); ++cy) {
        float cellY = cy * tile.y;
        Poly cell = Clip(Clip(col, 1, cellY, true), 1, cellY + tile.y, false);
        if (cell.n < 3) continue;
        auto uvOf = [&](Vector2 p) {
          // Clamped so that rounding at a cell's edge cannot reach outside the sprite's rectangle
          // in the texture.
          float u = Mathf::Clamp01((p.x - cellX) / tile.x);
          // World y rises while picture rows run down, so the top of a cell gets v = 0.
          float v = Mathf::Clamp01(1 - (p.y - cellY) / tile.y);
          return Vector2{(fs->rect.x + u * fs->rect.width) / tw,
                         (fs->rect.y + v * fs->rect.height) / th};
        };
        if (rects) {
          Bounds cb;
          for (int k = 0; k < cell.n; ++k) cb.Encapsulate(cell.p[k]);
          // Only axis-aligned rectangles come here, and clipping keeps them so; the bounding box
          // is therefore the cell itself.
          Vector2 corners[4] = {{cb.min.x, cb.max.y}, cb.max, {cb.max.x, cb.min.y}, cb.min};
          int base = static_cast<int>(rectVerts_.size());
          for (Vector2 c : corners) rectVerts_.push_back({view.ToPixel(c), tint, uvOf(c)});
          rectIndices_.insert(rectIndices_.end(),
                              {base, base + 1, base + 2, base, base + 2, base + 3});
          continue;
        }
        // A fan from the first corner covers the cell because it is convex: 5 corners give 3
        // triangles.
        for (int k = 1; k + 1 < cell.n; ++k) {
          push(cell.p[0], uvOf(cell.p[0]));
          push(cell.p[k], uvOf(cell.p[k]));
          push(cell.p[k + 1], uvOf(cell.p[k + 1]));
        }
      }
    }
  };
  rectVerts_.clear();
  rectIndices_.clear();
  // Unturned shapes split each piece into the rectangle below its lower end and the sliver of
  // curve above it: most of the fill is then plain copying.
  bool upright = m.m[0][1] == 0 && m.m[1][0] == 0 && m.m[0][0] > 0 && m.m[1][1] > 0;
  // The samples' local x (for the bottom edge under each of them).
  const std::vector<Vector2>& local = drawLocal_;
  for (size_t i = 1; i < top.size(); ++i) {
    // Corners run top left, top right, bottom right, bottom left. The tops are in world space
    // already; the bottoms are worked out in local space and then transformed.
    Poly quad = Quad(top[i - 1], top[i], m.Apply({local[i].x, BottomUnder(local[i].y), 0}),
                     m.Apply({local[i - 1].x, BottomUnder(local[i - 1].y), 0}));
    Bounds qb;
    for (int k = 0; k < 4; ++k) qb.Encapsulate(quad.p[k]);
    if (!qb.Intersects(inView)) continue;
    if (!textured) {
      // A flat colour needs no tile grid, so the piece goes out as two whole triangles.
      int order[6] = {0, 1, 2, 0, 2, 3};
      for (int k : order) push(quad.p[k], {0, 0});
      continue;
    }
    // The piece splits into the rectangle between the lower top end and the higher bottom end,
    // and the slivers of curve above and below it (the lower one is empty on a flat bottom).
    float low = std::min(quad.p[0].y, quad.p[1].y);
    float high = std::max(quad.p[2].y, quad.p[3].y);
    // With tops at 5 and 7 and bottoms at 0 and 1, the body spans 1 to 5 and slivers fill the
    // rest. Turned or mirrored shapes, and pieces running backwards or too thin for a body, are
    // cut whole.
    if (upright && quad.p[1].x > quad.p[0].x && low > high) {
      Poly body =
          Quad({quad.p[0].x, low}, {quad.p[1].x, low}, {quad.p[1].x, high}, {quad.p[0].x, high});
      cut(body, true);
      cut(Quad(quad.p[0], quad.p[1], body.p[1], body.p[0]), false);
      if (quad.p[2].y != quad.p[3].y) cut(Quad(body.p[3], body.p[2], quad.p[2], quad.p[3]), false);
    } else {
      cut(quad, false);
    }
  }
  // Rectangles come only from textured pieces, so fs is set here.
  if (!rectIndices_.empty())
    view.renderer->DrawTriangles(fs->texture, rectVerts_.data(),
                                 static_cast<int>(rectVerts_.size()), rectIndices_.data(),
                                 static_cast<int>(rectIndices_.size()), BlendMode::Alpha);
  if (fillVerts_.empty()) return;
  // No indices: each three vertices in a row form one triangle.
  view.renderer->DrawTriangles(textured ? fs->texture : nullptr, fillVerts_.data(),
                               static_cast<int>(fillVerts_.size()), nullptr, 0, BlendMode::Alpha);
}
