// Frame costs of real battles played by the computer player:
//  - the first story battle with 30 shells in the air and their effects (logic + physics),
//  - the same frame drawn offscreen at 1920x1080,
//  - an arcade battle with three enemies on screen, all firing (logic + physics).
// The player's tank and the enemies are made too tough to die, so the load holds steady.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "battle/bullet.h"
#include "battle/enemy_tank_controller.h"
#include "battle/game_manager_cs.h"
#include "battle/hud/auto_player.h"
#include "battle/player_tank_movement.h"
#include "battle/world/tags.h"
#include "content/battle_objects.h"
#include "content/content.h"
#include "content/effects.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics2d.h"
#include "platform/render/render_system.h"
#include "sound/game_assets.h"

namespace {

constexpr float TOUGH = 1.0e9f;

struct BattleSession {
  std::string dir;
  explicit BattleSession(const std::string& scene, int width = 1280, int height = 720) {
    Log::SetLevel(LogLevel::Error);
    dir = (std::filesystem::temp_directory_path() / "cr-battle-bench").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (std::string error = LoadGameData(); !error.empty()) Log::Error(error);
    RuntimeConfig cfg;
    cfg.seed = 5;
    cfg.dataDir = dir;
    cfg.windowWidth = width;
    cfg.windowHeight = height;
    cfg.autoplay = true;
    Runtime::Start(cfg);
    // Shells and effects as a finished battle has them, whatever the scene registers itself.
    RegisterBattleObjects();
    SceneManager::LoadScene(scene);
    Runtime::RunFrame();
    Effects::FillGameAssetsEffects(GameAssets::Instance.get());
    Runtime::RunSeconds(0.5);
  }
  ~BattleSession() {
    Runtime::Stop();
    std::filesystem::remove_all(dir);
  }

  static GameObject* Tank() {
    GameManagerCS* manager = GameManagerCS::Instance.get();
    return manager ? manager->selectedTank.get() : nullptr;
  }
  static void MakeTough() {
    if (GameObject* tank = Tank()) {
      if (auto* m = tank->GetComponentInChildren<PlayerTankMovement>()) m->health = TOUGH;
    }
    for (GameObject* go : GameObject::FindGameObjectsWithTag(Tags::ENEMY_MAIN)) {
      if (auto* e = go->GetComponentInChildren<EnemyTankController>()) e->health = TOUGH;
    }
  }
};

// Shells lobbed onto the ground ahead of the player's tank, so each flies about a second.
struct Barrage {
  std::vector<Ref<Bullet>> shells;
  int fired = 0;
  explicit Barrage(int count) { shells.resize(static_cast<size_t>(count)); }
  void Refill() {
    GameObject* tank = BattleSession::Tank();
    if (!tank) return;
    Vector3 at = tank->transform()->position();
    for (auto& s : shells) {
      if (s && s->isActive) continue;
      float x = at.x + 2.0f + static_cast<float>(fired % 12);
      GameObject* go = Instantiate(BattleObjects::SHELL, Vector3{x, at.y + 6, 0}, -60.0f);
      if (!go) return;
      s = go->GetComponent<Bullet>();
      s->Speed(1.2f);
      s->tankTag = Tags::PLAYER_MAIN;
      s->tankDamage = 1;
      ++fired;
    }
  }
  // Fires for a few seconds of game time, until as many explosions and puffs come as go: the
  // measured frames then all carry the same load, however many of them the benchmark runs.
  void Settle() {
    for (int i = 0; i < 240; ++i) {
      BattleSession::MakeTough();
      Refill();
      Runtime::RunFrame();
    }
  }
};

// Splits the measured frames into the physics engine's own world step and everything the game
// does around it. "frame / b2 step" is the whole of the frames over the time inside
// b2World::Step: 1 would be a game that costs nothing beside its physics.
class StepShare {
 public:
  StepShare() : start_(std::chrono::steady_clock::now()), step_(Physics2D::StepSeconds()) {}
  void Report(benchmark::State& state) const {
    double all = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    double step = Physics2D::StepSeconds() - step_;
    state.counters["frame / b2 step"] = step > 0 ? all / step : 0;
  }

 private:
  std::chrono::steady_clock::time_point start_;
  double step_;
};

void Counters(benchmark::State& state) {
  size_t roots = Engine::Get().roots().size();
  state.counters["roots"] = static_cast<double>(roots);
  state.counters["enemies"] =
      static_cast<double>(GameObject::FindGameObjectsWithTag(Tags::ENEMY_MAIN).size());
}

// One measured frame of each battle, in a function of its own so that a profiler can be told to
// look at the measured frames only (valgrind --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] void StoryMeasuredFrame(Barrage& barrage) {
  BattleSession::MakeTough();
  barrage.Refill();
  Runtime::RunFrame();
}

[[gnu::noinline]] void ArcadeMeasuredFrame() {
  BattleSession::MakeTough();
  Runtime::RunFrame();
}

void BM_StoryBattleFrame(benchmark::State& state) {
  BattleSession session("Story Field 1");
  Runtime::RunSeconds(3);  // the tank has landed and is rolling
  Barrage barrage(30);
  barrage.Settle();
  StepShare share;
  for (auto _ : state) StoryMeasuredFrame(barrage);
  share.Report(state);
  state.counters["shells fired"] = barrage.fired;
  Counters(state);
}
BENCHMARK(BM_StoryBattleFrame)->Unit(benchmark::kMicrosecond);

void BM_StoryBattleFrameRender1080p(benchmark::State& state) {
  BattleSession session("Story Field 1", 1920, 1080);
  Runtime::RunSeconds(3);
  Barrage barrage(30);
  barrage.Settle();
  RenderSystem::DrawFrame();  // textures and glyphs are made on the first draw
  for (auto _ : state) {
    state.PauseTiming();
    BattleSession::MakeTough();
    barrage.Refill();
    Runtime::RunFrame();
    state.ResumeTiming();
    RenderSystem::DrawFrame();
  }
  Counters(state);
}
BENCHMARK(BM_StoryBattleFrameRender1080p)->Unit(benchmark::kMillisecond);

void BM_ArcadeBattleThreeEnemiesFrame(benchmark::State& state) {
  BattleSession session("Arcade Field");
  Runtime::RunSeconds(3);
  // Three enemies in view ahead of the tank, whatever the spawner has brought so far.
  GameObject* tank = BattleSession::Tank();
  int have = 0;
  for (GameObject* go : GameObject::FindGameObjectsWithTag(Tags::ENEMY_MAIN)) {
    auto* e = go->GetComponentInChildren<EnemyTankController>();
    if (e && e->isVisible) ++have;
  }
  for (int i = have; i < 3 && tank; ++i) {
    Vector3 at = tank->transform()->position();
    Instantiate("enemy/enemy_tank_1", Vector3{at.x + 9.0f + 3.0f * i, at.y + 3, 0}, 0);
  }
  // Warm-up that checks the enemies really fire: enemy shells seen leaving in five seconds.
  std::set<const Bullet*> seen;
  for (int f = 0; f < 300; ++f) {
    BattleSession::MakeTough();
    Runtime::RunFrame();
    for (auto& r : Engine::Get().roots()) {
      Bullet* b = r->GetComponent<Bullet>();
      if (b && b->isActive && b->tankTag == Tags::ENEMY_MAIN) seen.insert(b);
    }
  }
  state.counters["enemy shots in 5 s"] = static_cast<double>(seen.size());
  int64_t frames = 0;
  StepShare share;
  for (auto _ : state) {
    ArcadeMeasuredFrame();
    ++frames;
  }
  share.Report(state);
  Counters(state);
  // Game seconds played per second of work: how much faster than real time the battle runs.
  state.counters["x real time"] =
      benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ArcadeBattleThreeEnemiesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
