/*
 * Loads one animator controller from a JSON file, checks it and shares it between the overlays
 * that are built. Load fills the shared pointer; Build loads it first when that has not happened
 * yet, then puts a stretched dark image with an animator on the canvas.
 */
#include "content/cross_fade.h"

#include <memory>

#include "content/ui_kit.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/store/asset_folder.h"
#include "platform/ui/animator.h"
#include "platform/ui/animator_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace CrossFade {

namespace {

constexpr Color SHADE{0.02f, 0.03f, 0.05f, 1};

std::shared_ptr<const AnimatorController>& Loaded() {
  static std::shared_ptr<const AnimatorController> controller;
  return controller;
}

bool HasTrigger(const AnimatorController& c, const std::string& trigger) {
  for (const AnimatorTransition& t : c.transitions)
    for (const AnimatorCondition& k : t.conditions)
      if (k.kind == AnimatorCondition::Kind::Trigger && k.parameter == trigger) return true;
  return false;
}

}  // namespace

std::string DefaultPath() {
  return AssetFolder::Root() + "/ui/cross_fade.json";
}

std::string Load(const std::string& path) {
  std::string error;
  std::shared_ptr<AnimatorController> c = AnimatorController::LoadFile(path, &error);
  if (!c) return error;
  for (const char* trigger : {"Start", "End"})
    if (!HasTrigger(*c, trigger))
      return path + ": transitions: no transition on the trigger \"" + trigger + "\"";
  // Stored only after both triggers were found, so a failed load leaves the earlier controller in
  // place.
  Loaded() = std::move(c);
  return "";
}

Animator* Build(Transform* canvasRoot) {
  if (!Loaded()) {
    // A failed load is only logged: the overlay is still built and returned, but its animator gets
    // an empty controller.
    if (std::string error = Load(); !error.empty())
      Log::Error("Cross-fade: ", error, "; the overlay cannot fade");
  }
  RectTransform* fade = CreateUIObject("Cross Fade", canvasRoot);
  fade->StretchToParent();
  Image* shade = UiKit::AddImage(fade, nullptr, false, SHADE);
  shade->preserveAspect = false;
  auto* animator = fade->gameObject()->AddComponent<Animator>();
  animator->runtimeAnimatorController = Loaded();
  return animator;
}

}  // namespace CrossFade
