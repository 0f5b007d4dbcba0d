#include "content/enemy_tanks.h"

#include <algorithm>

#include "battle/enemy_gun_controller.h"
#include "battle/enemy_tank_controller.h"
#include "battle/world/bar_fill.h"
#include "battle/world/battle_layers.h"
#include "battle/world/health_bar.h"
#include "battle/world/tags.h"
#include "content/player_tanks.h"
#include "content/tank_art.h"
#include "content/tank_assembly.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/wheel_joint2d.h"
#include "platform/render/art_library.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/animator.h"
#include "state/catalogues.h"

namespace {
constexpr const char* ENEMY_HEALTH_ART = "ui/bar_fill_orange";
constexpr const char* ENEMY_PENNANT_ART = "tanks/enemy_pennant";
/// Height of the pennant's mast over its foot, world units.
constexpr float PENNANT_HEIGHT = 1.0f;

// Every enemy flies a red pennant from the back of its turret, a thing no player's tank
// carries: whatever the location's paint, an enemy reads as one at a glance. Returns the
// pennant's top above the tank's root.
float FlyPennant(GameObject* tower, const TankArt& art) {
  if (!tower) return 0;
  float ppu = TankAssembler::PIXELS_PER_UNIT;
  Vector2 size{art.towerSize.x / ppu, art.towerSize.y / ppu};
  // Enemies face left, so the turret's back is on +x; the foot sinks a little into the roof.
  Vector2 foot{(art.towerPivot.x - 0.25f) * size.x, (1 - art.towerPivot.y) * size.y - 0.08f};
  GameObject* pennant = GameObject::Create("Pennant", tower->transform());
  pennant->transform()->SetLocalPosition({foot.x, foot.y, 0});
  auto* sr = pennant->AddComponent<SpriteRenderer>();
  sr->sprite = ArtLibrary::GetSprite(ENEMY_PENNANT_ART, PENNANT_HEIGHT, {0.125f, 0});
  sr->sortingLayerName = "Tanks";
  sr->sortingOrder = -1;  // behind the turret, so the mast rises out of it
  return art.towerOffset.y / ppu + foot.y + PENNANT_HEIGHT;
}
}  // namespace

GameObject* BuildEnemyTank(const EnemyCharacteristic& enemy, int indexEnemy, const TankArt& art) {
  TankAssemblyDef def;
  def.name = enemy.name;
  def.mirrored = true;
  def.rootTag = Tags::ENEMY_MAIN;
  def.partTag = Tags::ENEMY;
  def.layer = BattleLayers::ENEMY;
  def.hullLayer = BattleLayers::ENEMY_HULL;
  def.moveTorque = enemy.moveTorque;
  TankAssembly a = TankAssembler::Build(art, def);

  auto* controller = a.root->AddComponent<EnemyTankController>();
  controller->indexEnemy = indexEnemy;
  controller->tankName = enemy.name;
  controller->maxHealth = enemy.health;
  controller->health = enemy.health;
  controller->rb2D = a.hull;
  controller->wheelBody = a.roadWheel;
  if (a.trackLine) controller->trackLines.push_back(a.trackLine);
  for (auto* j : a.wheelJoints) controller->wheels.push_back(j);
  for (auto* h : a.hingeJoints) controller->hingeWheels.push_back(h);
  controller->backDust = a.backDust;
  controller->frontDust = a.frontDust;
  controller->smoke = a.smoke;
  controller->audioSourceEngineIdle = a.engineIdle;
  controller->audioSourceEngineMove = a.engineMove;
  float pennantTop = FlyPennant(a.tower, art);
  if (GameObject* bar = AttachHealthBar(a.attachments, std::max(a.topY, pennantTop))) {
    controller->healthBar = bar->GetComponentInChildren<HealthBar>(true);
    // An enemy's health reads orange, a colour the player's bar never takes, so the two
    // tanks tell apart at a glance in every location.
    if (HealthBar* health = controller->healthBar.get())
      if (BarFill* fill = health->fillImage.get())
        if (SpriteRenderer* picture = fill->picture.get())
          picture->sprite = ArtLibrary::GetSprite(ENEMY_HEALTH_ART, fill->height, {0, 0.5f});
  }

  // One gun controller for each gun, each with its own shot.
  const Template* shell =
      Templates::Exists(SHELL_TEMPLATE) ? Templates::Find(SHELL_TEMPLATE) : nullptr;
  for (size_t g = 0; g < a.guns.size(); ++g) {
    auto* gun = a.root->AddComponent<EnemyGunController>();
    gun->tankName = enemy.name;
    gun->gun = a.guns[g];
    gun->firePoint = a.firePoints[g];
    gun->Anim = a.recoils[g];
    gun->bulletTemplate = shell;
    gun->rb2D = a.hull;
    if (g == 0) {
      gun->audioSource = a.gunShot;
    } else {
      auto* shot = a.root->AddComponent<AudioSource>();
      shot->clip = a.gunShot ? a.gunShot->clip : nullptr;
      shot->playOnAwake = false;
      gun->audioSource = shot;
    }
  }
  return a.root;
}

void RegisterEnemyTankTemplates() {
  const Catalogues& c = Catalogues::Shared();
  if (!c.loaded()) {
    Log::Warning("Enemy tanks: the catalogues are not loaded; no enemy templates");
    return;
  }
  const auto& enemies = c.Enemy_DB.enemyTanks;
  const TankArtIndex& index = TankArtIndex::Shared();
  for (size_t i = 0; i < enemies.size(); ++i) {
    const EnemyCharacteristic& enemy = enemies[i];
    std::string set = enemy.look.artSet;
    if (set.empty() && i < index.enemy().size()) set = index.enemy()[i].set;
    const TankArt* art = index.Find("enemy", set);
    if (!art) {
      Log::Error("Enemy tanks: ", enemy.enemyTemplate, ": art set \"", set,
                 "\" is not in the art index");
      continue;
    }
    Templates::Register(enemy.enemyTemplate, [i, art] {
      const auto& now = Catalogues::Shared().Enemy_DB.enemyTanks;
      EnemyCharacteristic fallback;
      return BuildEnemyTank(i < now.size() ? now[i] : fallback, static_cast<int>(i), *art);
    });
  }
}
