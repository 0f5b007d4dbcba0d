/*
 * Registers the builders of the menu scenes and builds two of them here: the opening loading
 * screen and the screen shown before a battle. A builder runs when its scene is loaded. It makes
 * sure the long-lived holders exist, lays out canvas, backdrop and captions, and then gives the
 * scene's controller a cross-fade.
 */
#include "content/menu_scenes.h"

#include "content/battle_art_preparer.h"
#include "content/cross_fade.h"
#include "content/hangar_scene.h"
#include "content/long_lived_holders.h"
#include "content/menu_kit.h"
#include "content/story_map_scene.h"
#include "content/ui_kit.h"
#include "menus/hangar_manager.h"
#include "menus/loading_manager.h"
#include "menus/localized_label.h"
#include "menus/menu_manager.h"
#include "menus/scene_flow.h"
#include "menus/scene_preload.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

using namespace MenuKit;
using UiKit::AddImage;
using UiKit::INK;
using UiKit::INK_SOFT;
using UiKit::Place;

namespace {

/// The big game title.
void Title(Transform* root, Vector2 anchor, Vector2 pos, Vector2 size, int fontSize) {
  OutlinedLabel(Place("Title", root, anchor, pos, size), "common", "game_title", fontSize);
}

void BuildLoading() {
  EnsureLongLivedHolders();
  RectTransform* root = BuildCanvas("Loading Canvas");
  // Location 0 is the field; this screen does not depend on the player's choice.
  BuildBackdrop(root, 0);
  auto* manager = root->gameObject()->AddComponent<LoadingManager>();
  Title(root, CENTRE, {0, 150}, {1500, 220}, 168);
  LoadingStrip(root, BOTTOM, {0, 110});
  // Built last, so that the fade lies over the title and the loading strip.
  manager->crossFade = CrossFade::Build(root);
}

void BuildSceneLoader() {
  LongLivedHolders holders = EnsureLongLivedHolders();
  const GlobalManager* global = holders.global;
  RectTransform* root = BuildCanvas("Scene Loader Canvas");
  // A null global is accepted here and in BattleCaption: the backdrop falls back to the field and
  // the caption to level 1.
  BuildBackdrop(root, LocationIndex(global));
  auto* preload = root->gameObject()->AddComponent<ScenePreload>();
  root->gameObject()->AddComponent<BattleArtPreparer>();

  RectTransform* panel = Place("Battle Panel", root, CENTRE, {0, 60}, {900, 250});
  AddImage(panel, UiKit::Panel(), true)->raycastTarget = false;
  // The caption's two lines end 44 + 76 + 56 = 176 below the panel's top, within its height of
  // 250.
  BattleCaption(panel, global, {0, -44});
  LoadingStrip(root, BOTTOM, {0, 110});
  preload->crossFade = CrossFade::Build(root);
}

}  // namespace

// Must run before any of these scenes is loaded. The builders ignore the scene name they are
// passed.
void RegisterMenuScenes() {
  SceneManager::RegisterScene(LOADING_SCENE, [](const std::string&) { BuildLoading(); });
  SceneManager::RegisterScene(SceneFlow::MAIN_MENU, [](const std::string&) { BuildMainMenu(); });
  SceneManager::RegisterScene(SceneFlow::HANGAR, [](const std::string&) { BuildHangar(); });
  SceneManager::RegisterScene(SceneFlow::SCENE_LOADER,
                              [](const std::string&) { BuildSceneLoader(); });
}
