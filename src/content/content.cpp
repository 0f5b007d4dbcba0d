#include "content/content.h"

#include "content/ad_cards.h"
#include "content/battle_objects.h"
#include "content/battle_scene.h"
#include "content/booster_objects.h"
#include "content/cross_fade.h"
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
  return RecordAssets::MatchCatalogues(c.Tank_DB.tankDataItems.size(), c.Booster_DB.BoosterNames());
}
