// Frame costs of the main menu: its logic (the story map's pages, the header, the cross-fade)
// and the same frame drawn offscreen at 1920x1080, on the levels page of the first location.
#include <benchmark/benchmark.h>

#include "bench_session.h"
#include "menus/story_mode_scroll.h"
#include "platform/render/render_system.h"

namespace {

/// The main menu past its entering fade.
struct MenuSession : BenchSession {
  MenuSession(int width, int height)
      : BenchSession("cr-menu-bench", "MainMenu", width, height, 1) {}
};

/// Opens the first location's levels page, as a player's two taps would.
void OpenLevelsPage() {
  if (auto* map = BenchSession::Find<StoryModeScroll>()) {
    map->SelectStoryMode();
    map->LocationButtons(0);
  }
  Runtime::RunSeconds(1);
}

void BM_MainMenuFrame(benchmark::State& state) {
  MenuSession session(1920, 1080);
  OpenLevelsPage();
  for (auto _ : state) Runtime::RunFrame();
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrameRender1080p(benchmark::State& state) {
  MenuSession session(1920, 1080);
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
