#pragma once
// A screen-space interface layer. A root canvas spans the whole output: its size in canvas units
// is the output size divided by its scale factor (CanvasScaler, 1 without one). Canvases draw over
// the world in sortingOrder (higher on top); inside a canvas later siblings draw over earlier ones
// and children over their parents. The pointer hits the topmost raycast target.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_system.h"

class Graphic;
class RectTransform;

class Canvas : public Cloneable<Canvas>, public CanvasOverlay {
 public:
  enum class RenderMode { ScreenSpaceOverlay };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// Higher draws later and takes the pointer first.
  int sortingOrder = 0;
  /// A menu canvas: its texts grow with the player's interface text scale (kept inside their
  /// boxes); other canvases, the battle's among them, keep their texts as authored.
  bool menuText = false;

  /// Output pixels per canvas unit (of the root canvas; nested canvases share it).
  float scaleFactor() const;
  /// Canvas units.
  Vector2 size() const { return size_; }
  bool isRootCanvas() const;
  /// The outermost canvas above (or this one).
  Canvas* rootCanvas();
  RectTransform* rectTransform() const;

  /// Recomputes the scale and size for this output and lays the whole tree out (row layouts,
  /// size fitters, anchors). Runs before every draw and every pointer pass.
  void Refresh(Vector2 screenSize);
  void Refresh() { Refresh(ScreenSize()); }
  /// Topmost raycast target under a point in canvas units, or null.
  Graphic* Raycast(Vector2 canvasPoint) const;
  /// Output pixels (y down) to canvas units.
  Vector2 ScreenToCanvas(Vector2 screenPoint) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void DrawOverlay(Renderer2D& renderer) override;
  int overlayOrder() const override { return sortingOrder; }

  /// The output size: the renderer's, or the fallback when nothing renders (headless, tests).
  static Vector2 ScreenSize();
  static void SetFallbackScreenSize(Vector2 size) { fallbackScreen_ = size; }
  /// Enabled root canvases, topmost first.
  static std::vector<Canvas*> RootCanvasesTopFirst();

 private:
  float scaleFactor_ = 1;
  Vector2 size_{1920, 1080};
  bool registered_ = false;
  int64_t enableSerial_ = 0;
  static inline Vector2 fallbackScreen_{1280, 720};
  static inline std::vector<Canvas*> enabled_;
  static inline int64_t nextSerial_ = 1;
};
