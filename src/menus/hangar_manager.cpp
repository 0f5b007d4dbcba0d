#include "menus/hangar_manager.h"

#include "menus/scene_flow.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "services/analytics_manager.h"
#include "sound/sound_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

void HangarManager::Awake() {
  if (!Instance) Instance = this;
  if (!Game_DB) Game_DB = &RecordAssets::Game();
}

void HangarManager::Start() {
  enterFade_ = StartRoutine(EndCrossFade());
}

void HangarManager::ButtonPlay() {
  if (asyncOperation) return;
  const auto& tanks = Game_DB->tankItems;
  int selected = Game_DB->selectedTank;
  if (selected < 0 || selected >= static_cast<int>(tanks.size()) ||
      !tanks[static_cast<size_t>(selected)].isPurchased) {
    Log::Info("CHOOSE ANOTHER TANK");
    return;
  }
  GlobalManager* global = GlobalManager::Instance.get();
  if (!global) {
    Log::Warning("HangarManager: no GlobalManager; no battle to start");
    return;
  }
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, 0.3f);
  if (global->selectGameMode == GlobalManager::GameMode::Story) {
    global->levelToLoad = GlobalManager::BattleSceneName(
        GlobalManager::GameMode::Story, global->selectLocation, global->selectLevel);
    if (AnalyticsManager* analytics = AnalyticsManager::instance.get())
      analytics->SendToAppmetricaLevelStart();
  } else {
    // Arcade maps exist for the first three locations.
    global->selectLocation = static_cast<GlobalManager::Location>(Random::RangeExclusive(0, 3));
    global->levelToLoad =
        GlobalManager::BattleSceneName(GlobalManager::GameMode::Arcade, global->selectLocation, 1);
  }
  Leave(SceneFlow::SCENE_LOADER);
}

void HangarManager::ButtonBack() {
  if (asyncOperation) return;
  SoundManager::PlaySound(SoundManager::Sound::buttonClickExit, 0.3f);
  Leave(SceneFlow::MAIN_MENU);
}

void HangarManager::Leave(const char* scene) {
  asyncOperation = SceneFlow::BeginHeldBackLoad(scene);
  if (!asyncOperation) return;
  StopRoutine(enterFade_);
  StartRoutine(LoadScene());
}

Routine HangarManager::LoadScene() {
  return SceneFlow::Leave(crossFade, asyncOperation, true);
}

Routine HangarManager::EndCrossFade() {
  return SceneFlow::EnterShort(crossFade);
}
