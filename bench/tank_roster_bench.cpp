// The hangar's tank roster while it glides between tanks, with ten tanks in the catalogue:
//  - the roster's logic of one frame: ScrollTanks::Update, the cards' highlight and the two
//    scroll areas' LateUpdate (target: at most 0.2 ms),
//  - a whole headless hangar frame during the same glide, for scale.
// Each time the glide has nearly arrived it is sent to the other end of the roster.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_session.h"
#include "content/tank_roster_view.h"
#include "menus/scroll_tanks.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"

namespace {

struct HangarSession : BenchSession {
  ScrollTanks* roster = Find<ScrollTanks>();
  TankRosterCards* cards = Find<TankRosterCards>();
  HangarSession() : BenchSession("cr-tank-roster-bench", "Hangar", 1280, 720, 1.5) {}

  /// Keeps the roster gliding: a new far target whenever it has nearly arrived.
  void KeepGliding() {
    float target = roster->pos[static_cast<size_t>(roster->posIndex)] * roster->fastScrool;
    if (std::fabs(roster->slider->value() - target) > 0.02f) return;
    int last = static_cast<int>(roster->pos.size()) - 1;
    int to = roster->posIndex == 0 ? last : 0;
    roster->posIndex = roster->secondPosIndex = to;
    roster->scroll_pos = roster->pos[static_cast<size_t>(to)];
    roster->testBool = true;
  }
};

void BM_TankRosterGlideLogic(benchmark::State& state) {
  HangarSession s;
  if (!s.roster || !s.cards || s.roster->pos.size() != 10) {
    state.SkipWithError("the hangar has no roster of ten tanks");
    return;
  }
  ScrollRect* area = s.roster->scrollRect.get();
  ScrollRect* second = s.roster->secondScrollRect.get();
  for (auto _ : state) {
    s.KeepGliding();
    s.roster->Update();
    s.cards->LateUpdate();
    area->LateUpdate();
    second->LateUpdate();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TankRosterGlideLogic)->Unit(benchmark::kMicrosecond);

void BM_HangarFrameWhileGliding(benchmark::State& state) {
  HangarSession s;
  if (!s.roster) {
    state.SkipWithError("the hangar has no roster");
    return;
  }
  for (auto _ : state) {
    s.KeepGliding();
    Runtime::RunFrame();
  }
}
BENCHMARK(BM_HangarFrameWhileGliding)->Unit(benchmark::kMicrosecond);

}  // namespace
