// The boot: from bringing the engine up (render target, audio, content) to the first drawn
// frame of the loading scene, at the default 1280x720. The authored data is read once per
// process (the game checks it before the engine starts) and is timed on its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/runtime.h"
#include "content/content.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/render/render_system.h"

namespace {

std::string DataDir() {
  std::string dir = (std::filesystem::temp_directory_path() / "cr-boot-bench").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

static void BM_BootToLoadingSceneFirstFrame(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  if (std::string error = LoadGameData(); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  RuntimeConfig cfg;
  cfg.seed = 1;
  cfg.dataDir = DataDir();
  for (auto _ : state) {
    Runtime::Start(cfg);
    RenderSystem::SetDrawEveryFrame(true);
    SceneManager::LoadScene(DefaultScene());
    Runtime::RunFrame();  // the scene is built at the end of this frame
    Runtime::RunFrame();  // ... and started and drawn in this one
    state.PauseTiming();
    if (SceneManager::activeSceneName() != DefaultScene()) state.SkipWithError("no loading scene");
    RenderSystem::SetDrawEveryFrame(false);
    Runtime::Stop();
    std::filesystem::remove_all(cfg.dataDir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BootToLoadingSceneFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
