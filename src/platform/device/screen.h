#pragma once
// The game's window (or the offscreen target when headless) and the display it is on.
//
// The render module owns the real window: it installs a resolution handler and reports the
// sizes it actually got. Without a handler (headless, tests) a new resolution is simply taken.

#include <functional>

#include "platform/core/event.h"

struct Resolution {
  int width = 0;
  int height = 0;
  /// Hertz; 0 when unknown.
  int refreshRate = 0;
};

class Screen {
 public:
  /// Size of the game's drawing area in pixels.
  static int width();
  static int height();
  static bool fullScreen();
  /// The display's own mode (the same as the window until the render module reports one).
  static Resolution currentResolution();

  /// Asks for a drawing area of width x height pixels (each at least 1). Raises
  /// OnResolutionChanged when the size changed. Returns false when the handler refused.
  static bool SetResolution(int width, int height, bool fullscreen);

  /// Carries out a resolution change for real (the render module); returns false on failure.
  using ResolutionHandler = std::function<bool(int width, int height, bool fullscreen)>;
  static void SetResolutionHandler(ResolutionHandler handler);
  /// The render module tells the sizes it has (window created or resized by the player).
  static void ReportSize(int width, int height, bool fullscreen);
  static void ReportDisplay(Resolution display);
  /// Drawing-area pixels per window unit (2 on a typical HiDPI screen; 1 until reported).
  static float pixelDensity();
  static void ReportPixelDensity(float density);

  /// The world and the interface are rendered into a target this fraction of the drawing
  /// area's size (0 < scale <= 1), then stretched to fill it; the window keeps its size and the
  /// interface its layout. 1 renders at the drawing area's own size.
  static void SetRenderScale(float scale);
  static float renderScale();
  /// The render target's size: the whole parts of renderScale() x width() and x height().
  static int renderWidth();
  static int renderHeight();
  /// The whole part of scale x size, at least 1 (the render target's size at that scale).
  static int ScaledSize(float scale, int size);

  /// Raised with the new width and height of the drawing area (never for a render scale).
  static inline Event<int, int> OnResolutionChanged;

  /// Back to 1280 x 720 windowed at render scale 1, no handler (a fresh start).
  static void Reset();
};
