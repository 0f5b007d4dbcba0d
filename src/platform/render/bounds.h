/*
 * Holds a box that starts inverted, with min above max, and grows as points are added; that
 * inverted state is what every emptiness check here looks for.
 */
#pragma once
// An axis-aligned box in world units: what a renderer covers, what a camera sees.

#include <algorithm>
#include <limits>

#include "platform/core/math.h"

struct Bounds {
  Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  // lowest() rather than min(), which is the smallest positive float and would lose points at
  // negative coordinates.
  Vector2 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};

  /// Nothing added yet.
  bool empty() const { return min.x > max.x || min.y > max.y; }
  Vector2 center() const { return (min + max) * 0.5f; }
  Vector2 size() const { return empty() ? Vector2{} : max - min; }
  void Encapsulate(Vector2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  void Expand(float margin) {
    if (empty()) return;
    // A negative margin shrinks the box; past half a side it turns the box empty.
    min -= Vector2{margin, margin};
    max += Vector2{margin, margin};
  }
  /// Touching edges count as overlapping.
  bool Intersects(const Bounds& o) const {
    return !empty() && !o.empty() && min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y &&
           o.min.y <= max.y;
  }
  bool Contains(Vector2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  // A negative size gives an inverted box, which reads as empty.
  static Bounds FromCenterSize(Vector2 c, Vector2 s) {
    Bounds b;
    b.min = c - s * 0.5f;
    b.max = c + s * 0.5f;
    return b;
  }
};
