// Drawing cost of one 1920x1080 offscreen frame of the PlatformDemo scene, with the cart
// running, the backdrop bands, the hill, the effects and the whole interface panel.
// Set CR_DEMO_SHOT=/path/frame.png to also keep the measured frame as a picture.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/runtime.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/render/render_system.h"

namespace {

struct DemoSession {
  DemoSession() {
    Log::SetLevel(LogLevel::Error);
    RuntimeConfig cfg;
    cfg.windowWidth = 1920;
    cfg.windowHeight = 1080;
    Runtime::Start(cfg);
    SceneManager::LoadScene("PlatformDemo");
    // Two seconds in: the cart is rolling, dust and exhaust are up, a shell is in the air.
    Runtime::RunSeconds(2);
  }
  ~DemoSession() { Runtime::Stop(); }
};

}  // namespace

static void BM_PlatformDemoFrame1080p(benchmark::State& state) {
  DemoSession s;
  RenderSystem::DrawFrame();  // textures and glyphs are made on the first draw
  for (auto _ : state) RenderSystem::DrawFrame();
  if (const char* shot = std::getenv("CR_DEMO_SHOT")) RenderSystem::SaveScreenshot(shot);
}
BENCHMARK(BM_PlatformDemoFrame1080p)->Unit(benchmark::kMillisecond);
