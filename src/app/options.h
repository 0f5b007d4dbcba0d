#pragma once
// The command line of the game.

#include <cstdint>
#include <string>
#include <vector>

struct AppOptions {
  /// --upgrades max: every upgrade as high as the catalogue goes.
  static constexpr int MAX_UPGRADES = 1 << 20;
  bool headless = false;
  std::string scene;
  double seconds = -1;  // run until quit when negative
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string script;
  std::string screenshot;
  double screenshotAt = -1;  // negative: at the end of the run
  std::string dumpState;
  /// Every analytics report is appended here as one JSON object a line (empty: none).
  std::string analytics;
  /// The books of the run, one JSON line per event (see CampaignRecorder); empty: none.
  std::string campaignLog;
  std::string dataDir;
  /// The leaderboard server's address (empty: the stored "BoardAddress", else a local board).
  std::string board;
  int windowWidth = 1280, windowHeight = 720;
  bool fullscreen = false;
  /// --window / --fullscreen were given: they win over the stored display choice for the run.
  bool windowGiven = false;
  bool fullscreenGiven = false;
  /// Page the settings window opens on in the menu scenes (development; empty: closed).
  std::string openSettings;
  std::string lang;
  std::string logLevel = "info";
  bool autoplay = false;
  bool devKeys = false;               // development keys in the menus (H: hangar coins)
  int tank = -1;                      // tank id to play with (development)
  int upgrades = -1;                  // upgrade level of every upgrade of that tank (development)
  int battles = 0;                    // play this many battles in a row in one process
  std::vector<std::string> boosters;  // booster names for the tank's cells (development)
};

enum class ParseResult { Run, Exit, Error };

/// Fills *out; prints --help / --version itself (Exit) and the usage on errors (Error).
ParseResult ParseOptions(int argc, char** argv, AppOptions* out);
const char* UsageText();
