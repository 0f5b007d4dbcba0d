/*
 * Derives output pixels per canvas unit from the screen size, falling back to 1 on unusable sizes.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 ||
      screenSize.y <= 0)
    return 1.0f;
  float logW = std::log2(screenSize.x / referenceResolution.x);
  float logH = std::log2(screenSize.y / referenceResolution.y);
  float m = Mathf::Clamp01(matchWidthOrHeight);
  // A 3840 by 1080 screen against 1920 by 1080 has logs 1 and 0; halfway gives 2^0.5, about 1.41.
  float scale = std::exp2(Mathf::LerpUnclamped(logW, logH, m));
  if (minimumSize.x > 0) scale = std::min(scale, screenSize.x / minimumSize.x);
  if (minimumSize.y > 0) scale = std::min(scale, screenSize.y / minimumSize.y);
  return scale;
}
