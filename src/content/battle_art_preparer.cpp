#include "content/battle_art_preparer.h"

#include "content/battle_scene.h"
#include "platform/core/scene_manager.h"
#include "state/global_manager.h"

void BattleArtPreparer::Start() {
  if (battle.empty())
    if (GlobalManager* global = GlobalManager::Instance.get()) battle = global->levelToLoad;
  if (!battle.empty() && SceneManager::Exists(battle)) steps_ = BattleScene::ArtPreparation(battle);
  listed_ = true;
}

void BattleArtPreparer::Update() {
  // Not in the scene's first frame, which is the one that has to show up fast; then one a frame:
  // a backdrop picture takes a few milliseconds, all of them at once would stall the loading
  // screen's animation.
  if (firstFrame_) {
    firstFrame_ = false;
    return;
  }
  if (!done()) steps_[next_++]();
}
