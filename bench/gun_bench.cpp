// Cost of a frame with many shells in the air: each casts one short ray per frame, turns to its
// flight, and on landing stops, explodes and removes itself. Shells that have landed are
// replaced so the count stays at the benchmark's argument.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/runtime.h"
#include "battle/bullet.h"
#include "battle/world/tags.h"
#include "content/battle_objects.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace {

Ref<Bullet> Fire(int i) {
  GameObject* go =
      Instantiate(BattleObjects::SHELL, {-30.0f + static_cast<float>(i % 60), 4.0f, 0}, -60.0f);
  auto* shell = go->GetComponent<Bullet>();
  shell->Speed(1.2f);
  shell->tankTag = Tags::PLAYER_MAIN;
  shell->tankDamage = 30;
  return shell;
}

void MakeGround() {
  GameObject* ground = GameObject::Create("Ground");
  ground->SetTag(Tags::PLATFORM);
  auto* edge = ground->AddComponent<EdgeCollider2D>();
  edge->SetPoints({{-100, 0}, {100, 0}});
}

/// A flat ground and `count` shells kept in the air, while the run lasts.
class ShellField {
 public:
  explicit ShellField(int count) {
    Log::SetLevel(LogLevel::Error);
    cfg_.headless = true;
    cfg_.frameTime = 1.0 / 60.0;
    Runtime::Start(cfg_);
    RegisterBattleObjects();
    MakeGround();
    for (int i = 0; i < count; ++i) shells_.push_back(Fire(fired++));
  }
  ~ShellField() { Runtime::Stop(); }
  ShellField(const ShellField&) = delete;
  ShellField& operator=(const ShellField&) = delete;

  void Frame() {
    for (auto& s : shells_)
      if (!s || !s->isActive) s = Fire(fired++);
    Engine::Get().Step(cfg_.frameTime);
  }
  int fired = 0;

 private:
  RuntimeConfig cfg_;
  std::vector<Ref<Bullet>> shells_;
};

void BM_ShellsInFlightFrame(benchmark::State& state) {
  ShellField field(static_cast<int>(state.range(0)));
  for (auto _ : state) field.Frame();
  state.counters["shells fired"] = field.fired;
  size_t bodies = 0, objects = Engine::Get().roots().size();
  for (auto& r : Engine::Get().roots()) bodies += r->GetComponentsInChildren<Rigidbody2D>().size();
  state.counters["bodies at end"] = static_cast<double>(bodies);
  state.counters["roots at end"] = static_cast<double>(objects);
}
BENCHMARK(BM_ShellsInFlightFrame)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

/// Seconds per frame with `count` shells in the air, after a second of flight.
double SecondsPerShellFrame(int count, int frames) {
  ShellField field(count);
  for (int f = 0; f < 60; ++f) field.Frame();
  auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) field.Frame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

// How the shell frame grows: one iteration measures 20 and then 100 shells; "100 / 20" is the
// cost of a 100-shell frame over a 20-shell one (5 for a frame that grows in step with the
// shells).
void BM_ShellsInFlightGrowth(benchmark::State& state) {
  double few = 0, many = 0;
  int runs = 0;
  for (auto _ : state) {
    few += SecondsPerShellFrame(20, 300);
    many += SecondsPerShellFrame(100, 300);
    ++runs;
  }
  state.counters["20 shells us"] = few / runs * 1e6;
  state.counters["100 shells us"] = many / runs * 1e6;
  state.counters["100 / 20"] = few > 0 ? many / few : 0;
}
BENCHMARK(BM_ShellsInFlightGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
