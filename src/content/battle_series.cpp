/*
 * Plays battle scenes back to back without anyone at the controls and asks the engine to quit
 * after the last one. Two events and the per-frame Update drive it: a loaded scene resets the
 * timers, the end of a battle starts a countdown, and when that runs out Next draws another scene.
 * The leaving flag holds Update still from the moment a load or quit is requested until
 * SceneLoaded clears it. The driver's object is kept across scene loads, so its counters survive
 * them.
 */
#include "content/battle_series.h"

#include <iomanip>
#include <sstream>

#include "battle/game_manager_cs.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/device/process_memory.h"

namespace {

std::string Megabytes(double mb) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(1) << mb;
  return s.str();
}

bool StartsWith(const std::string& s, const char* prefix) {
  // With a start position of 0, rfind can match only at the very beginning, so the rest of the
  // string is not searched.
  return s.rfind(prefix, 0) == 0;
}

}  // namespace

void EnableBattleSeries(int count, uint64_t seed) {
  // The old series goes before count is looked at, so a call with 0 or 1 also switches off one
  // that is running.
  if (BattleSeries* old = BattleSeries::Instance.get()) {
    Engine::Get().DestroyImmediate(old->gameObject());
    BattleSeries::Instance = nullptr;
  }
  if (count <= 1) return;
  // The run's one generator, seeded again, so the same seed plays the same scenes in the same
  // order.
  Random::InitState(seed);
  GameObject* go = GameObject::Create("BattleSeries");
  DontDestroyOnLoad(go);
  auto* series = go->AddComponent<BattleSeries>();
  series->battleCount = count;
  BattleSeries::Instance = series;
  // A scene already standing (a test that loaded one first) is the first battle.
  const std::string& active = SceneManager::activeSceneName();
  if (!active.empty()) series->SceneLoaded(active);
  Log::Info("BattleSeries: ", count, " battles in a row, seed ", seed);
}

const std::vector<std::string>& BattleSeries::Scenes() {
  // Built once, on first use: 5 locations times 10 story levels plus 5 arcade scenes gives 55
  // names. The spelling has to match the patterns set up in RegisterBattleScenes, or Next finds no
  // such scene and quits.
  static const std::vector<std::string> scenes = [] {
    static const char* const locations[] = {"Field", "Desert", "Forest", "Jungle", "Mountain"};
    std::vector<std::string> names;
    for (const char* loc : locations)
      for (int n = 1; n <= 10; ++n)
        names.push_back(std::string("Story ") + loc + " " + std::to_string(n));
    for (const char* loc : locations) names.push_back(std::string("Arcade ") + loc);
    return names;
  }();
  return scenes;
}

bool BattleSeries::IsBattleScene(const std::string& name) {
  return StartsWith(name, "Story ") || IsArcadeScene(name);
}

bool BattleSeries::IsArcadeScene(const std::string& name) {
  return StartsWith(name, "Arcade ");
}

void BattleSeries::OnEnable() {
  SceneManager::OnSceneLoaded.Add(this, &BattleSeries::SceneLoaded);
  GameManagerCS::OnEndGame.Add(this, &BattleSeries::BattleEndEvent);
}

void BattleSeries::OnDisable() {
  SceneManager::OnSceneLoaded.Remove(this);
  GameManagerCS::OnEndGame.Remove(this);
}

void BattleSeries::SceneLoaded(const std::string& name) {
  leaving = false;
  sceneSeconds = 0;
  // Negative means the battle is still going on; EndBattle tests for this, so without the reset
  // the next battle could not be ended.
  endedSeconds = -1;
  if (!IsBattleScene(name)) {
    currentBattle.clear();
    return;
  }
  currentBattle = name;
  ++battlesStarted;
  Log::Info("BattleSeries: battle ", battlesStarted, " of ", battleCount, " '", name, "' RSS ",
            Megabytes(ProcessMemory::residentMegabytes()), " MB");
}

void BattleSeries::EndBattle(const char* reason) {
  // A battle can be reported over by the event and by the checks in Update; the first report wins,
  // and later ones must not restart the countdown.
  if (currentBattle.empty() || endedSeconds >= 0 || leaving) return;
  endedSeconds = 0;
  Log::Info("BattleSeries: battle ", battlesStarted, " ", reason, " after ",
            static_cast<int>(sceneSeconds), " s");
}

void BattleSeries::Update() {
  if (leaving) return;
  float dt = Time::deltaTime;
  sceneSeconds += dt;
  if (currentBattle.empty()) {
    // A menu: nobody will press its buttons, so the series moves on to a battle by itself.
    if (sceneSeconds >= IDLE_DELAY) Next();
    return;
  }
  if (endedSeconds < 0) {
    GameManagerCS* manager = GameManagerCS::Instance.get();
    if (manager && manager->isDead) {
      EndBattle("lost");
    } else if (sceneSeconds >= (IsArcadeScene(currentBattle) ? ARCADE_CAP : STORY_CAP)) {
      EndBattle("stopped at its time cap");
    }
    return;
  }
  endedSeconds += dt;
  if (endedSeconds >= END_DELAY) Next();
}

void BattleSeries::Next() {
  // Starts are counted, not finishes: with battleCount 3, Next still loads a scene at 2 started
  // and quits at 3.
  if (battlesStarted >= battleCount) {
    leaving = true;
    Log::Info("BattleSeries: ", battlesStarted, " battles played, RSS ",
              Megabytes(ProcessMemory::residentMegabytes()), " MB; quitting");
    Engine::Get().RequestQuit();
    return;
  }
  const std::vector<std::string>& scenes = Scenes();
  // The upper bound is exclusive, so the index stays within 0 to 54. The same scene may be drawn
  // twice in a row.
  const std::string& next =
      scenes[static_cast<size_t>(Random::RangeExclusive(0, static_cast<int>(scenes.size())))];
  if (!SceneManager::Exists(next)) {
    Log::Warning("BattleSeries: no scene '", next, "'; quitting");
    leaving = true;
    Engine::Get().RequestQuit();
    return;
  }
  // Set before LoadScene, since SceneLoaded is what clears it; set afterwards, it could stay on
  // and stop Update for good.
  leaving = true;
  // A battle left from its pause panel would otherwise start frozen.
  Time::timeScale = 1;
  SceneManager::LoadScene(next);
}
