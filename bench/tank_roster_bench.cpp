// The hangar's tank roster while it glides between tanks, with ten tanks in the catalogue:
//  - the roster's logic of one frame: ScrollTanks::Update, the cards' highlight and the two
//    scroll areas' LateUpdate (target: at most 0.2 ms),
//  - a whole headless hangar frame during the same glide, for scale.
// Each time the glide has nearly arrived it is sent to the other end of the roster.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/runtime.h"
#include "content/content.h"
#include "content/tank_roster_view.h"
#include "menus/scroll_tanks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"

namespace {

template <class T>
T* Find() {
  for (auto& root : Engine::Get().roots())
    if (T* t = root->GetComponentInChildren<T>(true)) return t;
  return nullptr;
}

struct HangarSession {
  std::string dir;
  ScrollTanks* roster = nullptr;
  TankRosterCards* cards = nullptr;
  HangarSession() {
    Log::SetLevel(LogLevel::Error);
    dir = (std::filesystem::temp_directory_path() / "cr-tank-roster-bench").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (std::string error = LoadGameData(); !error.empty()) Log::Error(error);
    RuntimeConfig cfg;
    cfg.seed = 5;
    cfg.dataDir = dir;
    Runtime::Start(cfg);
    SceneManager::LoadScene("Hangar");
    for (int i = 0; i < 10 && SceneManager::activeSceneName() != "Hangar"; ++i) Runtime::RunFrame();
    Runtime::RunSeconds(1.5);
    roster = Find<ScrollTanks>();
    cards = Find<TankRosterCards>();
  }
  ~HangarSession() {
    Runtime::Stop();
    std::filesystem::remove_all(dir);
  }
  HangarSession(const HangarSession&) = delete;
  HangarSession& operator=(const HangarSession&) = delete;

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
