#pragma once
// Draws one sprite on the object's transform: placed by the sprite's pivot, sized by its
// pixels per unit (or by size), tinted by color, mirrored by flipX / flipY.

#include "platform/render/renderer.h"
#include "platform/render/renderer2d.h"

enum class SpriteDrawMode { Simple };

class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
 public:
  SpritePtr sprite;
  /// Multiplies the sprite's pixels; alpha fades it.
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  /// Drawn size in local world units; zero uses the sprite's own (rect / pixelsPerUnit).
  Vector2 size;
  BlendMode blend = BlendMode::Alpha;

  /// The size actually drawn, in local units.
  Vector2 drawnSize() const;
  /// The four corners in world units: top left, top right, bottom right, bottom left.
  void WorldCorners(Vector2 out[4]) const;

  Bounds bounds() const override;
  void Draw(const RenderView& view) override;

 private:
  /// The last bounds asked for and what they were made from (sprites are shared read-only).
  struct KeptBounds {
    uint64_t worldStamp = 0;
    const Sprite* sprite = nullptr;
    Vector2 size;
    Bounds bounds;
  };
  mutable KeptBounds kept_;
};
