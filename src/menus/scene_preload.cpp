/*
 * Start picks the scene and begins its held-back load, then runs two routines side by side: one
 * uncovers this scene, the other stops the music and counts down to leaving. The entering fade
 * (0.6 s) ends before the leaving one begins at 1 s, and the load is released at about 1.5 s.
 * Raising ENTER_FADE_LONG above START_DELAY would make the two fades overlap on the same overlay.
 */
#include "menus/scene_preload.h"

#include "menus/scene_flow.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "sound/audio_manager.h"
#include "state/global_manager.h"

void ScenePreload::Start() {
  GlobalManager* global = GlobalManager::Instance.get();
  std::string level = global ? global->levelToLoad : std::string();
  // Without a GlobalManager the name is empty, which takes the same way out as an unknown scene.
  if (level.empty() || !SceneManager::Exists(level)) {
    Log::Warning("ScenePreload: no battle scene \"", level, "\" to load; back to the main menu");
    level = SceneFlow::MAIN_MENU;
  }
  BeginLoadOperation(level);
  StartRoutine(EndCrossFade());
  StartRoutine(TimeForStartScene());
}

void ScenePreload::BeginLoadOperation(const std::string& levelToLoad) {
  if (levelToLoad.empty()) return;
  asyncOperation = SceneFlow::BeginHeldBackLoad(levelToLoad);
}

Routine ScenePreload::TimeForStartScene() {
  // The manager's own fade-out (DecreaseMusicVolume): it outlives this scene and ends the track.
  if (AudioManager* audio = AudioManager::Instance.get()) audio->StopMusic();
  co_await WaitForSeconds(START_DELAY);
  SceneFlow::Cover(crossFade.get(), false);
  co_await WaitForSeconds(SceneFlow::LEAVE_FADE);
  LoadLevel();
}

void ScenePreload::LoadLevel() {
  if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

Routine ScenePreload::EndCrossFade() {
  return SceneFlow::EnterLong(crossFade);
}
