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

  /// Draws the world and the overlays into the output now (not shown in the window).
  static void DrawFrame();
  /// Headless runs draw only when a screenshot is due; tests and benchmarks that want every
  /// frame drawn turn this on. Windowed runs always draw.
  static void SetDrawEveryFrame(bool on);
  static bool drawEveryFrame();
  /// Output size in pixels; the configured size (1280x720 by default) when nothing is open, so
  /// that cameras and visibility behave the same with and without a renderer.
  static int outputWidth();
  static int outputHeight();
  /// Window only: switches between a window and desktop fullscreen.
  static void ToggleFullscreen();
  /// Checks every world renderer against the cameras and sends OnBecameVisible /
  /// OnBecameInvisible to the components of its object (the engine calls it after LateUpdate).
  static void UpdateVisibility();
  /// Frames drawn since start (tests check that headless runs skip drawing).
  static int framesDrawn();

  /// The render module hands its renderer over here (null to take it back). width and height
  /// are the configured output size reported while no renderer is attached.
  static void Attach(Renderer2D* renderer, int width, int height);
};
