/*
 * Builds a still scene from three shelves of ground, rows of tanks standing on them, a camera with
 * a sky behind it and a looping row of effects. BuildTankShowcase registers layers, templates and
 * effect assets first, because the later steps look these up by name. It then pairs catalogue
 * entries with their art and hands the pairs to PlaceRow, which sets the tanks on the shelf
 * heights that BuildShelf was given. RegisterTankShowcase files three scenes that run this same
 * builder and differ in the camera's size and centre.
 */
#include "samples/tank_showcase.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/enemy_gun_controller.h"
#include "battle/enemy_tank_controller.h"
#include "battle/world/battle_layers.h"
#include "battle/world/tags.h"
#include "content/battle_objects.h"
#include "content/effects.h"
#include "content/tank_art.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/templates.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/art_library.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "samples/showcase_effect_loop.h"
#include "sound/game_assets.h"
#include "state/catalogues.h"

namespace {

constexpr float SHELF_WIDTH = 30;
constexpr float GAP = 1.1f;
constexpr float TILE = 2.5f;
// Height of each shelf's top surface, from the top shelf down. The first two carry player tanks,
// the third the enemies.
constexpr float SHELF_Y[3] = {4.2f, -1.4f, -7.0f};

void BuildShelf(float y) {
  GameObject* shelf = GameObject::Create("Shelf");
  shelf->layer = std::max(0, LayerMask::NameToLayer(BattleLayers::GROUND));
  shelf->SetTag(Tags::PLATFORM);
  shelf->transform()->SetLocalPosition({0, y, 0});
  auto* box = shelf->AddComponent<BoxCollider2D>();
  box->SetSize({SHELF_WIDTH, 1.0f});
  // The box is one unit high and centred half a unit down, so its top lies exactly at the shelf's
  // y: the shelf at 4.2 fills 3.2 to 4.2.
  box->SetOffset({0, -0.5f});
  box->friction = 0.8f;
  // Soil and grass in tiles as wide as they are drawn, the grass just over the top so that
  // the tracks stay in sight.
  const int tiles = static_cast<int>(SHELF_WIDTH / TILE);
  for (int i = 0; i < tiles; ++i) {
    // Centre of tile i, counted from the left end. With 30 / 2.5 = 12 tiles the centres run from
    // -13.75 to 13.75. A width that is no multiple of TILE would leave a bare strip on the right,
    // as the tile count is cut to a whole number.
    float x = -SHELF_WIDTH / 2 + (static_cast<float>(i) + 0.5f) * TILE;
    GameObject* soil = GameObject::Create("Soil", shelf->transform());
    soil->transform()->SetLocalPosition({x, 0, 0});
    auto* fill = soil->AddComponent<SpriteRenderer>();
    fill->sprite = ArtLibrary::GetSprite("terrain/field/fill", 1.0f, {0.5f, 1});
    // The extra 0.01 makes neighbouring tiles overlap a little, so no seam shows between them.
    fill->size = {TILE + 0.01f, 1.0f};
    fill->sortingLayerName = "Back Platform";
    GameObject* edge = GameObject::Create("Grass", shelf->transform());
    // At 0.3 high and centred on -0.1, the grass reaches from -0.25 to 0.05 around the shelf's
    // top.
    edge->transform()->SetLocalPosition({x, -0.1f, 0});
    auto* grass = edge->AddComponent<SpriteRenderer>();
    grass->sprite = ArtLibrary::GetSprite("terrain/field/edge", 0.3f, {0.5f, 0.5f});
    grass->size = {TILE + 0.01f, 0.3f};
    grass->sortingLayerName = "Front Platform";
  }
}

// Puts the tanks side by side, centred on the shelf, each standing on its tracks.
void PlaceRow(const std::vector<std::pair<std::string, const TankArt*>>& row, float y) {
  // The total counts one gap for each tank, half of it on either side, hence the half gap added to
  // the start. Two tanks 2 units wide give 2 * 3.1 = 6.2 and start at -2.55; they fill -2.55 to
  // -0.55 and 0.55 to 2.55, centred on 0.
  float total = 0;
  for (const auto& [name, art] : row) total += art->bodySize.x / 100 + GAP;
  float x = -total / 2 + GAP / 2;
  for (const auto& [name, art] : row) {
    float w = art->bodySize.x / 100;
    // Raises the tank's origin so that its track bottom meets the shelf, with 0.02 of clearance. A
    // trackBottom of -60 gives a lift of 0.62.
    float lift = -art->trackBottom / 100 + 0.02f;
    // A name without a template places nothing, but x still moves on, so the tank's place in the
    // row stays empty.
    GameObject* tank =
        Templates::Exists(name) ? Instantiate(name, Vector3{x + w / 2, y + lift, 0}, 0) : nullptr;
    // Enemies stand still here and hold their fire: this is a line-up, not a battle.
    if (tank) {
      if (auto* ai = tank->GetComponent<EnemyTankController>()) ai->SetEnabled(false);
      for (auto* gun : tank->GetComponents<EnemyGunController>()) gun->SetEnabled(false);
    }
    x += w + GAP;
  }
}

}  // namespace

void BuildTankShowcase(float cameraSize, Vector2 look) {
  RegisterBattleLayers();
  // Health bars and shells for the tanks, should the battle not have registered them yet.
  RegisterBattleObjects();
  if (!Templates::Exists(Effects::TANK_EXPLOSION)) Effects::RegisterEffectTemplates();
  // An existing GameAssets is kept, and its effects are filled in on each build either way.
  if (!GameAssets::Instance) GameAssets::Create();
  Effects::FillGameAssetsEffects(GameAssets::Instance.get());

  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag(Camera::MAIN_CAMERA_TAG);
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = cameraSize;
  cam->backgroundColor = Color::FromBytes(132, 204, 240);
  camGo->AddComponent<AudioListener>();
  camGo->transform()->SetLocalPosition({look.x, look.y, -20});
  GameObject* sky = GameObject::Create("Sky", camGo->transform());
  // The sky is a child of the camera and sits 20 in front of it, so it lands on z 0 and stays
  // centred wherever look points.
  sky->transform()->SetLocalPosition({0, 0, 20});
  auto* skySr = sky->AddComponent<SpriteRenderer>();
  skySr->sprite = ArtLibrary::GetSprite("terrain/field/sky", 2 * cameraSize);
  // Fills a 16:9 view with one unit to spare in width: a cameraSize of 9 gives 33 by 18.
  skySr->size = {cameraSize * 2 * 16 / 9 + 1, 2 * cameraSize};
  skySr->sortingLayerName = "Background";

  for (float y : SHELF_Y) BuildShelf(y);

  const Catalogues& c = Catalogues::Shared();
  const TankArtIndex& index = TankArtIndex::Shared();
  std::vector<std::pair<std::string, const TankArt*>> player;
  for (size_t i = 0; i < c.Tank_DB.tankDataItems.size(); ++i) {
    const auto& tank = c.Tank_DB.tankDataItems[i];
    // Tanks whose art set is not in the index are left out, so the rows are split by the tanks
    // that were found.
    if (const TankArt* art = index.Find("player", tank.look.artSet))
      player.emplace_back(tank.tankTemplate, art);
  }
  // Rounds up, so an odd tank goes to the top shelf: 7 tanks split into 4 and 3.
  const size_t half = (player.size() + 1) / 2;
  PlaceRow({player.begin(), player.begin() + static_cast<long>(half)}, SHELF_Y[0]);
  PlaceRow({player.begin() + static_cast<long>(half), player.end()}, SHELF_Y[1]);

  // A light, a heavy, a twin-gunned and a boss enemy.
  std::vector<std::pair<std::string, const TankArt*>> enemies;
  for (int e : {0, 9, 11, 7}) {
    // A catalogue shorter than these positions gives a shorter enemy row.
    if (e >= static_cast<int>(c.Enemy_DB.enemyTanks.size())) continue;
    const auto& enemy = c.Enemy_DB.enemyTanks[static_cast<size_t>(e)];
    if (const TankArt* art = index.Find("enemy", enemy.look.artSet))
      enemies.emplace_back(enemy.enemyTemplate, art);
  }
  PlaceRow(enemies, SHELF_Y[2]);

  GameObject* loop = GameObject::Create("Effects");
  auto* effects = loop->AddComponent<ShowcaseEffectLoop>();
  for (const char* name : Effects::ALL) effects->effects.emplace_back(name);
  // The row of effects starts at x -8.8 and y -7 + 3.4 = -3.6, above the enemies, and moves right
  // by 2.2 for each effect.
  effects->origin = {-8.8f, SHELF_Y[2] + 3.4f};
  effects->step = {2.2f, 0};
}

void RegisterTankShowcase() {
  SceneManager::RegisterScene("TankShowcase", [](const std::string&) { BuildTankShowcase(); });
  // A close look at the first tanks of the top shelf and their tracks.
  SceneManager::RegisterScene("TankShowcase Close", [](const std::string&) {
    // Centred on y 5.4 and showing 2.2 either way, the view's lower edge is 3.2, the underside of
    // the top shelf.
    BuildTankShowcase(2.2f, {-9.5f, SHELF_Y[0] + 1.2f});
  });
  // A near look at the effects row.
  SceneManager::RegisterScene("TankShowcase Effects", [](const std::string&) {
    BuildTankShowcase(5.2f, {0, SHELF_Y[2] + 3.0f});
  });
}
