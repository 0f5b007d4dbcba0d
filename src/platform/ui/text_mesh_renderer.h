#pragma once
// Text drawn in the world like a sprite: a line (or lines) of text placed on the object's
// transform, sized in world units, tinted, optionally outlined. The glyphs are rasterised once and
// kept until the text, the style, the renderer or the camera's density changes; the transform's
// scale stretches the drawn quad without rasterising again.

#include <cstdint>
#include <string>

#include "platform/render/renderer.h"
#include "platform/render/renderer2d.h"

enum class TextMeshAlignment { Left, Center, Right };

class TextMeshRenderer : public Cloneable<TextMeshRenderer, Renderer> {
 public:
  std::string text;
  /// Height of one em, local world units.
  float fontSize = 1;
  /// Tint of the glyphs; its alpha fades the outline too.
  Color color = Color::white();
  bool bold = false;
  /// Horizontal placement of the text block against the transform's position; the block is
  /// always centred vertically on it.
  TextMeshAlignment alignment = TextMeshAlignment::Center;
  bool outline = false;
  Color outlineColor = Color::black();
  /// Outline thickness as a share of the em.
  float outlineWidth = 0.08f;

  /// Size of the text block in local world units (zero for no text or no font).
  Vector2 blockSize() const;
  /// How many times the glyphs were rasterised (a changed text or size rasterises again).
  int rasterizations() const { return rasterizations_; }

  Bounds bounds() const override;
  void Draw(const RenderView& view) override;

 private:
  struct Measure {
    std::string text;
    bool bold = false;
    float width = 0, height = 0;  // ems
    bool made = false;
  };
  struct Raster {
    std::string text;
    Renderer2D* renderer = nullptr;
    int pixelSize = 0;
    bool bold = false;
    int outlinePx = 0;
    TexturePtr texture, outlineTexture;
    int w = 0, h = 0, ow = 0, oh = 0;
    bool made = false;
  };
  mutable Measure measure_;
  Raster raster_;
  int rasterizations_ = 0;

  /// Block corners in world units (top left, top right, bottom right, bottom left) for a block
  /// of w x h local units, grown by pad local units on every side.
  void Corners(float w, float h, float pad, Vector2 out[4]) const;
};
