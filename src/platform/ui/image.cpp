/*
 * Turns a rectangle, an optional sprite and the fill settings into triangles. BuildMesh works in
 * local space and chooses between a nine-slice grid, a whole quad, a partial quad and a radial
 * fan. Draw rebuilds that mesh on each call, because DrawLocal replaces its positions with output
 * pixels, and colours the vertices in between.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace {

// Interface pixels per canvas unit at a sprite's pixelsPerUnit of 100.
constexpr float REFERENCE_PIXELS_PER_UNIT = 100;

struct UvMap {
  Rect spriteUv{0, 0, 1, 1};  // texture uv of the sprite rect (v down)
  Vector2 Map(float u, float v) const {
    // v counts up from the sprite's bottom while texture v counts down, so v 0 maps to the lower
    // edge of spriteUv.
    return {spriteUv.x + u * spriteUv.width, spriteUv.y + (1 - v) * spriteUv.height};
  }
};

UvMap MakeUv(const Sprite* s) {
  UvMap m;
  // Without a usable texture the full 0 to 1 range stays, which also avoids dividing by a zero
  // size.
  if (!s || !s->texture || s->texture->width() <= 0 || s->texture->height() <= 0) return m;
  float tw = static_cast<float>(s->texture->width());
  float th = static_cast<float>(s->texture->height());
  m.spriteUv = {s->rect.x / tw, s->rect.y / th, s->rect.width / tw, s->rect.height / th};
  return m;
}

void AddVertex(std::vector<Vertex2D>& out, const Rect& r, const UvMap& uv, float u, float v) {
  out.push_back({{r.x + u * r.width, r.y + v * r.height}, Color::white(), uv.Map(u, v)});
}

// A quad over [u0,u1]x[v0,v1] of the rectangle, uv taken at the same fractions.
void AddQuad(std::vector<Vertex2D>& vs, std::vector<int>& is, const Rect& r, const UvMap& uv,
             float u0, float v0, float u1, float v1) {
  int base = static_cast<int>(vs.size());
  AddVertex(vs, r, uv, u0, v1);
  AddVertex(vs, r, uv, u1, v1);
  AddVertex(vs, r, uv, u1, v0);
  AddVertex(vs, r, uv, u0, v0);
  for (int i : {0, 1, 2, 0, 2, 3}) is.push_back(base + i);
}

// Point on the unit square's edge in direction `deg` from its centre.
Vector2 SquareEdge(float deg) {
  float a = deg * Deg2Rad;
  float dx = std::cos(a), dy = std::sin(a);
  // Stretches the direction until its longer component reaches 0.5: at 45 degrees both are 0.707,
  // t is 0.707, and the point is the corner (1, 1).
  float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
  return {0.5f + dx * t, 0.5f + dy * t};
}

// Builds a fan from the centre to points along the rectangle's edge. For origin 0, amount 0.25 and
// clockwise, the sweep runs from -90 to -180 degrees, passes the corner at -135 and yields two
// triangles covering the bottom left quarter.
void AddRadial(std::vector<Vertex2D>& vs, std::vector<int>& is, const Rect& r, const UvMap& uv,
               int origin, float amount, bool clockwise) {
  static const float START[4] = {-90, 0, 90, 180};
  float a0 = START[Mathf::Clamp(origin, 0, 3)];
  float sweep = amount * 360.0f * (clockwise ? -1.0f : 1.0f);
  float a1 = a0 + sweep;
  float lo = std::min(a0, a1), hi = std::max(a0, a1);
  // Corners of the square at 45 + 90k degrees strictly inside the sweep, in walking order.
  float corners[8];
  int n = 0;
  for (int k = -8; k <= 8 && n < 8; ++k) {
    float c = 45.0f + 90.0f * static_cast<float>(k);
    // A corner lying on either end of the sweep is left out, since the end point already covers it
    // and a second one would add an empty triangle.
    if (c > lo + 1e-4f && c < hi - 1e-4f) corners[n++] = c;
  }
  // The corners were collected in rising order, but a clockwise sweep walks through falling
  // angles.
  if (clockwise) std::reverse(corners, corners + n);
  int base = static_cast<int>(vs.size());
  AddVertex(vs, r, uv, 0.5f, 0.5f);
  auto addEdge = [&](float deg) {
    Vector2 p = SquareEdge(deg);
    AddVertex(vs, r, uv, p.x, p.y);
  };
  addEdge(a0);
  for (int i = 0; i < n; ++i) addEdge(corners[i]);
  addEdge(a1);
  int rim = n + 2;
  for (int i = 0; i + 1 < rim; ++i) {
    is.push_back(base);
    is.push_back(base + 1 + i);
    is.push_back(base + 2 + i);
  }
}

}  // namespace

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  // A sprite 200 pixels wide at 50 pixels per unit gets k 2 and becomes 400 units wide; a zero or
  // negative pixelsPerUnit counts as 100.
  float k = REFERENCE_PIXELS_PER_UNIT / (sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100);
  rt->sizeDelta = {sprite->rect.width * k, sprite->rect.height * k};
}

void Image::BuildMesh(std::vector<Vertex2D>& vs, std::vector<int>& is) const {
  vs.clear();
  is.clear();
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  const Sprite* s = sprite.get();
  UvMap uv = MakeUv(s);

  // A Sliced image without a sprite has no borders to cut by and falls through to the plain quad.
  if (type == Type::Sliced && s) {
    float k = REFERENCE_PIXELS_PER_UNIT / (s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100);
    float l = s->border[0] * k, b = s->border[1] * k, rr = s->border[2] * k, t = s->border[3] * k;
    // Borders wider than the rectangle shrink together so the corners still meet.
    if (l + rr > r.width && l + rr > 0) {
      // Borders of 30 and 30 in a rectangle 40 wide give f 2/3, so each becomes 20 and the middle
      // column vanishes.
      float f = r.width / (l + rr);
      l *= f;
      rr *= f;
    }
    if (b + t > r.height && b + t > 0) {
      float f = r.height / (b + t);
      b *= f;
      t *= f;
    }
    float sw = s->rect.width > 0 ? s->rect.width : 1, sh = s->rect.height > 0 ? s->rect.height : 1;
    float xs[4] = {0, l, r.width - rr, r.width};
    float ys[4] = {0, b, r.height - t, r.height};
    // Texture cuts use the sprite's original borders, not the scaled ones, so shrunken corners
    // still show their whole picture.
    float us[4] = {0, s->border[0] / sw, 1 - s->border[2] / sw, 1};
    float vv[4] = {0, s->border[1] / sh, 1 - s->border[3] / sh, 1};
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && j == 1 && !fillCenter) continue;
        // Skips cells without area: with all borders zero, just the middle cell is left.
        if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
        int base = static_cast<int>(vs.size());
        auto add = [&](int xi, int yi) {
          vs.push_back({{r.x + xs[xi], r.y + ys[yi]}, Color::white(), uv.Map(us[xi], vv[yi])});
        };
        add(i, j + 1);
        add(i + 1, j + 1);
        add(i + 1, j);
        add(i, j);
        for (int q : {0, 1, 2, 0, 2, 3}) is.push_back(base + q);
      }
    }
    return;
  }

  if (preserveAspect && s && s->rect.width > 0 && s->rect.height > 0 && r.width > 0 &&
      r.height > 0) {
    float spriteAspect = s->rect.width / s->rect.height;
    float rectAspect = r.width / r.height;
    if (spriteAspect > rectAspect) {
      float h = r.width / spriteAspect;
      // The spare height is shared out by the pivot: a 2:1 sprite in a 100 by 100 rectangle
      // becomes 50 high, and a pivot y of 0.5 moves it up 25.
      r.y += (r.height - h) * rt->pivot.y;
      r.height = h;
    } else {
      float w = r.height * spriteAspect;
      r.x += (r.width - w) * rt->pivot.x;
      r.width = w;
    }
  }

  if (type != Type::Filled) {
    AddQuad(vs, is, r, uv, 0, 0, 1, 1);
    return;
  }
  // Partial quads take texture coordinates at the same fractions as positions, so a half-full bar
  // shows half of the picture rather than a squeezed whole.
  float f = Mathf::Clamp01(fillAmount);
  if (f <= 0) return;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == Right)
        AddQuad(vs, is, r, uv, 1 - f, 0, 1, 1);
      else
        AddQuad(vs, is, r, uv, 0, 0, f, 1);
      break;
    case FillMethod::Vertical:
      if (fillOrigin == Top)
        AddQuad(vs, is, r, uv, 0, 1 - f, 1, 1);
      else
        AddQuad(vs, is, r, uv, 0, 0, 1, f);
      break;
    case FillMethod::Radial360:
      if (f >= 1)
        AddQuad(vs, is, r, uv, 0, 0, 1, 1);
      else
        AddRadial(vs, is, r, uv, fillOrigin, f, fillClockwise);
      break;
  }
}

void Image::Draw(UIDrawContext& ctx) {
  BuildMesh(vertices_, indices_);
  Color c = DrawColor(ctx);
  if (c.a <= 0) return;
  for (auto& v : vertices_) v.color = c;
  DrawLocal(ctx, sprite ? sprite->texture : nullptr, vertices_, indices_);
}
