// Frame costs of the main menu: its logic (the story map's pages, the header, the cross-fade)
// and the same frame drawn offscreen at 1920x1080, on the levels page of the first location.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/runtime.h"
#include "content/content.h"
#include "menus/story_mode_scroll.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/render/render_system.h"

namespace {

struct MenuSession {
  std::string dir;
  MenuSession(const std::string& scene, int width, int height) {
    Log::SetLevel(LogLevel::Error);
    dir = (std::filesystem::temp_directory_path() / "cr-menu-bench").string();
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
    Runtime::RunSeconds(1);  // past the entering fade
  }
  ~MenuSession() {
    Runtime::Stop();
    std::filesystem::remove_all(dir);
  }
};

/// Opens the first location's levels page, as a player's two taps would.
void OpenLevelsPage() {
  for (auto& root : Engine::Get().roots()) {
    if (auto* map = root->GetComponentInChildren<StoryModeScroll>(true)) {
      map->SelectStoryMode();
      map->LocationButtons(0);
      break;
    }
  }
  Runtime::RunSeconds(1);
}

void BM_MainMenuFrame(benchmark::State& state) {
  MenuSession session("MainMenu", 1920, 1080);
  OpenLevelsPage();
  for (auto _ : state) Runtime::RunFrame();
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrameRender1080p(benchmark::State& state) {
  MenuSession session("MainMenu", 1920, 1080);
  OpenLevelsPage();
  RenderSystem::DrawFrame();  // textures and glyphs are made on the first draw
  for (auto _ : state) {
    state.PauseTiming();
    Runtime::RunFrame();
    state.ResumeTiming();
    RenderSystem::DrawFrame();
  }
}
BENCHMARK(BM_MainMenuFrameRender1080p)->Unit(benchmark::kMillisecond);

}  // namespace
