#pragma once
// Brings the engine up for one run of the game: clocks, hooks, input sources and the content's
// scenes and templates. The program, the tests and the benchmarks all start the game this way.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class InputScript;

struct RuntimeConfig {
  uint64_t seed = 1;
  /// Saves, preferences and the log go here when set (tests use a fresh folder).
  std::string dataDir;
  bool headless = true;
  /// Real seconds per frame of the headless clock.
  double frameTime = 1.0 / 60.0;
  int windowWidth = 1280, windowHeight = 720;
  bool fullscreen = false;
  /// The window follows the player's stored display choice (the program with a window); the
  /// size and mode above then count only where windowGiven / fullscreenGiven say so.
  bool windowFromStore = false;
  bool windowGiven = false;
  bool fullscreenGiven = false;
  std::string screenshotPath;
  double screenshotAt = -1;
  /// The computer player drives the player's tank in every battle.
  bool autoplay = false;
  /// Development keys in the menus: H in the hangar pays the coin reward without a video.
  bool devKeys = false;
  /// Development loadout: this tank bought and selected (-1: the saved choice) ...
  int tank = -1;
  /// ... with every upgrade at this level, clamped to the catalogue (-1: as saved).
  int upgrades = -1;
  /// ... with these boosters in the tank's cells, in order (empty: as saved).
  std::vector<std::string> boosters;
  /// Battles to play in a row in one process (0: just the scene asked for).
  int battles = 0;
  /// Interface language code ("en", "ru") for the whole run, over the stored and the device
  /// language (empty: the boot chooses).
  std::string lang;
  /// The game's ad network runs (the program); tests start it themselves where they need it.
  bool adNetwork = false;
};

class Runtime {
 public:
  static void Start(const RuntimeConfig& config);
  /// Calls OnApplicationQuit, removes every object and saves the preferences.
  static void Stop();
  static void RunFrame();
  static void RunFrame(double realSeconds);
  /// Runs headless frames until this much more real time has passed (or quit is asked).
  static void RunSeconds(double seconds);
  static InputScript& script();
  static const RuntimeConfig& config();
};
