// Cost of a frame with many shells in the air: each casts one short ray per frame, turns to its
// flight, and on landing stops, explodes and removes itself. Shells that have landed are
// replaced so the count stays at the benchmark's argument.
#include <benchmark/benchmark.h>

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

void BM_ShellsInFlightFrame(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  RuntimeConfig cfg;
  cfg.headless = true;
  cfg.frameTime = 1.0 / 60.0;
  Runtime::Start(cfg);
  RegisterBattleObjects();
  GameObject* ground = GameObject::Create("Ground");
  ground->tag = Tags::PLATFORM;
  auto* edge = ground->AddComponent<EdgeCollider2D>();
  edge->points = {{-100, 0}, {100, 0}};
  std::vector<Ref<Bullet>> shells;
  int fired = 0;
  for (int i = 0; i < state.range(0); ++i) shells.push_back(Fire(fired++));
  for (auto _ : state) {
    for (auto& s : shells)
      if (!s || !s->isActive) s = Fire(fired++);
    Engine::Get().Step(cfg.frameTime);
  }
  state.counters["shells fired"] = fired;
  size_t bodies = 0, objects = Engine::Get().roots().size();
  for (auto& r : Engine::Get().roots()) bodies += r->GetComponentsInChildren<Rigidbody2D>().size();
  state.counters["bodies at end"] = static_cast<double>(bodies);
  state.counters["roots at end"] = static_cast<double>(objects);
  Runtime::Stop();
}
BENCHMARK(BM_ShellsInFlightFrame)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
