#pragma once
// The player's display choices on the desktop: window or full screen, the window's size, vsync,
// the frame cap and the interface text scale. They live in the preferences store, are applied
// the moment they change, and each stored value that is not one of the offered choices is
// replaced by its default (with a log line) while the others are kept.
//
//   DisplayOptions o = DisplaySettings::Current();
//   o.frameCap = 120;
//   DisplaySettings::Set(o);   // applied now, written to the preferences
//
// A run can be started with its own window choice (the command line): that choice holds for
// the run, over the stored one, until the player picks another in the game.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"

struct WindowSize {
  int width = 1280;
  int height = 720;
  bool operator==(const WindowSize&) const = default;
};

struct DisplayOptions {
  bool fullScreen = false;
  /// The window's size in windowed mode (full screen takes the desktop's resolution).
  WindowSize windowSize{1280, 720};
  bool vSync = true;
  /// Frames per second the loop aims at; 0: no cap.
  int frameCap = 60;
  /// Menu texts are drawn this many percent of their authored size.
  int textScale = 100;
  bool operator==(const DisplayOptions&) const = default;
};

class DisplaySettings {
 public:
  /// Preference keys (integers).
  static constexpr const char* FULL_SCREEN_KEY = "DisplayFullScreen";
  static constexpr const char* WINDOW_WIDTH_KEY = "DisplayWindowWidth";
  static constexpr const char* WINDOW_HEIGHT_KEY = "DisplayWindowHeight";
  static constexpr const char* VSYNC_KEY = "DisplayVSync";
  static constexpr const char* FRAME_CAP_KEY = "DisplayFrameCap";
  static constexpr const char* TEXT_SCALE_KEY = "DisplayTextScale";

  /// The choices offered, in the order the settings window lists them.
  static const std::vector<WindowSize>& WindowSizes();
  static const std::vector<int>& FrameCaps();
  static const std::vector<int>& TextScales();

  /// What the player has chosen (the stored values, checked).
  static const DisplayOptions& Current();
  /// Reads the stored values from the preferences (logging and replacing any that is not
  /// offered) and applies them. Window mode and size are left alone for a run without a window.
  static void Load(bool hasWindow);
  /// Applies the current choice again (the window has just been made, or is gone).
  static void Apply(bool hasWindow);
  /// Stores, writes the preferences and applies at once; raises OnChanged when anything
  /// differs. A value that is not offered is replaced by its default.
  static void Set(const DisplayOptions& options);

  /// This run's window from the command line: it wins over the stored size and mode until the
  /// player chooses another. Empty values leave the stored choice in force.
  static void SetRunOverride(std::optional<WindowSize> size, std::optional<bool> fullScreen);
  /// The window the run shows: the stored choice under the run's override.
  static WindowSize EffectiveWindowSize();
  static bool EffectiveFullScreen();

  /// The text scale as a factor (1.25 for 125 %).
  static float TextScaleFactor() { return static_cast<float>(Current().textScale) / 100.0f; }

  /// Raised after Set changed something.
  static inline Event<> OnChanged;

  /// Back to the defaults without an override or a window (a fresh start, tests).
  static void Reset();
};
