#pragma once
// The game clock. Game time is scaled by timeScale (0 pauses); real time is not.

#include <cstdint>

struct Time {
  /// Game seconds of this frame (fixedDeltaTime while FixedUpdate runs).
  static inline float deltaTime = 0;
  static inline float unscaledDeltaTime = 0;
  /// Length of one physics step in game seconds.
  static inline float fixedDeltaTime = 0.02f;
  /// Longest game time one frame may advance; protects against a spiral of catch-up steps.
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  static inline float timeScale = 1;
  /// Game seconds since start (frozen while paused).
  static inline float time = 0;
  static inline float unscaledTime = 0;
  static inline float fixedTime = 0;
  /// Real seconds since start (the headless clock's when headless).
  static inline float realtimeSinceStartup = 0;
  static inline int64_t frameCount = 0;
  /// Frames per second the loop aims at; -1 runs as fast as vsync allows.
  static inline int targetFrameRate = 60;
  static inline bool inFixedTimeStep = false;

  // Double-precision clocks the scheduler compares against.
  static inline double timeExact = 0;
  static inline double realtimeExact = 0;
};
