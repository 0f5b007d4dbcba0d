#pragma once
// Clips the children to this object's rectangle, like RectMask2D, and can hide its own graphic
// (the shape is only there to cut). Clipping is by the rectangle; the sprite's shape is not used.

#include "platform/core/component.h"

class Mask : public Cloneable<Mask> {
 public:
  /// Draw the graphic on this object (the mask's own picture).
  bool showMaskGraphic = true;
};
