#pragma once
// Starts and stops rendering and the input devices that come with a window.

#include <string>

struct RenderSettings {
  bool headless = true;
  int width = 1280, height = 720;
  bool fullscreen = false;
  /// The desktop's name for the window, matching the program's desktop entry (empty: the
  /// program's file name).
  std::string windowClass;
  /// Headless runs draw only when a screenshot is due.
  std::string screenshotPath;
  double screenshotAt = -1;  // real seconds; negative: at the end of the run
};

/// Opens the window (or the offscreen target when headless); false when that failed.
bool StartRenderModule(const RenderSettings& settings);
/// Takes the end-of-run screenshot if one is still pending; the runtime calls it before the
/// scene's objects go.
void TakePendingScreenshot();
/// A screenshot was asked for in this run and could not be written.
bool ScreenshotFailed();
/// Takes a pending end-of-run screenshot and closes everything.
void StopRenderModule();
