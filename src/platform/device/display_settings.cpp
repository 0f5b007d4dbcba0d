/*
 * Keeps the player's display options, stores them in PlayerPrefs and pushes them to
 * QualitySettings and Screen. Load reads and checks the stored values; Set checks new ones, stores
 * and applies them, and then raises OnChanged. Overrides for a single run lie on top of the
 * options and are never stored; the Effective methods combine the two for Apply. The frame cap and
 * text scale are only kept here, as Apply deals with vertical sync and the window.
 */
#include "platform/device/display_settings.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/device/quality_settings.h"
#include "platform/device/screen.h"
#include "platform/store/player_prefs.h"

namespace {

struct State {
  DisplayOptions current;
  // Empty means no override. For full screen that differs from false, which forces a window.
  std::optional<WindowSize> runSize;
  std::optional<bool> runFullScreen;
  // What the last Apply was told about the window; Set applies with the same answer.
  bool window = false;
};

State& S() {
  static State s;
  return s;
}

template <class T>
bool Offered(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

/// The stored integer under key when it is one of the offered values; otherwise the default,
/// with a log line when something else was stored.
int CheckedInt(const char* key, const std::vector<int>& offered, int fallback) {
  // A missing key is normal on a first run, so it gets no warning.
  if (!PlayerPrefs::HasKey(key)) return fallback;
  int v = PlayerPrefs::GetInt(key, fallback);
  if (Offered(offered, v)) return v;
  Log::Warning("Display setting ", key, " = ", v, " is not offered; using ", fallback);
  return fallback;
}

/// Values that are not offered become their defaults.
DisplayOptions Checked(DisplayOptions o) {
  // Each field falls back by itself: 1600x900 with a cap of 45 keeps its size and loses just the
  // cap. The two switches are bools and need no check.
  const DisplayOptions defaults;
  if (!Offered(DisplaySettings::WindowSizes(), o.windowSize)) o.windowSize = defaults.windowSize;
  if (!Offered(DisplaySettings::FrameCaps(), o.frameCap)) o.frameCap = defaults.frameCap;
  if (!Offered(DisplaySettings::TextScales(), o.textScale)) o.textScale = defaults.textScale;
  return o;
}

void Write(const DisplayOptions& o) {
  PlayerPrefs::SetInt(DisplaySettings::FULL_SCREEN_KEY, o.fullScreen ? 1 : 0);
  PlayerPrefs::SetInt(DisplaySettings::WINDOW_WIDTH_KEY, o.windowSize.width);
  PlayerPrefs::SetInt(DisplaySettings::WINDOW_HEIGHT_KEY, o.windowSize.height);
  PlayerPrefs::SetInt(DisplaySettings::VSYNC_KEY, o.vSync ? 1 : 0);
  PlayerPrefs::SetInt(DisplaySettings::FRAME_CAP_KEY, o.frameCap);
  PlayerPrefs::SetInt(DisplaySettings::TEXT_SCALE_KEY, o.textScale);
  PlayerPrefs::Save();
}

}  // namespace

// This list and the two below also decide which stored values are valid: once an entry is removed,
// players who had chosen it get the default at the next Load. The defaults themselves are not
// checked against the lists.
const std::vector<WindowSize>& DisplaySettings::WindowSizes() {
  static const std::vector<WindowSize> sizes{{1280, 720}, {1600, 900}, {1920, 1080}};
  return sizes;
}

const std::vector<int>& DisplaySettings::FrameCaps() {
  static const std::vector<int> caps{30, 60, 120, 0};
  return caps;
}

const std::vector<int>& DisplaySettings::TextScales() {
  static const std::vector<int> scales{100, 125, 150};
  return scales;
}

const DisplayOptions& DisplaySettings::Current() {
  return S().current;
}

// Refused values are replaced in memory only; the stored ones stay until Set writes. OnChanged is
// not raised.
void DisplaySettings::Load(bool hasWindow) {
  const DisplayOptions defaults;
  DisplayOptions o;
  o.fullScreen = CheckedInt(FULL_SCREEN_KEY, {0, 1}, defaults.fullScreen ? 1 : 0) != 0;
  o.vSync = CheckedInt(VSYNC_KEY, {0, 1}, defaults.vSync ? 1 : 0) != 0;
  o.frameCap = CheckedInt(FRAME_CAP_KEY, FrameCaps(), defaults.frameCap);
  o.textScale = CheckedInt(TEXT_SCALE_KEY, TextScales(), defaults.textScale);
  // Width and height are checked as a pair. If one key is missing it reads as 0, and a size such
  // as 1280x0 is refused.
  if (PlayerPrefs::HasKey(WINDOW_WIDTH_KEY) || PlayerPrefs::HasKey(WINDOW_HEIGHT_KEY)) {
    WindowSize size{PlayerPrefs::GetInt(WINDOW_WIDTH_KEY, 0),
                    PlayerPrefs::GetInt(WINDOW_HEIGHT_KEY, 0)};
    if (Offered(WindowSizes(), size)) {
      o.windowSize = size;
    } else {
      Log::Warning("Display setting window size ", size.width, "x", size.height,
                   " is not offered; using ", defaults.windowSize.width, "x",
                   defaults.windowSize.height);
    }
  }
  // Must come before Apply, which reads the options from here.
  S().current = o;
  Apply(hasWindow);
}

void DisplaySettings::Set(const DisplayOptions& options) {
  State& s = S();
  DisplayOptions o = Checked(options);
  // Both comparisons need the old options, so they come before s.current is replaced. They look at
  // the player's options, not at an override.
  bool windowChanged = o.fullScreen != s.current.fullScreen || o.windowSize != s.current.windowSize;
  bool changed = o != s.current;
  // The player chose a window in the game: the command line's choice has had its run.
  if (windowChanged) {
    // Either change drops both overrides; otherwise the Effective methods would go on hiding the
    // new choice.
    s.runSize.reset();
    s.runFullScreen.reset();
  }
  s.current = o;
  // Writes even when nothing changed, which also replaces refused values still in the store.
  Write(o);
  Apply(s.window);
  // Comes last, so listeners find the new options stored and applied.
  if (changed) OnChanged();
}

// Only records the values; they show at the next Apply, so call this before Load.
void DisplaySettings::SetRunOverride(std::optional<WindowSize> size,
                                     std::optional<bool> fullScreen) {
  S().runSize = size;
  S().runFullScreen = fullScreen;
}

WindowSize DisplaySettings::EffectiveWindowSize() {
  return S().runSize ? *S().runSize : S().current.windowSize;
}

bool DisplaySettings::EffectiveFullScreen() {
  return S().runFullScreen ? *S().runFullScreen : S().current.fullScreen;
}

void DisplaySettings::Apply(bool hasWindow) {
  State& s = S();
  s.window = hasWindow;
  // Set even without a window.
  QualitySettings::vSyncCount = s.current.vSync ? 1 : 0;
  if (!hasWindow) return;
  bool fullScreen = EffectiveFullScreen();
  // Window sizes are in window units; the screen counts pixels.
  WindowSize size = EffectiveWindowSize();
  float density = Screen::pixelDensity();
  // 1280x720 at a density of 1.5 becomes 1920x1080; fractions are cut off.
  size = {static_cast<int>(static_cast<float>(size.width) * density),
          static_cast<int>(static_cast<float>(size.height) * density)};
  if (fullScreen) {
    Resolution desktop = Screen::currentResolution();
    // Full screen takes the desktop's size. The chosen size remains when no desktop width is
    // reported.
    if (desktop.width > 0) size = {desktop.width, desktop.height};
  }
  // Compared in pixels, after the conversion, so that the window is left alone when it already
  // fits.
  if (size.width != Screen::width() || size.height != Screen::height() ||
      fullScreen != Screen::fullScreen())
    Screen::SetResolution(size.width, size.height, fullScreen);
}

// Clears the state in memory; the stored settings and the window stay as they are. Apply is not
// called, so vSyncCount is set directly.
void DisplaySettings::Reset() {
  S() = State{};
  QualitySettings::vSyncCount = 1;
}
