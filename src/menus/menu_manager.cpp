#include "menus/menu_manager.h"

#include "menus/scene_flow.h"
#include "sound/audio_manager.h"
#include "state/global_manager.h"

void MenuManager::Awake() {
  if (!Instance) Instance = this;
}

void MenuManager::Start() {
  enterFade_ = StartRoutine(EndCrossFade());
  if (AudioManager* audio = AudioManager::Instance.get()) audio->PlayMusic();
}

void MenuManager::SelectArcadeMode() {
  if (GlobalManager* global = GlobalManager::Instance.get())
    global->selectGameMode = GlobalManager::GameMode::Arcade;
  LoadNextScene();
}

void MenuManager::LoadNextScene() {
  if (asyncOperation) return;
  asyncOperation = SceneFlow::BeginHeldBackLoad(SceneFlow::HANGAR);
  if (!asyncOperation) return;
  // A choice made while the menu still fades in: the rest of that fade would uncover the
  // leaving one.
  StopRoutine(enterFade_);
  StartRoutine(LoadScene());
}

Routine MenuManager::LoadScene() {
  return SceneFlow::Leave(crossFade, asyncOperation, true);
}

Routine MenuManager::EndCrossFade() {
  return SceneFlow::EnterShort(crossFade);
}
