#pragma once
// A headless game for a benchmark: a data folder of its own (removed again), the game's data, a
// fixed seed, and one scene loaded and run past its opening.

#include <filesystem>
#include <string>

#include "app/runtime.h"
#include "content/content.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"

struct BenchSession {
  std::string dir;
  /// Starts the game in a folder named folder under the temporary folder and runs scene for
  /// settleSeconds of game time.
  BenchSession(const std::string& folder, const std::string& scene, int width, int height,
               double settleSeconds) {
    Log::SetLevel(LogLevel::Error);
    dir = (std::filesystem::temp_directory_path() / folder).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (std::string error = LoadGameData(); !error.empty()) Log::Error(error);
    RuntimeConfig cfg;
    cfg.seed = 5;
    cfg.dataDir = dir;
    cfg.windowWidth = width;
    cfg.windowHeight = height;
    Runtime::Start(cfg);
    SceneManager::LoadScene(scene);
    Runtime::RunFrame();
    Runtime::RunSeconds(settleSeconds);
  }
  ~BenchSession() {
    Runtime::Stop();
    std::filesystem::remove_all(dir);
  }
  BenchSession(const BenchSession&) = delete;
  BenchSession& operator=(const BenchSession&) = delete;

  /// The first component of this kind in the game, or null.
  template <class T>
  static T* Find() {
    for (auto& root : Engine::Get().roots())
      if (T* t = root->GetComponentInChildren<T>(true)) return t;
    return nullptr;
  }
};
