// What a scene change costs once its authored waits are over, drawn at the default 1280x720:
//  - loading a battle scene and running its first frame, from another battle,
//  - the same for each menu scene, from the scene before it on the road into a battle,
//  - the whole way from a finished battle to the next one's first frame (Continue, the preload
//    scene, the battle) with the fades and the preload scene's delay let through at once: on to
//    the next level of the location, and on to a location whose art is not drawn yet. The preload
//    scene draws the next battle's backdrop while it waits; those frames are left out of the
//    time, and the longest of them is the "preparing frame ms" counter.
// "/cold" runs drop every cached texture nothing holds before the change, as at the first visit
// of a location; the others change scenes over and over, as a run does.
// The boot to the loading scene's first frame is BM_BootToLoadingSceneFirstFrame (boot_bench).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/runtime.h"
#include "battle/hud/ui_manager.h"
#include "content/battle_art_preparer.h"
#include "content/content.h"
#include "menus/scene_preload.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/render/art_library.h"
#include "platform/render/render_system.h"
#include "state/global_manager.h"

namespace {

const char* const BATTLES[] = {"Story Field 1", "Story Mountain 10", "Arcade Forest"};
// Each menu scene and the scene it is entered from on the way into a battle.
const char* const MENUS[][2] = {
    {"MainMenu", "Story Field 1"}, {"Hangar", "MainMenu"}, {"SceneLoader", "Hangar"}};

struct Session {
  std::string dir;
  Session() {
    Log::SetLevel(LogLevel::Error);
    dir = (std::filesystem::temp_directory_path() / "cr-scene-change-bench").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (std::string error = LoadGameData(); !error.empty()) Log::Error(error);
    RuntimeConfig cfg;
    cfg.seed = 3;
    cfg.dataDir = dir;
    Runtime::Start(cfg);
    RenderSystem::SetDrawEveryFrame(true);
  }
  ~Session() {
    RenderSystem::SetDrawEveryFrame(false);
    Runtime::Stop();
    std::filesystem::remove_all(dir);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

template <class T>
T* Find() {
  for (auto& root : Engine::Get().roots())
    if (T* t = root->GetComponentInChildren<T>(true)) return t;
  return nullptr;
}

/// Loads the scene the usual way and runs a few frames in it (outside the timing).
void Enter(const std::string& scene) {
  SceneManager::LoadScene(scene);
  for (int i = 0; i < 4 && SceneManager::activeSceneName() != scene; ++i) Runtime::RunFrame();
  Runtime::RunFrame();
}

/// Runs frames until the scene is active; false after too many.
bool RunUntil(const std::string& scene) {
  for (int i = 0; i < 10; ++i) {
    if (SceneManager::activeSceneName() == scene) return true;
    Runtime::RunFrame();
  }
  return SceneManager::activeSceneName() == scene;
}

/// With the timing paused: loads the scene held back, then times the frame it is let in on (the
/// old scene's last frame, its removal and the new scene's building) and the new scene's first
/// frame. False when it did not come in.
bool TimeActivation(benchmark::State& state, const std::string& scene) {
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(scene);
  op->allowSceneActivation = false;
  Runtime::RunFrame();  // loaded: waiting at 0.9
  op->allowSceneActivation = true;
  state.ResumeTiming();
  Runtime::RunFrame();
  Runtime::RunFrame();
  return SceneManager::activeSceneName() == scene;
}

/// A preload scene on screen lets its battle in at once, so that the next load is not held up
/// behind it.
void LetPreloadThrough() {
  ScenePreload* preload = Find<ScenePreload>();
  if (!preload) return;
  if (!preload->asyncOperation) Runtime::RunFrame();
  std::string next = preload->asyncOperation ? preload->asyncOperation->sceneName : "";
  preload->LoadLevel();
  RunUntil(next);
}

}  // namespace

static void BM_BattleSceneLoadAndFirstFrame(benchmark::State& state) {
  Session session;
  const std::string battle = BATTLES[state.range(0)];
  const bool cold = state.range(1) != 0;
  state.SetLabel(battle);
  Enter("MainMenu");  // the long-lived holders, as a real run has them
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    Enter("Story Field 2");  // the battle being left
    if (cold) ArtLibrary::ReleaseUnusedTextures();
    ok = TimeActivation(state, battle) && ok;
  }
  if (!ok) state.SkipWithError("the battle did not come in");
}
BENCHMARK(BM_BattleSceneLoadAndFirstFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"", "cold"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

static void BM_MenuSceneLoadAndFirstFrame(benchmark::State& state) {
  Session session;
  const std::string menu = MENUS[state.range(0)][0];
  const std::string from = MENUS[state.range(0)][1];
  const bool cold = state.range(1) != 0;
  state.SetLabel(menu);
  Enter("MainMenu");
  if (GlobalManager* global = GlobalManager::Instance.get()) global->levelToLoad = "Story Field 1";
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    Enter(from);
    if (cold) ArtLibrary::ReleaseUnusedTextures();
    ok = TimeActivation(state, menu) && ok;
    state.PauseTiming();
    LetPreloadThrough();
    state.ResumeTiming();
  }
  if (!ok) state.SkipWithError("the menu did not come in");
}
BENCHMARK(BM_MenuSceneLoadAndFirstFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"", "cold"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// 0: Story Field 1 on to Story Field 2; 1: Story Field 10 on to Story Desert 1, with the desert's
// pictures not drawn yet.
static void BM_EndPanelToNextBattleFirstFrame(benchmark::State& state) {
  Session session;
  const bool newLocation = state.range(0) != 0;
  const std::string from = newLocation ? "Story Field 10" : "Story Field 1";
  const std::string next = newLocation ? "Story Desert 1" : "Story Field 2";
  state.SetLabel(from + " -> " + next);
  Enter("MainMenu");
  double preparing = 0;
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    Enter(from);
    if (newLocation) ArtLibrary::ReleaseUnusedTextures();
    UIManager* ui = Find<UIManager>();
    if (!ui) {
      ok = false;
      break;
    }
    state.ResumeTiming();
    ui->Continue();
    if (ui->asyncOperation) ui->asyncOperation->allowSceneActivation = true;
    ok = RunUntil("SceneLoader") && ok;
    Runtime::RunFrame();  // the preload scene starts: its load of the battle begins
    state.PauseTiming();
    // The preload scene's wait, in which it draws the battle's backdrop.
    BattleArtPreparer* preparer = Find<BattleArtPreparer>();
    for (int i = 0; preparer && !preparer->done() && i < 30; ++i) {
      auto start = std::chrono::steady_clock::now();
      Runtime::RunFrame();
      preparing = std::max(preparing, std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
    }
    ScenePreload* preload = Find<ScenePreload>();
    state.ResumeTiming();
    if (preload) preload->LoadLevel();
    ok = preload && RunUntil(next) && ok;
    Runtime::RunFrame();  // the battle's first frame
  }
  state.counters["preparing frame ms"] = preparing;
  if (!ok) state.SkipWithError("the next battle did not come in");
}
BENCHMARK(BM_EndPanelToNextBattleFirstFrame)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
