#pragma once
// The renderer's frame: world renderers sorted by sorting layer and order, seen through the main
// camera, then the overlays (interface canvases) on top in overlay order.

#include "platform/render/renderer2d.h"

/// Something drawn over the world in output pixels: an interface canvas, a fade.
class CanvasOverlay {
 public:
  virtual ~CanvasOverlay() = default;
  virtual void DrawOverlay(Renderer2D& renderer) = 0;
  /// Lower draws first.
  virtual int overlayOrder() const { return 0; }
};

class RenderSystem {
 public:
  /// The renderer of this run; null before StartRenderModule or after StopRenderModule.
  static Renderer2D* renderer();
  static void AddOverlay(CanvasOverlay* overlay);
  static void RemoveOverlay(CanvasOverlay* overlay);
  /// Draws a frame now into the offscreen target and writes it as PNG; false on failure.
  static bool SaveScreenshot(const char* pngPath);
};
