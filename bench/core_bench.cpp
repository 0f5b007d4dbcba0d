// Runtime overhead of the frame loop: many objects, waiting routines, and start-up.
#include <benchmark/benchmark.h>

#include "app/runtime.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace {
class Trivial : public Component {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

class Sleeper : public Component {
 public:
  Routine Nap() {
    for (;;) co_await WaitForSeconds(1000.0f);
  }
};

struct Session {
  Session() {
    Log::SetLevel(LogLevel::Error);
    Runtime::Start({});
  }
  ~Session() { Runtime::Stop(); }
};
}  // namespace

// A frame of 10,000 active objects with one trivial component each.
static void BM_FrameTenThousandObjects(benchmark::State& state) {
  Session s;
  for (int i = 0; i < 10000; ++i) GameObject::Create("o")->AddComponent<Trivial>();
  Runtime::RunFrame();
  for (auto _ : state) Runtime::RunFrame();
}
BENCHMARK(BM_FrameTenThousandObjects)->Unit(benchmark::kMicrosecond);

// The same number of frames with nothing in the scene: the fixed cost to subtract.
static void BM_FrameEmpty(benchmark::State& state) {
  Session s;
  for (auto _ : state) Runtime::RunFrame();
}
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMicrosecond);

// 1,000 routines waiting on game time.
static void BM_FrameThousandWaitingRoutines(benchmark::State& state) {
  Session s;
  auto* owner = GameObject::Create("sleepers")->AddComponent<Sleeper>();
  for (int i = 0; i < 1000; ++i) owner->StartRoutine(owner->Nap());
  for (auto _ : state) Runtime::RunFrame();
}
BENCHMARK(BM_FrameThousandWaitingRoutines)->Unit(benchmark::kMicrosecond);

// Instantiating and destroying objects every frame (shells, effects).
static void BM_CreateAndDestroy100PerFrame(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      GameObject* go = GameObject::Create("shell");
      go->AddComponent<Trivial>();
      Destroy(go);
    }
    Runtime::RunFrame();
  }
}
BENCHMARK(BM_CreateAndDestroy100PerFrame)->Unit(benchmark::kMicrosecond);
