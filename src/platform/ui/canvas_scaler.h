#pragma once
// How a canvas grows with the screen. With ScaleWithScreenSize the canvas keeps about the
// reference size in canvas units: the scale is a blend, in log space, of the width ratio and the
// height ratio, matchWidthOrHeight 0 taking the width only and 1 the height only.

#include "platform/core/component.h"
#include "platform/core/math.h"

class CanvasScaler : public Cloneable<CanvasScaler> {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  /// Canvas units the layouts are authored for.
  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  /// With ScaleWithScreenSize, the canvas is at least this many units on each axis (0: no
  /// floor): on a narrow or a very wide screen the scale shrinks until the layout fits.
  Vector2 minimumSize;
  /// Output pixels per canvas unit with ConstantPixelSize.
  float scaleFactor = 1;

  /// Output pixels per canvas unit for an output of this size.
  float ComputeScaleFactor(Vector2 screenSize) const;
};
