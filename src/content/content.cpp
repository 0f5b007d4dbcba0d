#include "content/content.h"

#include "content/ad_cards.h"
#include "content/battle_objects.h"
#include "content/battle_scene.h"
#include "content/booster_objects.h"
#include "content/cross_fade.h"
#include "content/level_definition.h"
#include "content/menu_scenes.h"
#include "content/player_tanks.h"
#include "platform/ads/ad_network.h"
#include "state/catalogues.h"
#include "state/record_assets.h"

void RegisterContent() {
  RegisterMenuScenes();
  RegisterBattleScenes();
  // Tanks look up the shell and the health bar when they are built.
  RegisterBattleObjects();
  RegisterBoosterObjects();
  RegisterTankTemplates();
  // The game's own network shows the game's own promotions.
  AdNetwork::SetPresenter(&AdCards::Shared());
}

std::string DefaultScene() {
  return LOADING_SCENE;
}

std::string LoadGameData() {
  Catalogues& c = Catalogues::Shared();
  if (!c.loaded()) {
    std::string error = Catalogues::LoadAll(Catalogues::DefaultDirectory());
    if (!error.empty()) return error;
  }
  if (!RecordAssets::loaded()) {
    std::string error;
    if (!RecordAssets::Load(RecordAssets::DefaultPath(), &error)) return error;
  }
  if (std::string error = CrossFade::Load(); !error.empty()) return error;
  if (std::string error = RecordAssets::MatchCatalogues(c.Tank_DB.tankDataItems.size(),
                                                        c.Booster_DB.BoosterNames());
      !error.empty())
    return error;
  // Every battle level is read once here, so a wrong field stops the start instead of leaving
  // an empty battle later.
  for (const std::string& scene : Levels::BattleSceneNames()) {
    if (LevelLoadResult level = Levels::LoadByScene(scene); !level) return level.error;
  }
  return {};
}
