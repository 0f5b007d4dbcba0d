// Frame costs of the hangar, the garage with the selected tank idling on its floor:
//  - one frame of logic and physics (the tank's engine, smoke, the interface),
//  - the same frame drawn offscreen at 1920x1080,
//  - a frame while a coin reward flies in and counts up.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_session.h"
#include "menus/hangar_manager.h"
#include "platform/render/render_system.h"
#include "services/applovin_manager.h"
#include "state/game_state.h"

namespace {

/// The hangar past its fade, the tank settled on the floor.
struct HangarSession : BenchSession {
  explicit HangarSession(int width = 1280, int height = 720)
      : BenchSession("cr-hangar-bench", "Hangar", width, height, 1.5) {}
};

void BM_HangarFrame(benchmark::State& state) {
  HangarSession session;
  for (auto _ : state) Runtime::RunFrame();
}
BENCHMARK(BM_HangarFrame)->Unit(benchmark::kMicrosecond);

void BM_HangarFrameRender1080p(benchmark::State& state) {
  HangarSession session(1920, 1080);
  RenderSystem::DrawFrame();  // textures and glyphs are made on the first draw
  for (auto _ : state) {
    Runtime::RunFrame();
    RenderSystem::DrawFrame();
  }
}
BENCHMARK(BM_HangarFrameRender1080p)->Unit(benchmark::kMillisecond);

void BM_HangarFrameWithCoinsFlying(benchmark::State& state) {
  HangarSession session;
  HangarManager* hangar = HangarManager::Instance.get();
  ApplovinManager* ads = ApplovinManager::instance.get();
  int frame = 0;
  for (auto _ : state) {
    // A new payout every half second keeps icons in the air and a count running.
    if (hangar && ads && frame++ % 30 == 0) {
      Params::adsPlacement(HangarManager::PLACEMENT_COINS);
      ads->ReciveReward();
    }
    Runtime::RunFrame();
  }
}
BENCHMARK(BM_HangarFrameWithCoinsFlying)->Unit(benchmark::kMicrosecond);

}  // namespace
