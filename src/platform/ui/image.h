#pragma once
// A picture or a flat colour in an interface rectangle: stretched (Simple), nine-sliced by the
// sprite's borders (Sliced) or partly shown (Filled: a bar, a level, a radial reload dial).

#include <vector>

#include "platform/ui/graphic.h"

class Image : public Cloneable<Image, Graphic> {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  /// Radial360 0 bottom, 1 right, 2 top, 3 left.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  /// Null draws a flat colour.
  SpritePtr sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  /// 0..1; values outside are clamped when drawn.
  float fillAmount = 1;
  bool fillClockwise = true;
  /// Sliced: draw the middle part.
  bool fillCenter = true;
  /// Simple and Filled: keep the sprite's proportions inside the rectangle.
  bool preserveAspect = false;

  /// sizeDelta becomes the sprite's size in canvas units (100 texture pixels per unit scale).
  void SetNativeSize();

  void Draw(UIDrawContext& ctx) override;
  /// The geometry in local space (canvas units, y up) with texture coordinates; colours white.
  void BuildMesh(std::vector<Vertex2D>& vertices, std::vector<int>& indices) const;

 private:
  std::vector<Vertex2D> vertices_;
  std::vector<int> indices_;
};
