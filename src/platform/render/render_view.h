#pragma once
// What a world renderer draws through: the renderer and the camera's mapping from world units
// to output pixels (y down, origin at the top left of the output).

#include "platform/render/bounds.h"
#include "platform/render/renderer2d.h"

struct RenderView {
  Renderer2D* renderer = nullptr;
  /// World point at the centre of the output.
  Vector2 center;
  /// Output pixels per world unit.
  float pixelsPerUnit = 1;
  float outputWidth = 0, outputHeight = 0;

  Vector2 ToPixel(Vector2 world) const {
    return {(world.x - center.x) * pixelsPerUnit + outputWidth * 0.5f,
            (center.y - world.y) * pixelsPerUnit + outputHeight * 0.5f};
  }
  Vector2 ToWorld(Vector2 pixel) const {
    return {(pixel.x - outputWidth * 0.5f) / pixelsPerUnit + center.x,
            center.y - (pixel.y - outputHeight * 0.5f) / pixelsPerUnit};
  }
  /// The world rectangle the output shows.
  Bounds worldBounds() const {
    return Bounds::FromCenterSize(center,
                                  {outputWidth / pixelsPerUnit, outputHeight / pixelsPerUnit});
  }
};
