/*
 * Turns a sprite and a transform into a textured quad. drawnSize gives the local size,
 * WorldCorners sets it round the pivot, and both bounds and Draw start from those corners. bounds
 * keeps its last result in kept_ while stamp, sprite and size stay the same.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/transform.h"

Vector2 SpriteRenderer::drawnSize() const {
  // One non-zero axis is enough to replace the sprite's own size, so the other is then used as it
  // stands.
  if (size.x != 0 || size.y != 0) return size;
  if (!sprite || sprite->pixelsPerUnit <= 0) return {};
  return {sprite->rect.width / sprite->pixelsPerUnit, sprite->rect.height / sprite->pixelsPerUnit};
}

void SpriteRenderer::WorldCorners(Vector2 out[4]) const {
  Vector2 s = drawnSize();
  Vector2 pivot = sprite ? sprite->pivot : Vector2{0.5f, 0.5f};
  float x0 = -pivot.x * s.x, x1 = (1 - pivot.x) * s.x;
  float y0 = -pivot.y * s.y, y1 = (1 - pivot.y) * s.y;
  Affine m = transform() ? transform()->localToWorld() : Affine{};
  out[0] = m.Apply({x0, y1, 0});
  out[1] = m.Apply({x1, y1, 0});
  out[2] = m.Apply({x1, y0, 0});
  out[3] = m.Apply({x0, y0, 0});
}

Bounds SpriteRenderer::bounds() const {
  Bounds b;
  if (!sprite) return b;
  // Visibility asks every frame; most sprites have not moved since.
  uint64_t stamp = transform() ? transform()->worldStamp() : 0;
  // Stamp 0 means there is no transform to tell of changes, so that case is worked out anew.
  if (stamp != 0 && kept_.worldStamp == stamp && kept_.sprite == sprite.get() && kept_.size == size)
    return kept_.bounds;
  Vector2 c[4];
  WorldCorners(c);
  for (auto& p : c) b.Encapsulate(p);
  kept_ = {stamp, sprite.get(), size, b};
  return b;
}

void SpriteRenderer::Draw(const RenderView& view) {
  if (!sprite || !sprite->texture || color.a <= 0) return;
  Vector2 c[4];
  WorldCorners(c);
  for (auto& p : c) p = view.ToPixel(p);
  float tw = static_cast<float>(sprite->texture->width());
  float th = static_cast<float>(sprite->texture->height());
  Rect uv{sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw,
          sprite->rect.height / th};
  if (flipX) {
    // Starting at the far edge with a negative width mirrors the picture: x 0.25 and width 0.5
    // become 0.75 and -0.5.
    uv.x += uv.width;
    uv.width = -uv.width;
  }
  if (flipY) {
    uv.y += uv.height;
    uv.height = -uv.height;
  }
  view.renderer->DrawQuad(sprite->texture, c, uv, color, blend);
}
