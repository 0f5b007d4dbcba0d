#include "app/app.h"

#include <board/board_server.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/campaign_recorder.h"
#include "app/options.h"
#include "app/runtime.h"
#include "content/content.h"
#include "content/loadout.h"
#include "menus/settings_ui.h"
#include "platform/audio/sound_library.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/state_dump.h"
#include "platform/core/time.h"
#include "platform/device/display_settings.h"
#include "platform/input/control_bindings.h"
#include "platform/input/input_script.h"
#include "platform/render/art_library.h"
#include "platform/render/render_module.h"
#include "platform/store/asset_folder.h"
#include "platform/store/file_store.h"
#include "platform/store/player_prefs.h"
#include "services/analytics_manager.h"
#include "services/playfab_manager.h"

namespace {
bool WriteDump(const std::string& path) {
  nlohmann::json dump = StateDump::Collect();
  dump["scene"] = SceneManager::activeSceneName();
  dump["frames"] = Time::frameCount;
  dump["time"] = Time::time;
  std::string error;
  if (!FileStore::WriteAtomic(path, dump.dump(2) + "\n", &error)) {
    Log::Error("State dump not written: ", error);
    return false;
  }
  return true;
}

// The controls an input script may press: the player's and the menus' own.
bool IsScriptControl(const std::string& name) {
  static const std::vector<std::string> menus = {"MenuUp",    "MenuDown", "MenuLeft",
                                                 "MenuRight", "Submit",   "Cancel"};
  const auto& player = ControlBindings::PlayerControls();
  return std::find(player.begin(), player.end(), name) != player.end() ||
         std::find(menus.begin(), menus.end(), name) != menus.end();
}

// The game's data folder: $CANNON_RIDGE_ASSETS when set; else, for the program in its build
// folder, the source tree's assets/ and the build's baked sounds; else the install beside the
// program, <prefix>/share/cannon-ridge with its baked-sounds/ inside.
std::optional<AssetLocation> UseGameData(const char* argv0, std::string* error) {
  AssetSearch search;
  if (const char* dir = std::getenv("CANNON_RIDGE_ASSETS"); dir && *dir) search.overrideDir = dir;
  search.executable = AssetFolder::ExecutablePath(argv0 ? argv0 : "");
  search.buildBinaryDir = CR_BINARY_DIR;
  search.buildDataDir = CR_ASSETS_DIR;
  search.installRelative = CR_INSTALL_DATA_RELATIVE;
  search.marker = "catalogues";
  std::optional<AssetLocation> found = AssetFolder::Find(search, error);
  if (!found) return found;
  AssetFolder::Use(found->dir);
  ArtLibrary::SetRoot(found->dir + "/art");
  SoundLibrary::SetFolder(found->dir + "/sounds");
  SoundLibrary::SetBakedFolder(found->source == AssetLocation::Source::Build
                                   ? std::string(CR_BAKED_SOUNDS_DIR)
                                   : found->dir + "/baked-sounds");
  return found;
}
}  // namespace

namespace {

/// Points the board account at the server given (or stored as "BoardAddress"); without one it
/// runs the board service in-process on a file of the data directory, reached over loopback
/// like a remote one, so this machine's players have a board offline.
std::unique_ptr<board::BoardServer> StartBoard(const std::string& given) {
  std::string address = given.empty() ? PlayerPrefs::GetString("BoardAddress") : given;
  std::unique_ptr<board::BoardServer> local;
  if (address.empty()) {
    board::BoardSettings settings;
    settings.listen = "127.0.0.1:0";
    settings.db = FileStore::DataDirectory() + "/board.sqlite";
    // Only this machine's games reach the local board, one request at a time, so two workers
    // and one connection serve it. Its secret hashes stay Argon2id but small: the 8 MiB a
    // public server spends per login would be most of the game's peak memory at start.
    settings.threads = 2;
    settings.connections = 1;
    settings.hashMemoryMiB = 1;
    std::string error;
    local = board::BoardServer::Start(settings, &error);
    if (local)
      address = local->url();
    else
      Log::Error("Local leaderboard not started: ", error);
  }
  Log::Info("Leaderboard: ", address.empty() ? "none" : address, local ? " (local)" : "");
  PlayFabManager::boardUrl = address;
  return local;
}

}  // namespace

int RunApp(int argc, char** argv) {
  AppOptions opt;
  switch (ParseOptions(argc, argv, &opt)) {
    case ParseResult::Exit:
      return 0;
    case ParseResult::Error:
      return 2;
    case ParseResult::Run:
      break;
  }
  LogLevel level = LogLevel::Info;
  Log::ParseLevel(opt.logLevel, &level);
  Log::SetLevel(level);

  auto started = std::chrono::steady_clock::now();
  RuntimeConfig cfg;
  cfg.headless = opt.headless;
  cfg.dataDir = opt.dataDir;
  cfg.seed = opt.seedGiven ? opt.seed : std::random_device{}();
  cfg.windowWidth = opt.windowWidth;
  cfg.windowHeight = opt.windowHeight;
  cfg.fullscreen = opt.fullscreen;
  cfg.windowFromStore = !opt.headless;
  cfg.windowGiven = opt.windowGiven;
  cfg.fullscreenGiven = opt.fullscreenGiven;
  cfg.screenshotPath = opt.screenshot;
  cfg.screenshotAt = opt.screenshotAt;
  cfg.autoplay = opt.autoplay;
  cfg.devKeys = opt.devKeys;
  cfg.tank = opt.tank;
  cfg.upgrades = opt.upgrades;
  cfg.boosters = opt.boosters;
  cfg.battles = opt.battles;
  cfg.lang = opt.lang;
  cfg.adNetwork = true;
  std::string dataError;
  std::optional<AssetLocation> data = UseGameData(argc > 0 ? argv[0] : nullptr, &dataError);
  if (!data) {
    std::fprintf(stderr, "cannon-ridge: %s; CANNON_RIDGE_ASSETS=DIR names the folder\n",
                 dataError.c_str());
    return 1;
  }
  SettingsUI::openOnStart = opt.openSettings;
  // Authored data that the game cannot run without is checked before anything starts.
  if (std::string error = LoadGameData(); !error.empty()) {
    std::fprintf(stderr, "cannon-ridge: %s\n", error.c_str());
    return 1;
  }
  // Options that name catalogue entries are checked against the catalogues.
  if (std::string error = CheckLoadout(opt.tank, opt.boosters); !error.empty()) {
    std::fprintf(stderr, "cannon-ridge: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  Runtime::Start(cfg);
  Log::SetFile(FileStore::DataDirectory() + "/cannon-ridge.log");
  Log::Info("Cannon Ridge ", CR_VERSION, " seed ", cfg.seed);
  Log::Info("Game data: ", data->dir, " (", AssetFolder::SourceName(data->source), ")");

  std::unique_ptr<board::BoardServer> localBoard = StartBoard(opt.board);

  if (!opt.script.empty()) {
    std::string error;
    Runtime::script().isControl = IsScriptControl;
    if (!Runtime::script().LoadFile(opt.script, &error)) {
      std::fprintf(stderr, "cannon-ridge: input script %s: %s\n", opt.script.c_str(),
                   error.c_str());
      Runtime::Stop();
      return 2;
    }
  }

  // An analytics file that cannot be written is reported now; the game plays on without it and
  // the run ends with a failure, like a dump that could not be written.
  bool ok = true;
  if (!opt.analytics.empty()) {
    std::string error;
    if (!AnalyticsManager::OpenFile(opt.analytics, &error)) {
      Log::Error("Analytics file ", opt.analytics, " not opened: ", error);
      ok = false;
    }
  }

  std::string scene = opt.scene.empty() ? DefaultScene() : opt.scene;
  if (!SceneManager::Exists(scene)) {
    std::string names;
    for (const std::string& name : SceneManager::Names()) names += "\n  " + name;
    std::fprintf(stderr, "cannon-ridge: no scene named '%s'; the scenes are:%s\n", scene.c_str(),
                 names.c_str());
    Runtime::Stop();
    AnalyticsManager::CloseFile();
    return 2;
  }
  if (!opt.campaignLog.empty()) {
    std::string error;
    if (!StartCampaignRecorder(opt.campaignLog, &error)) {
      std::fprintf(stderr, "cannon-ridge: --campaign-log: %s\n", error.c_str());
      Runtime::Stop();
      return 2;
    }
  }
  SceneManager::LoadScene(scene);

  Engine& engine = Engine::Get();
  bool firstFrameLogged = false;
  auto last = std::chrono::steady_clock::now();
  while (!engine.quitRequested()) {
    if (opt.seconds >= 0 && Time::realtimeExact >= opt.seconds - 1e-9) break;
    if (opt.headless) {
      Runtime::RunFrame();
    } else {
      auto now = std::chrono::steady_clock::now();
      double dt = std::chrono::duration<double>(now - last).count();
      last = now;
      Runtime::RunFrame(dt);
      // The player's frame cap paces the loop (0: as fast as the display lets it).
      if (int cap = DisplaySettings::Current().frameCap; cap > 0) {
        auto frameEnd = now + std::chrono::duration<double>(1.0 / cap);
        std::this_thread::sleep_until(frameEnd);
      }
    }
    if (!firstFrameLogged && SceneManager::activeSceneName() == scene) {
      firstFrameLogged = true;
      double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
              .count();
      Log::Debug("First frame of '", scene, "' after ", ms, " ms");
    }
  }

  if (!opt.dumpState.empty()) ok = WriteDump(opt.dumpState) && ok;
  StopCampaignRecorder();
  Runtime::Stop();
  if (localBoard) localBoard->Stop();
  if (!opt.screenshot.empty() && ScreenshotFailed()) ok = false;
  AnalyticsManager::CloseFile();
  Log::SetFile("");
  return ok ? 0 : 1;
}
