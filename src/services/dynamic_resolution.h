#pragma once
// Keeps the frame rate up on slow machines: while frames are slow the world and the interface are
// rendered at a lower resolution, in small steps, and raised again while frames are fast, between
// half and full size. The window keeps its size; only the render target shrinks (Screen's render
// scale), and the renderer stretches it over the window.
//
// One long-lived instance. Each scene's start waits Delay game seconds before the first check, so
// the slow frames of a scene being built never count; the full-size resolution is captured once
// per run from the window, never from a lowered target. Headless runs keep full size: their frame
// time is the fixed step the caller chose, not a measure of the machine.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

class Text;

/// A resolution in pixels.
struct PixelSize {
  int width = 0;
  int height = 0;
};

class DynamicResolution : public Component {
 public:
  static inline Ref<DynamicResolution> instance;

  /// The diagnostic line, written every frame while it is shown (the developer overlay's).
  Ref<Text> screenText;
  /// Current scale of the resolution.
  float CurScale = 1;
  /// Lowest scale.
  float MinScale = 0.5f;
  /// Change per step.
  float ScaleStep = 0.05f;
  /// Below this frame rate the scale goes down.
  int MinFPS = 40;
  /// Above this frame rate the scale goes up.
  int MaxFPS = 55;
  /// Game seconds after each scene's start before the first check.
  float Delay = 0;

  /// The full-size resolution (the window's drawing area), captured once per run and following
  /// the window when the player resizes it.
  static PixelSize MainRes() { return mainRes_; }
  /// Frame-time thresholds in seconds (1 / MinFPS and 1 / MaxFPS at the default frame cap).
  float MinFPSS = 0;
  float MaxFPSS = 0;
  /// Game seconds since the scene's start of the next check.
  float DelayTime = 0;

  /// Headless runs check their frames too (tests of the stepping).
  static inline bool runHeadless = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  /// One frame's check: t game seconds since the scene's start, dt the last frame's real
  /// duration in seconds. Steps the scale at most once every half second.
  void Check(float t, float dt);
  /// "X 1920 / Y 1080 / scale 1 / 0.0166667": the render target's size, the scale, dt.
  static std::string DiagnosticLine(float scale, int width, int height, float dt);

  /// A fresh run: the next instance captures the window's size again.
  static void ForgetMainRes() { mainRes_ = {}; }

 private:
  void ApplyScale();
  void SceneStarted(const std::string& sceneName);
  void WindowResized(int width, int height);
  void ComputeThresholds();
  float sceneStart_ = 0;
  static inline PixelSize mainRes_;
};
