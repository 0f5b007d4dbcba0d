/*
 * Changes scenes in two halves: BeginHeldBackLoad starts a load that cannot activate yet, Leave
 * covers the screen and then releases it, and the entering routines uncover the scene that
 * follows. The overlay is optional: without it the fades show nothing, but the waits still run and
 * the load is still released.
 */
#include "menus/scene_flow.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"

namespace SceneFlow {

namespace {

void SetCatching(Animator* crossFade, bool on) {
  if (!crossFade) return;
  if (auto* image = crossFade->GetComponent<Image>()) image->raycastTarget = on;
}

void SetShown(Animator* crossFade, bool on) {
  if (crossFade) crossFade->gameObject()->SetActive(on);
}

}  // namespace

std::shared_ptr<AsyncOperation> BeginHeldBackLoad(const std::string& scene) {
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(scene);
  // A load that fails at once gives the same null as no load at all, so callers have a single test
  // to make.
  if (!op || op->failed) {
    Log::Warning("SceneFlow: scene \"", scene, "\" cannot be loaded; staying in \"",
                 SceneManager::activeSceneName(), "\"");
    return nullptr;
  }
  op->allowSceneActivation = false;
  return op;
}

void Cover(Animator* crossFade, bool catchTouches) {
  if (!crossFade) return;
  SetShown(crossFade, true);
  // Catching is only ever switched on here; with catchTouches false the image keeps the setting it
  // had.
  if (catchTouches) SetCatching(crossFade, true);
  crossFade->SetTrigger("Start");
}

Routine Leave(Ref<Animator> crossFade, std::shared_ptr<AsyncOperation> load, bool catchTouches) {
  Cover(crossFade.get(), catchTouches);
  co_await WaitForSeconds(LEAVE_FADE);
  if (load) load->allowSceneActivation = true;
}

Routine EnterLong(Ref<Animator> crossFade) {
  SetShown(crossFade.get(), true);
  if (crossFade) crossFade->SetTrigger("End");
  co_await WaitForSeconds(ENTER_FADE_LONG);
  SetShown(crossFade.get(), false);
}

Routine EnterShort(Ref<Animator> crossFade) {
  SetShown(crossFade.get(), true);
  SetCatching(crossFade.get(), true);
  if (crossFade) crossFade->SetTrigger("End");
  co_await WaitForSeconds(ENTER_FADE_SHORT_HALF);
  SetCatching(crossFade.get(), false);
  co_await WaitForSeconds(ENTER_FADE_SHORT_HALF);
  SetShown(crossFade.get(), false);
}

}  // namespace SceneFlow
