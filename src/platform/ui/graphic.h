#pragma once
// Something an interface canvas draws: an image, a text label. A graphic is also what the
// pointer hits: raycastTarget graphics take the pointer and block whatever lies under them.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/renderer2d.h"

class RectTransform;
class Canvas;

/// What a graphic needs to draw itself: the renderer, the canvas scale (output pixels per
/// canvas unit), the output height (canvas y goes up, pixels go down) and the group alpha.
struct UIDrawContext {
  Renderer2D* renderer = nullptr;
  float scaleFactor = 1;
  float screenHeight = 0;
  float alpha = 1;
  Vector2 ToPixel(Vector3 canvasPoint) const {
    return {canvasPoint.x * scaleFactor, screenHeight - canvasPoint.y * scaleFactor};
  }
};

class Graphic : public Component {
 public:
  Color color = Color::white();
  /// Takes the pointer (and blocks it from what lies below).
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  /// The root canvas this graphic belongs to, or null.
  Canvas* canvas() const;

  virtual void Draw(UIDrawContext& ctx) = 0;
  /// canvasPoint in canvas units; true when it falls inside the rectangle.
  virtual bool Raycast(Vector2 canvasPoint) const;

  /// Tint laid over color by selectables (instant; the interface does not animate it).
  void CrossFadeColor(Color target) { tint_ = target; }
  Color tint() const { return tint_; }
  /// color x tint x group alpha.
  Color DrawColor(const UIDrawContext& ctx) const;

 protected:
  /// Maps local-space positions (canvas units, y up) to output pixels and draws.
  void DrawLocal(UIDrawContext& ctx, const TexturePtr& texture, std::vector<Vertex2D>& vertices,
                 const std::vector<int>& indices);

 private:
  Color tint_ = Color::white();
  // The current transform is always live, so its address alone tells whether the cast still holds.
  mutable const Transform* rectKey_ = nullptr;
  mutable RectTransform* rect_ = nullptr;
};
