/*
 * Loads battles headless and compares what stands in the scene with the level definition it was
 * built from. Most tests load a scene by name through TestGame, run some frames so that components
 * can start, then look objects up by name, tag or component. The failure tests call
 * BattleScene::Build directly with a level that does not exist. Objects are reached through shared
 * state such as GameManagerCS::Instance, BattleScene::CurrentLevel and GlobalManager::Instance, so
 * a scene must be loaded before these are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/enemy_arcade_spawner.h"
#include "battle/game_manager_cs.h"
#include "battle/hud/ui_manager.h"
#include "battle/world/camera_follow.h"
#include "battle/world/camera_shake.h"
#include "battle/world/ground_copy.h"
#include "battle/world/parallax_background.h"
#include "battle/world/tags.h"
#include "content/battle_art_preparer.h"
#include "content/battle_scene.h"
#include "content/level_definition.h"
#include "content/menu_scenes.h"
#include "menus/notice_banner.h"
#include "menus/scene_flow.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics2d.h"
#include "platform/render/art_library.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sorting_layers.h"
#include "platform/render/spline_shape.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/global_manager.h"
#include "support/test_game.h"

namespace {

// Error lines, and warnings raised by the battle builder itself.
class FaultLog {
 public:
  // The sink captures this, so a FaultLog must stay where it was built, and the destructor has to
  // unregister it before lines is gone.
  FaultLog() {
    id_ = Log::AddSink([this](LogLevel level, const std::string& line) {
      if (level >= LogLevel::Error) lines.push_back(line);
    });
  }
  ~FaultLog() { Log::RemoveSink(id_); }
  std::vector<std::string> lines;

 private:
  int id_;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

}  // namespace

// One TestGame goes through all the battles in turn, so each load also has to replace what the
// battle before it left behind. The checks follow the scene's parts: camera, ground, spawns,
// manager, then the global selection.
TEST(BattleScene, EveryBattleLoadsHeadlessWithItsPieces) {
  TestGame game;
  std::vector<std::string> names = Levels::BattleSceneNames();
  ASSERT_EQ(names.size(), 55u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Made anew for each battle and before the load, so that errors logged while the scene is
    // being built are caught and are charged to the right name.
    FaultLog faults;
    ASSERT_TRUE(SceneManager::Exists(name));
    game.Load(name);
    game.RunFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), name);
    EXPECT_TRUE(faults.lines.empty()) << Joined(faults.lines);
    const LevelDefinition* level = BattleScene::CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name, name);

    GameObject* cam = GameObject::FindWithTag(Camera::MAIN_CAMERA_TAG);
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->GetComponent<Camera>(), nullptr);
    EXPECT_EQ(cam->GetComponent<Camera>()->orthographicSize, 7);
    EXPECT_NE(cam->GetComponent<CameraFollow>(), nullptr);
    EXPECT_NE(cam->GetComponent<AudioListener>(), nullptr);
    ASSERT_TRUE(CameraShake::instance);
    // The shake holds the camera's parent, while CameraFollow sits on the camera object itself.
    EXPECT_EQ(CameraShake::instance->camTransform.get(), cam->transform()->parent());

    EXPECT_EQ(game.Count<ParallaxBackground>(), 3);
    GameObject* ground = GameObject::Find(BattleScene::GROUND);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->tag(), Tags::PLATFORM);
    EXPECT_EQ(ground->transform()->position(), Vector3(0, 0, 0));
    auto* shape = ground->GetComponent<SplineShape>();
    auto* edge = ground->GetComponent<EdgeCollider2D>();
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(edge, nullptr);
    // The collider must have exactly the points sampled from the drawn shape, or tanks would roll
    // above or below the ground the player sees.
    EXPECT_EQ(edge->points(), shape->Sample());
    EXPECT_EQ(GroundCopy::groundCollider.get(), edge);
    // The level's own idea of the ground (spawn heights, fences) matches the built surface.
    std::vector<Vector2> surface = level->SurfacePoints();
    ASSERT_EQ(surface.size(), edge->points().size());
    // The sizes are asserted equal first, because the loop indexes both lists with the same i.
    // Keeping only the largest distance gives one failure per level instead of one per point.
    float worst = 0;
    for (size_t i = 0; i < surface.size(); ++i) {
      worst = std::max(worst, (surface[i] - edge->points()[i]).magnitude());
    }
    EXPECT_LT(worst, 1e-3f);
    int grounds = 0;
    // The search includes the ground object itself, so its own shape and the one on the copy make
    // 2.
    for (SplineShape* s : ground->GetComponentsInChildren<SplineShape>()) grounds += s != nullptr;
    EXPECT_EQ(grounds, 2) << "the ground and its decorative copy";

    GameObject* spawns = GameObject::Find(BattleScene::SPAWN_POINTS);
    ASSERT_NE(spawns, nullptr);
    GameObject* bosses = GameObject::Find(BattleScene::BOSS_AREAS);
    ASSERT_NE(bosses, nullptr);
    EXPECT_EQ(bosses->transform()->childCount(), static_cast<int>(level->bossMarkers.size()));
    if (level->arcade) {
      EXPECT_NE(spawns->GetComponentInChildren<EnemyArcadeSpawner>(), nullptr);
    } else {
      // Every enemy of the level is counted from the start, whether it came into view yet or not.
      ASSERT_TRUE(GameManagerCS::Instance);
      EXPECT_EQ(GameManagerCS::Instance->enemyCount, static_cast<int>(level->spawnPoints.size()));
    }

    ASSERT_TRUE(GameManagerCS::Instance);
    // Compares pointers: the manager must hold the registered template itself, not merely one that
    // looks the same.
    EXPECT_EQ(GameManagerCS::Instance->fencingTemplate, Templates::Find("battle/fence"));
    // Kill coins have a picture and a layer to fly on.
    EXPECT_NE(GameManagerCS::Instance->animatedCoinTemplate, nullptr);
    EXPECT_TRUE(GameManagerCS::Instance->canvas);

    GlobalManager* global = GlobalManager::Instance.get();
    ASSERT_NE(global, nullptr);
    std::string mode, location;
    int number = 0;
    // Splits a name such as "Story Field 10" into "Story", "Field" and 10, which must agree with
    // what the global manager has selected. The number is compared for story battles only, since a
    // name such as "Arcade Field" carries none.
    ASSERT_TRUE(Levels::ParseSceneName(name, &mode, &location, &number));
    EXPECT_STREQ(GlobalManager::ModeName(global->selectGameMode), mode.c_str());
    EXPECT_STREQ(GlobalManager::LocationName(global->selectLocation), location.c_str());
    if (mode == "Story") {
      EXPECT_EQ(global->selectLevel, number);
    }
  }
}

// On from a battle to one in another location: the preload scene draws the new location's
// sky, backdrop and ground while it waits, and the battle comes in without drawing any of them
// again; the ground's copy shows the location's back profile.
TEST(BattleScene, ThePreloadScenePreparesTheNextLocationsPictures) {
  TestGame game;
  game.Load("Story Field 10");
  game.RunFrames(3);
  ArtLibrary::ReleaseUnusedTextures();  // nothing of the desert is drawn yet
  // The coming battle and its location are set before SceneLoader is loaded, because from there
  // the test only runs frames and the switch to the battle happens by itself.
  GlobalManager::Instance->levelToLoad = "Story Desert 1";
  GlobalManager::Instance->selectLocation = GlobalManager::Location::Desert;
  game.Load("SceneLoader");
  auto* preparer = GameObject::Find("Scene Loader Canvas")->GetComponent<BattleArtPreparer>();
  ASSERT_NE(preparer, nullptr);
  // rasterizations is a running total, so work is measured as a difference between two readings.
  // Here at least 1 + 3 + 4 = 8 new pictures are expected.
  int before = ArtLibrary::rasterizations();
  // Gives up after 20 frames, so a preparer that never finishes fails the next assertion instead
  // of hanging the run.
  for (int i = 0; i < 20 && !preparer->done(); ++i) game.RunFrames(1);
  ASSERT_TRUE(preparer->done());
  // At least the sky, three layers, the front and back ground's fill and edge (the small probes
  // of the layers' feet may be cached from an earlier run).
  EXPECT_GE(ArtLibrary::rasterizations() - before, 1 + 3 + 4);

  before = ArtLibrary::rasterizations();
  for (int i = 0; i < 200 && SceneManager::activeSceneName() != "Story Desert 1"; ++i)
    game.RunFrames(1);
  ASSERT_EQ(SceneManager::activeSceneName(), "Story Desert 1");
  // Read as soon as the battle is active and before the extra frame below, so that only the switch
  // from the preload scene to the battle is measured.
  int drawn = ArtLibrary::rasterizations() - before;
  for (const char* part : {BattleScene::SKY, BattleScene::LAYER_NAMES[0],
                           BattleScene::LAYER_NAMES[1], BattleScene::LAYER_NAMES[2]}) {
    GameObject* go = GameObject::Find(part);
    ASSERT_NE(go, nullptr) << part;
    EXPECT_TRUE(go->GetComponent<SpriteRenderer>()->sprite) << part;
  }
  EXPECT_EQ(drawn, 0);
  game.RunFrames(1);  // the ground makes its copy when it starts
  GameObject* copy = GameObject::Find(std::string(BattleScene::GROUND) + " Copy");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<SplineShape>()->profile.name, "secondDesertPlatform");
  EXPECT_TRUE(copy->GetComponent<SplineShape>()->profile.fillSprite);
}

// A won battle's confetti waits switched off and bursts out only when it is shown.
TEST(BattleScene, ConfettiWaitsOffAndBurstsWhenShown) {
  TestGame game;
  game.Load("Story Field 1");
  game.RunFrames(3);
  ASSERT_TRUE(GameManagerCS::Instance);
  GameManagerCS* manager = GameManagerCS::Instance.get();
  // Held as Ref because a Ref turns false once its object is destroyed. The second ASSERT_TRUE
  // below therefore proves that the bursts outlived the 120 frames they spent switched off.
  Ref<GameObject> bursts[] = {manager->confetti_1, manager->confetti_2};
  for (const Ref<GameObject>& burst : bursts) {
    ASSERT_TRUE(burst);
    EXPECT_FALSE(burst->activeSelf());
  }
  game.RunFrames(120);  // switched-off bursts do not play out and vanish meanwhile
  manager->ShowConfetti();
  game.RunFrames(10);
  for (const Ref<GameObject>& burst : bursts) {
    ASSERT_TRUE(burst);
    int alive = 0;
    for (ParticleSystem* ps : burst->GetComponentsInChildren<ParticleSystem>())
      alive += ps->particleCount();
    EXPECT_GT(alive, 20);
  }
  EXPECT_LT(manager->confetti_1->transform()->position().x,
            manager->confetti_2->transform()->position().x);
}

// Works out the icon's place from the user interface itself and compares it with the target the
// manager computed, so moving the counter in the layout needs no change here.
TEST(BattleScene, KillCoinsFlyToTheMiddleOfTheCoinCountersIcon) {
  TestGame game;
  game.Load("Story Field 1");
  game.RunSeconds(0.5);
  GameManagerCS* manager = GameManagerCS::Instance.get();
  ASSERT_NE(manager, nullptr);
  UIManager* ui = nullptr;
  for (auto& root : Engine::Get().roots())
    if (UIManager* u = root->GetComponentInChildren<UIManager>()) ui = u;
  ASSERT_TRUE(ui && ui->textCoins && manager->canvas);
  // The text sits in a parent rectangle, and that rectangle's own parent is the box that also has
  // the "Icon" child. Changing this nesting breaks the lookup.
  Transform* box = ui->textCoins->rectTransform()->parentRect()->parent();
  auto* icon = dynamic_cast<RectTransform*>(box->Find("Icon"));
  ASSERT_NE(icon, nullptr);
  // The coins fly in their layer's space to targetPosition: that must be where the icon is.
  Vector2 middle = icon->worldRect().center();
  // worldRect gives world coordinates, while targetPosition is local to the canvas, so the icon's
  // centre is converted before the two are compared.
  Vector3 inLayer = manager->canvas->InverseTransformPoint({middle.x, middle.y, 0});
  EXPECT_NEAR(manager->targetPosition.x, inLayer.x, 0.5f);
  EXPECT_NEAR(manager->targetPosition.y, inLayer.y, 0.5f);
}

// Each name is wrong in one way: a number just below and just above the valid range, an unknown
// location, an arcade name with a number, wrong letter case, and a mode without a location.
TEST(BattleScene, NamesOutsideTheBattlesAreNotBattleScenes) {
  TestGame game;
  for (const char* name : {"Story Field 0", "Story Field 11", "Story Moon 1", "Arcade Field 1",
                           "story field 1", "Arcade"}) {
    EXPECT_FALSE(SceneManager::Exists(name)) << name;
  }
}

TEST(BattleScene, LayersAndDrawingOrderAreRegistered) {
  TestGame game;
  game.Load("Story Field 1");
  int ground = LayerMask::NameToLayer("Ground");
  int player = LayerMask::NameToLayer("Player");
  int enemy = LayerMask::NameToLayer("Enemy");
  int bullet = LayerMask::NameToLayer("Bullet");
  int wrecks = LayerMask::NameToLayer("Destroy Tanks");
  // Checked before the collision queries, which mean nothing for a name that has no layer.
  for (int layer : {ground, player, enemy, bullet, wrecks}) ASSERT_GE(layer, 0);
  EXPECT_TRUE(Physics2D::LayersCollide(wrecks, ground));
  // Wrecks pass through everything in this list, other wrecks and layer 0 included, and rest on
  // the ground alone.
  for (int other : {player, enemy, bullet, wrecks, 0})
    EXPECT_FALSE(Physics2D::LayersCollide(wrecks, other)) << other;
  for (int other : {ground, player, enemy})
    EXPECT_TRUE(Physics2D::LayersCollide(bullet, other)) << other;
  EXPECT_FALSE(Physics2D::LayersCollide(bullet, bullet));
  EXPECT_TRUE(Physics2D::LayersCollide(player, enemy));
  EXPECT_TRUE(Physics2D::LayersCollide(player, ground));
  // Enemy hulls push each other apart; a tank's wheels never meet another part of its side.
  int enemyHull = LayerMask::NameToLayer("Enemy Hull");
  ASSERT_GE(enemyHull, 0);
  for (int other : {enemyHull, ground, player, bullet})
    EXPECT_TRUE(Physics2D::LayersCollide(enemyHull, other)) << other;
  EXPECT_FALSE(Physics2D::LayersCollide(enemyHull, enemy));
  EXPECT_FALSE(Physics2D::LayersCollide(enemyHull, wrecks));
  EXPECT_FALSE(Physics2D::LayersCollide(enemy, enemy));
  EXPECT_FALSE(Physics2D::LayersCollide(player, player));

  const char* order[] = {"Background",     "Parallax Far",  "Parallax Mid",
                         "Parallax Near",  "Back Platform", "Tanks",
                         "Front Platform", "Effects",       "Foreground"};
  // Comparing neighbours is enough: if each of the 8 pairs rises, all 9 layers are in order.
  for (size_t i = 1; i < std::size(order); ++i) {
    EXPECT_LT(SortingLayers::IndexOf(order[i - 1]), SortingLayers::IndexOf(order[i])) << order[i];
  }
}

// Runs a single frame, so the camera has to be in place from the start rather than drift there
// from elsewhere.
TEST(BattleScene, TheCameraStartsFramingTheStartAndTheBackdropCoversTheView) {
  TestGame game;
  game.Load("Story Desert 1");
  game.RunFrames(1);
  const LevelDefinition* level = BattleScene::CurrentLevel();
  ASSERT_NE(level, nullptr);
  GameObject* cam = GameObject::FindWithTag(Camera::MAIN_CAMERA_TAG);
  ASSERT_NE(cam, nullptr);
  // The camera frames the place the player's tank is brought to (it drops in from above).
  ASSERT_TRUE(GameManagerCS::Instance);
  // spawnPos need not lie on the ground, so it is first brought to the nearest surface point. The
  // level's own HeightAt must then give the same height to within 0.05.
  Vector2 spawn = GroundCopy::GetClosestPoint(GameManagerCS::Instance->spawnPos);
  EXPECT_NEAR(spawn.y, level->HeightAt(spawn.x), 0.05f);
  Vector3 p = cam->transform()->position();
  // The camera looks 6 units ahead of the spawn. The horizontal place is checked tightly, to 0.01,
  // while the height may differ by up to 1.5.
  EXPECT_NEAR(p.x, spawn.x + 6, 1e-2f);
  EXPECT_NEAR(p.y, spawn.y + 0.4f, 1.5f);
  EXPECT_EQ(p.z, -20);

  GameObject* sky = GameObject::Find(BattleScene::SKY);
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->transform()->parent(), cam->transform()) << "the sky follows the camera";
  auto* skySprite = sky->GetComponent<SpriteRenderer>();
  ASSERT_NE(skySprite, nullptr);
  ASSERT_TRUE(skySprite->sprite);
  // An orthographic size of 7 is half the view's height, so the sky has to be at least 2 * 7 = 14
  // units tall to fill it.
  EXPECT_GE(skySprite->drawnSize().y, 14);
  for (auto* layer :
       cam->transform()->root()->gameObject()->GetComponentsInChildren<ParallaxBackground>()) {
    (void)layer;
  }
  // Each of these names serves twice, as the object's name and as the sorting layer it is drawn
  // on, which the last check in the loop relies on.
  for (const char* name : BattleScene::LAYER_NAMES) {
    GameObject* layer = GameObject::Find(name);
    ASSERT_NE(layer, nullptr) << name;
    auto* parallax = layer->GetComponent<ParallaxBackground>();
    ASSERT_NE(parallax, nullptr);
    EXPECT_GT(parallax->textureUnitSizeX, 14);
    // Copies side by side reach the half width of the widest window, widened all the way,
    // plus one picture (the most the wrap leaves the layer off the camera) on each side.
    SpritePtr picture = layer->GetComponent<SpriteRenderer>()->sprite;
    float width = parallax->textureUnitSizeX;
    // lo and hi grow to the outer edges of the row of copies, measured from the layer's own
    // origin. With a width of 30 and copies at -30, 0 and 30 they end at -45 and 45. The check
    // below then allows a widestHalf of up to 45 - 30 = 15.
    float lo = 0, hi = 0;
    for (auto* sr : layer->GetComponentsInChildren<SpriteRenderer>()) {
      // Children showing some other picture do not belong to the repeating row and must not widen
      // it.
      if (sr->sprite != picture) continue;
      float x = sr->transform()->localPosition().x;
      lo = std::min(lo, x - width / 2);
      hi = std::max(hi, x + width / 2);
    }
    float widestHalf =
        CameraFollow::BASE_HALF_HEIGHT * BattleScene::WIDEST_ASPECT * CameraFollow::MAX_ZOOM;
    EXPECT_GE(-lo, widestHalf + width) << name;
    EXPECT_GE(hi, widestHalf + width) << name;
    EXPECT_EQ(layer->GetComponent<SpriteRenderer>()->sortingLayerName, name);
  }
}

// Build must fail softly: it returns false and names the level in the log, and no current level or
// ground is left. The camera still exists, and the closing frames show that such a bare scene can
// run.
TEST(BattleScene, ALevelThatCannotBeReadLeavesACameraAndALogLine) {
  TestGame game;
  LogCapture log;
  EXPECT_FALSE(BattleScene::Build("Story Field 42"));
  EXPECT_TRUE(log.Contains("Story Field 42"));
  EXPECT_EQ(BattleScene::CurrentLevel(), nullptr);
  GameObject* cam = GameObject::FindWithTag(Camera::MAIN_CAMERA_TAG);
  ASSERT_NE(cam, nullptr);
  EXPECT_NE(cam->GetComponent<Camera>(), nullptr);
  EXPECT_EQ(GameObject::Find(BattleScene::GROUND), nullptr);
  game.RunFrames(3);
}

TEST(BattleScene, ABattleThatCannotBeBuiltGoesBackToTheMainMenuAndSaysWhy) {
  TestGame game;
  // Build's failure leads to the main menu, and that scene can only be loaded once it is
  // registered.
  RegisterMenuScenes();
  EXPECT_FALSE(BattleScene::Build("Story Field 42"));
  game.RunFrames(3);
  EXPECT_EQ(SceneManager::activeSceneName(), SceneFlow::MAIN_MENU);
  GameObject* notices = GameObject::Find("Notices");
  ASSERT_NE(notices, nullptr);
  NoticeBanner* banner = notices->GetComponent<NoticeBanner>();
  // The order matters: each pointer is tested before the next one is reached through it.
  // activeInHierarchy also requires the panel's parents to be active, so the notice is really on
  // show.
  ASSERT_TRUE(banner && banner->panel && banner->panel->activeInHierarchy());
  std::string shown = banner->panel->GetComponentInChildren<Text>()->text;
  EXPECT_NE(shown.find("Story Field 42"), std::string::npos) << shown;
}

TEST(BattleScene, TwoEnemiesNeverStandInsideEachOther) {
  TestGame game;
  game.Load("Story Field 1");
  game.RunFrames(1);
  ASSERT_TRUE(GameManagerCS::Instance);
  // Far ahead of the player, out of the view, where neither enemy starts its fight.
  Vector2 spawn = GroundCopy::GetClosestPoint(GameManagerCS::Instance->spawnPos);
  Vector2 ground = GroundCopy::GetClosestPoint({spawn.x + 45, 0});
  GameObject* below = Instantiate("enemy/enemy_tank_1", Vector3{ground.x, ground.y + 2, 0}, 0);
  ASSERT_NE(below, nullptr);
  // Time for the first tank to fall the 2 units and settle, so that the position read next is
  // where it rests.
  game.RunSeconds(1.5f);
  // The second one drops straight onto the first: it lands on it or slides off, never into it.
  Vector3 under = below->transform()->position();
  GameObject* above = Instantiate("enemy/enemy_tank_1", Vector3{under.x, under.y + 3, 0}, 0);
  ASSERT_NE(above, nullptr);
  game.RunSeconds(3);
  Vector3 a = below->transform()->position(), b = above->transform()->position();
  // The straight distance between the two centres, so both outcomes pass: stacked with an offset
  // of 0.3 and 1.3 gives about 1.33, and side by side at 1.5 gives 1.5. Hulls sunk into each other
  // would come out below 1.2.
  float apart = std::hypot(a.x - b.x, a.y - b.y);
  EXPECT_GT(apart, 1.2f) << "at " << a.x << "," << a.y << " and " << b.x << "," << b.y;
}
