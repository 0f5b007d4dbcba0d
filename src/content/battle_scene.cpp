#include "content/battle_scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "battle/game_manager_cs.h"
#include "battle/hud/ui_manager.h"
#include "battle/world/battle_layers.h"
#include "battle/world/camera_follow.h"
#include "battle/world/camera_shake.h"
#include "battle/world/ground_copy.h"
#include "battle/world/parallax_background.h"
#include "battle/world/tags.h"
#include "battle/world/view_fill.h"
#include "battle/world/wheel.h"
#include "content/battle_hud.h"
#include "content/battle_spawns.h"
#include "content/booster_objects.h"
#include "content/effects.h"
#include "content/fence.h"
#include "content/level_definition.h"
#include "content/long_lived_holders.h"
#include "content/terrain_profiles.h"
#include "menus/notice_banner.h"
#include "menus/scene_flow.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/art_library.h"
#include "platform/render/camera.h"
#include "platform/render/spline_shape.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/navigation_off.h"
#include "platform/ui/rect_transform.h"
#include "state/global_manager.h"

namespace {

std::unique_ptr<LevelDefinition>& Current() {
  static std::unique_ptr<LevelDefinition> level;
  return level;
}

// Any battle scene can be started on its own: the holders a menu would have brought along are
// made here when none lives yet, and the shared assets learn the battle's templates.
GlobalManager* EnsureHolders() {
  LongLivedHolders holders = EnsureLongLivedHolders();
  FillBoosterAssets(holders.assets);
  Effects::FillGameAssetsEffects(holders.assets);
  return holders.global;
}

void SelectFromLevel(const LevelDefinition& level, GlobalManager* global) {
  global->selectGameMode =
      level.arcade ? GlobalManager::GameMode::Arcade : GlobalManager::GameMode::Story;
  const auto& locations = Levels::Locations();
  for (size_t i = 0; i < locations.size(); ++i) {
    if (locations[i] == level.location) {
      global->selectLocation = static_cast<GlobalManager::Location>(i);
    }
  }
  if (!level.arcade) global->selectLevel = level.number;
}

// The rig carries the follow and is what the long-lived shaker moves; the camera itself sits
// at the rig's origin.
GameObject* BuildCamera(Vector3 start) {
  GameObject* rig = GameObject::Create(BattleScene::CAMERA_RIG);
  GameObject* cam = GameObject::Create(BattleScene::MAIN_CAMERA, rig->transform());
  cam->SetTag(Camera::MAIN_CAMERA_TAG);
  cam->transform()->SetPosition(start);
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = CameraFollow::ViewHalfHeight(camera->aspect());
  cam->AddComponent<AudioListener>();
  cam->AddComponent<CameraFollow>();

  if (CameraShake::instance) {
    CameraShake::instance->Retarget(rig->transform());
  } else {
    // The shaker keeps a target set before its Awake and takes its rest position when enabled.
    GameObject* holder = GameObject::Create("CameraShake");
    holder->AddComponent<CameraShake>()->camTransform = rig->transform();
  }
  return cam;
}

// The pictures a battle draws its sky, backdrop and ground with; BuildSky, BuildLayer and
// BuildGround take them from here, and so does the preparation ahead of the build, so both ask
// the art library for the very same textures.
SpritePtr SkySprite(const LevelSky& sky) {
  // The tint goes into the picture itself: a tinted sprite would be blended over the whole view.
  return ArtLibrary::GetTintedSprite(sky.art, BattleScene::SKY_HALF_HEIGHT * 2,
                                     Color::FromHex(sky.tint.c_str()));
}

SpritePtr LayerSprite(const LevelParallaxLayer& def) {
  // Sized by its authored density (a 2048 px picture is 20.48 units wide) times the layer's
  // scale, and rasterised at that size: scaling the object instead would stretch the texels.
  Vector2 pixels = ArtLibrary::IntrinsicSize(def.art);
  return pixels.y > 0
             ? ArtLibrary::GetSprite(def.art, pixels.y / BattleScene::BACKDROP_PPU * def.scale)
             : nullptr;
}

constexpr int LAYER_PROBE_W = 64, LAYER_PROBE_H = 16;

// A small copy of the layer's picture, to read the colour at its foot.
std::shared_ptr<const ArtImage> LayerProbe(const LevelParallaxLayer& def) {
  return ArtLibrary::Rasterize(def.art, LAYER_PROBE_W, LAYER_PROBE_H);
}

// Starts drawing the sky and backdrop pictures on worker threads, so they are drawn side by
// side (or read from the raster cache) while the ground and the objects are built; SkySprite,
// LayerSprite and LayerProbe then take them ready.
void PrefetchBackdrops(const LevelDefinition& level) {
  ArtLibrary::PrefetchSprite(level.sky.art, BattleScene::SKY_HALF_HEIGHT * 2);
  for (size_t i = 0; i < level.layers.size() && i < LevelDefinition::LAYER_COUNT; ++i) {
    const LevelParallaxLayer& def = level.layers[i];
    Vector2 pixels = ArtLibrary::IntrinsicSize(def.art);
    if (pixels.y <= 0) continue;
    ArtLibrary::PrefetchSprite(def.art, pixels.y / BattleScene::BACKDROP_PPU * def.scale);
    ArtLibrary::Prefetch(def.art, LAYER_PROBE_W, LAYER_PROBE_H);
  }
}

void BuildSky(const LevelSky& sky, GameObject* cam) {
  GameObject* go = GameObject::Create(BattleScene::SKY, cam->transform());
  go->transform()->SetLocalPosition({0, 0, 40});
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = SkySprite(sky);
  sr->sortingLayerName = "Background";
  if (!sr->sprite) {
    Log::Warning("Battle sky '", sky.art, "' could not be drawn");
    return;
  }
  // Any window shape: the sky grows evenly until it covers the view.
  go->AddComponent<ViewFill>()->LateUpdate();
}

// The backdrop pictures end at their foot; a deep valley would show the sky beneath them. A
// band of the picture's own foot colour under the three copies closes that gap.
void AddLayerBase(GameObject* layer, const LevelParallaxLayer& def, const Sprite& picture,
                  int copiesEachSide) {
  std::shared_ptr<const ArtImage> probe = LayerProbe(def);
  if (!probe) return;
  uint8_t px[4];
  probe->At(LAYER_PROBE_W / 2, LAYER_PROBE_H - 1, px);
  if (px[3] < 200) return;  // a picture that fades out at its foot needs no band

  float width = picture.rect.width / picture.pixelsPerUnit;
  float height = picture.rect.height / picture.pixelsPerUnit;
  GameObject* base = GameObject::Create(layer->name + " Base", layer->transform());
  // A hair of overlap so no seam shows between the picture and the band.
  base->transform()->SetLocalPosition({0, -height / 2 + 0.02f, 0});
  // A flat colour, not a stretched picture: most of the band lies under the ground, and a plain
  // fill is the cheapest thing to draw there.
  auto* band = base->AddComponent<SplineShape>();
  float reach = (static_cast<float>(copiesEachSide) + 0.5f) * width;
  band->SetControlPoints({{-reach, 0}, {-0.5f * width, 0}, {0.5f * width, 0}, {reach, 0}});
  band->SetSamplesPerSegment(1);
  band->fillBottom = -BattleScene::LAYER_BASE_DEPTH;
  SplineProfile flat;
  flat.fillColor = Color::FromBytes(px[0], px[1], px[2]);
  flat.edgeHeight = 0;
  band->SetProfile(flat);
  band->sortingLayerName = layer->GetComponent<SpriteRenderer>()->sortingLayerName;
  band->sortingOrder = def.sortingOrder;
}

// The layer wraps to within one picture width of the camera, so copies reaching a view's half
// width plus that picture width either side cover the view wherever the wrap leaves it.
int CopiesEachSide(float pictureWidth) {
  float halfView =
      CameraFollow::BASE_HALF_HEIGHT * BattleScene::WIDEST_ASPECT * CameraFollow::MAX_ZOOM;
  if (Camera* camera = Camera::main())
    halfView =
        std::max(halfView, camera->orthographicSize * camera->aspect() * CameraFollow::MAX_ZOOM);
  return pictureWidth > 0 ? static_cast<int>(std::ceil(halfView / pictureWidth + 0.5f)) : 1;
}

// One picture with copies on each side, so the view is covered while the layer wraps.
void BuildLayer(const LevelParallaxLayer& def, int index, Vector3 cameraStart, float groundY) {
  const char* name = BattleScene::LAYER_NAMES[index];
  SpritePtr sprite = LayerSprite(def);

  GameObject* layer = GameObject::Create(name);
  layer->transform()->SetPosition({cameraStart.x, groundY + def.yOffset, 0});
  auto* sr = layer->AddComponent<SpriteRenderer>();
  sr->sprite = sprite;
  sr->sortingLayerName = name;
  sr->sortingOrder = def.sortingOrder;
  if (!sprite) {
    Log::Warning("Backdrop layer '", def.art, "' could not be drawn");
  } else {
    float width = sprite->rect.width / sprite->pixelsPerUnit;
    int copies = CopiesEachSide(width);
    for (int step = 1; step <= copies; ++step) {
      for (int side : {-1, 1}) {
        std::string twinName = std::string(name) + (side < 0 ? " Left" : " Right");
        if (step > 1) twinName += " " + std::to_string(step);
        GameObject* twin = GameObject::Create(twinName, layer->transform());
        twin->transform()->SetLocalPosition({static_cast<float>(side * step) * width, 0, 0});
        auto* copy = twin->AddComponent<SpriteRenderer>();
        copy->sprite = sprite;
        copy->sortingLayerName = name;
        copy->sortingOrder = def.sortingOrder;
      }
    }
    AddLayerBase(layer, def, *sprite, copies);
  }
  auto* parallax = layer->AddComponent<ParallaxBackground>();
  parallax->parallaxEffectMultiplier = def.parallaxEffectMultiplier;
}

// The decorative copy behind the ground shows the back profile of the battle's location only.
void SetBackProfile(GroundCopy* copy, GlobalManager::Location location) {
  using L = GlobalManager::Location;
  SplineProfile back = TerrainProfiles::Back(GlobalManager::LocationName(location));
  switch (location) {
    case L::Field:
      copy->secondFieldPlatform = std::move(back);
      break;
    case L::Desert:
      copy->secondDesertPlatform = std::move(back);
      break;
    case L::Forest:
      copy->secondForestPlatform = std::move(back);
      break;
    case L::Jungle:
      copy->secondJunglePlatform = std::move(back);
      break;
    case L::Mountain:
      copy->secondMountainPlatform = std::move(back);
      break;
  }
}

void BuildGround(const LevelDefinition& level, GlobalManager::Location location) {
  GameObject* go = GameObject::Create(BattleScene::GROUND);
  go->SetTag(Tags::PLATFORM);
  int groundLayer = LayerMask::NameToLayer(BattleLayers::GROUND);
  if (groundLayer >= 0) go->layer = groundLayer;
  auto* shape = go->AddComponent<SplineShape>();
  shape->SetControlPoints(level.ground.controlPoints);
  shape->SetSamplesPerSegment(level.ground.samplesPerSegment);
  shape->fillBottom = level.ground.bottomY;
  shape->SetProfile(TerrainProfiles::ByName(level.ground.profile));
  shape->sortingLayerName = "Front Platform";
  auto* edge = go->AddComponent<EdgeCollider2D>();
  edge->SetPoints(shape->Sample());
  edge->friction = 0.9f;

  auto* copy = go->AddComponent<GroundCopy>();
  SetBackProfile(copy, location);
  // The ground queries answer from the moment the scene exists, before the copy starts.
  GroundCopy::groundCollider = edge;
}

// The spawn parent holds nothing but spawn points: its child count is the story's enemy count.
void BuildSpawnPoints(const LevelDefinition& level) {
  GameObject* spawns = GameObject::Create(BattleScene::SPAWN_POINTS);
  GameObject* bosses = GameObject::Create(BattleScene::BOSS_AREAS);
  BuildBattleSpawns(level, spawns->transform(), bosses->transform());
}

GameManagerCS* BuildGameManager() {
  GameObject* go = GameObject::Create(BattleScene::GAME_MANAGER);
  auto* manager = go->AddComponent<GameManagerCS>();
  manager->fencingTemplate = Templates::Find(Fence::TEMPLATE);
  // The two confetti bursts of a won battle wait switched off; ShowConfetti places and starts them.
  Ref<GameObject>* confetti[] = {&manager->confetti_1, &manager->confetti_2};
  for (Ref<GameObject>* slot : confetti) {
    GameObject* burst = Instantiate(Templates::Find(Effects::CONFETTI));
    if (!burst) continue;
    burst->SetActive(false);
    *slot = burst;
  }
  return manager;
}

// The HUD's corner pieces (buttons, counters, the booster row): every rectangle pinned to a
// point of the screen, found under the HUD's full-screen panels.
void CollectHudAreas(Transform* node, std::vector<Ref<RectTransform>>* out) {
  for (int i = 0; i < node->childCount(); ++i) {
    Transform* child = node->GetChild(i);
    auto* rt = child->gameObject()->GetComponent<RectTransform>();
    if (!rt) continue;
    if (rt->anchorMin.x == rt->anchorMax.x && rt->anchorMin.y == rt->anchorMax.y) {
      out->push_back(rt);
    } else {
      CollectHudAreas(child, out);
    }
  }
}

/// Where a battle that could not be built sends the player: back to the main menu, told why.
class BackToMainMenu : public Component {
 public:
  std::string sceneName;
  void Start() override {
    NoticeBanner::Post("level_broken", sceneName);
    SceneManager::LoadScene(SceneFlow::MAIN_MENU);
  }
};

}  // namespace

const LevelDefinition* BattleScene::CurrentLevel() {
  return Current().get();
}

bool BattleScene::Build(const std::string& sceneName) {
  RegisterBattleLayers();
  GlobalManager* global = EnsureHolders();

  LevelLoadResult result = Levels::LoadByScene(sceneName);
  if (!result) {
    Log::Error("Battle scene '", sceneName, "' cannot be built: ", result.error);
    Current().reset();
    GameObject* cam = BuildCamera({0, 0, CameraFollow::CAMERA_Z});
    if (SceneManager::Exists(SceneFlow::MAIN_MENU))
      cam->AddComponent<BackToMainMenu>()->sceneName = sceneName;
    return false;
  }
  const LevelDefinition& level = *result.level;
  PrefetchBackdrops(level);
  Current() = std::make_unique<LevelDefinition>(level);
  SelectFromLevel(level, global);

  BuildGround(level, global->selectLocation);
  BuildSpawnPoints(level);
  GameManagerCS* manager = BuildGameManager();
  // Frame the place the player's tank will be brought to, so the first picture is already right.
  Vector2 spawn = GroundCopy::GetClosestPoint(manager->spawnPos);
  Vector3 cameraStart = CameraFollow::TargetFor(spawn);
  GameObject* cam = BuildCamera(cameraStart);
  manager->_camera = cam;
  BuildSky(level.sky, cam);
  // Backdrop heights are authored against the ground where the level begins.
  float startHeight = level.HeightAt(level.StartFenceX());
  for (size_t i = 0; i < level.layers.size() && i < LevelDefinition::LAYER_COUNT; ++i) {
    BuildLayer(level.layers[i], static_cast<int>(i), cameraStart, startHeight);
  }
  // Up, Down and A aim and fire here; only the panels that capture focus are navigated. The
  // pause panel's Escape is the Pause key's (it resumes), so its Cancel does nothing more.
  GameObject* hud = BuildBattleHud(global);
  hud->AddComponent<NavigationOff>();
  if (auto* ui = hud->GetComponent<UIManager>(); ui && ui->uiPanel) {
    if (auto* follow = cam->GetComponent<CameraFollow>())
      CollectHudAreas(ui->uiPanel->transform(), &follow->hudAreas);
  }
  if (auto* ui = hud->GetComponent<UIManager>(); ui && ui->pausePanel)
    AddCancelHandler(ui->pausePanel->transform(), nullptr);
  return true;
}

std::vector<std::function<void()>> BattleScene::ArtPreparation(const std::string& sceneName) {
  LevelLoadResult result = Levels::LoadByScene(sceneName);
  if (!result) return {};
  // Shared, so every step reads the same level however long the steps wait.
  auto level = std::make_shared<const LevelDefinition>(std::move(*result.level));
  std::vector<std::function<void()>> steps;
  steps.emplace_back([level] {
    PrefetchBackdrops(*level);
    SkySprite(level->sky);
  });
  for (size_t i = 0; i < level->layers.size() && i < LevelDefinition::LAYER_COUNT; ++i) {
    steps.emplace_back([level, i] {
      LayerSprite(level->layers[i]);
      LayerProbe(level->layers[i]);
    });
  }
  steps.emplace_back([level] {
    TerrainProfiles::ByName(level->ground.profile);
    TerrainProfiles::Back(level->location);
  });
  return steps;
}

void RegisterBattleScenes() {
  RegisterBattleLayers();
  RegisterFenceTemplate();
  // The pieces a tank's track is strung on (see TrackMain).
  Templates::Register(BattleScene::WHEEL_POINT_TEMPLATE, [] {
    GameObject* go = GameObject::Create("WheelPoint");
    go->AddComponent<Wheel>();
    return go;
  });
  Templates::Register(BattleScene::TRACK_POINT_TEMPLATE,
                      [] { return GameObject::Create("TrackPoint"); });
  const std::string locations = "(Field|Desert|Forest|Jungle|Mountain)";
  auto build = [](const std::string& name) { BattleScene::Build(name); };
  SceneManager::RegisterScenePattern("Story " + locations + " ([1-9]|10)", build);
  SceneManager::RegisterScenePattern("Arcade " + locations, build);
}
