#pragma once
// The analytics service's client. The desktop build has no analytics back-end: starting it only
// marks it started, so the game's reporting code runs the same everywhere.

class AnalyticsSdk {
 public:
  /// Starts the client once; later calls do nothing.
  static void Initialize();
  static bool initialized() { return initialized_; }
  /// For a fresh start of the engine.
  static void Reset() { initialized_ = false; }

 private:
  static inline bool initialized_ = false;
};
