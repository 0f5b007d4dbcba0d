/*
 * Gives canvas graphics their common work: finding the rectangle and root canvas, testing whether
 * a point hits, and turning local vertices into output pixels.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

RectTransform* Graphic::rectTransform() const {
  Transform* t = transform();
  if (t != rectKey_) {
    // The key is stored even when the cast fails, so a transform of another type is not cast again
    // on later calls.
    rectKey_ = t;
    rect_ = dynamic_cast<RectTransform*>(t);
  }
  return rect_;
}

Canvas* Graphic::canvas() const {
  Canvas* c = GetComponentInParent<Canvas>();
  return c ? c->rootCanvas() : nullptr;
}

bool Graphic::Raycast(Vector2 canvasPoint) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  Affine m = rt->localToWorld();
  float det = m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0];
  if (std::fabs(det) < 1e-12f) return false;  // scaled to nothing: hidden, not hit
  // Testing in local space lets rotated and scaled rectangles be hit exactly.
  Vector3 l = m.Inverse().Apply({canvasPoint.x, canvasPoint.y, m.t.z});
  return rt->rect().Contains({l.x, l.y});
}

Color Graphic::DrawColor(const UIDrawContext& ctx) const {
  Color c = color * tint_;
  c.a *= ctx.alpha;
  return c;
}

void Graphic::DrawLocal(UIDrawContext& ctx, const TexturePtr& texture,
                        std::vector<Vertex2D>& vertices, const std::vector<int>& indices) {
  if (vertices.empty() || !ctx.renderer) return;
  Affine m = transform()->localToWorld();
  // Positions are overwritten in place, so the caller must rebuild its vertices before drawing
  // again.
  for (auto& v : vertices) v.position = ctx.ToPixel(m.Apply({v.position.x, v.position.y, 0}));
  ctx.renderer->DrawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()),
                              indices.empty() ? nullptr : indices.data(),
                              static_cast<int>(indices.size()));
}
