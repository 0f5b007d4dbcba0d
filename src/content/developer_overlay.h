#pragma once
// The developer overlay: a small panel over every scene, shown and hidden with F3, with the
// render target's resolution, its scale and the last frame's duration (the dynamic resolution's
// diagnostic line) and the frame rate. A normal run never shows it until F3 is pressed.

#include "platform/core/component.h"
#include "platform/core/object.h"

class GameObject;
class LocalizedLabel;
class Text;

class DeveloperOverlay : public Component {
 public:
  static inline Ref<DeveloperOverlay> instance;
  /// The overlay is shown (F3 flips it; it holds from scene to scene).
  static inline bool shown = false;
  static constexpr const char* TOGGLE_KEY = "Key:F3";

  /// The overlay's canvas, active while shown.
  Ref<GameObject> panel;
  Ref<Text> resolutionLine;
  Ref<LocalizedLabel> frameRateLine;

  void Awake() override;
  void Update() override;

 private:
  void Show(bool on);
  // Frames and real seconds counted towards the next frame-rate figure.
  int frames_ = 0;
  double since_ = 0;
};

/// Makes the long-lived overlay and the dynamic resolution when they do not live yet.
void EnsureDeveloperOverlay();
