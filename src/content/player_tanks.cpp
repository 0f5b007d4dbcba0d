/*
 * Turns the tank catalogue into templates and builds a tank when a template's factory runs.
 * Registration pairs each catalogue entry with its art set; the factory later passes both to
 * BuildPlayerTank, which lets TankAssembler create the body and then wires the resulting parts
 * into the movement and gun components. RegisterTankTemplates is the entry point for the battle
 * and sets up layers and collision rules before the templates.
 */
#include "content/player_tanks.h"

#include "battle/player_gun_controller.h"
#include "battle/player_tank_movement.h"
#include "battle/world/battle_layers.h"
#include "battle/world/health_bar.h"
#include "battle/world/tags.h"
#include "content/effects.h"
#include "content/enemy_tanks.h"
#include "content/tank_art.h"
#include "content/tank_assembly.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/wheel_joint2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/animator.h"
#include "state/catalogues.h"

namespace {

// A tank's own wheels overlap each other (each rolls on the outer edge of its track), so the
// parts of one side never push each other apart.
void KeepOwnPartsApart() {
  for (const char* name : {BattleLayers::PLAYER, BattleLayers::ENEMY}) {
    // This switches off contact within the whole layer, not just within one tank, so two enemy
    // tanks also pass through each other. Contact between the player and enemy layers is not
    // touched.
    int layer = LayerMask::NameToLayer(name);
    if (layer >= 0) Physics2D::IgnoreLayerCollision(layer, layer);
  }
}

}  // namespace

GameObject* AttachHealthBar(GameObject* attachments, float topY) {
  // A missing template is an accepted case and gives null, so callers must check the result before
  // using the bar.
  if (!attachments || !Templates::Exists(HEALTH_BAR_TEMPLATE)) return nullptr;
  GameObject* bar = Instantiate(Templates::Find(HEALTH_BAR_TEMPLATE), attachments->transform());
  if (bar) bar->transform()->SetLocalPosition({0, topY + HEALTH_BAR_GAP, 0});
  return bar;
}

GameObject* BuildPlayerTank(const TankDataItem& tank, const TankArt& art) {
  TankAssemblyDef def;
  def.name = tank.name;
  def.rootTag = Tags::PLAYER_MAIN;
  def.partTag = Tags::PLAYER;
  def.layer = BattleLayers::PLAYER;
  def.moveTorque = tank.moveTorque;
  TankAssembly a = TankAssembler::Build(art, def);

  auto* movement = a.root->AddComponent<PlayerTankMovement>();
  movement->tankName = tank.name;
  movement->wheelBody = a.roadWheel;
  // Null is filtered out here, so trackLines does not get an empty entry for a tank without a
  // track line.
  if (a.trackLine) movement->trackLines.push_back(a.trackLine);
  for (auto* j : a.wheelJoints) movement->wheels.push_back(j);
  for (auto* h : a.hingeJoints) movement->hingeWheels.push_back(h);
  movement->backDust = a.backDust;
  movement->frontDust = a.frontDust;
  movement->smoke = a.smoke;
  movement->audioSourceEngineIdle = a.engineIdle;
  movement->audioSourceEngineMove = a.engineMove;
  movement->rb2D = a.hull;
  if (GameObject* bar = AttachHealthBar(a.attachments, a.topY))
    movement->healthBar = bar->GetComponentInChildren<HealthBar>(true);

  auto* gun = a.root->AddComponent<PlayerGunController>();
  // An assembly may have several guns and recoils, but the player's controller takes the first of
  // each, or null when the list is empty.
  gun->gun = a.guns.empty() ? nullptr : a.guns.front();
  gun->firePoint = a.firePoint;
  gun->anim = a.recoils.empty() ? nullptr : a.recoils.front();
  gun->bulletTemplate =
      Templates::Exists(SHELL_TEMPLATE) ? Templates::Find(SHELL_TEMPLATE) : nullptr;
  gun->audioSource = a.gunShot;
  gun->rb2D = a.hull;
  return a.root;
}

void RegisterPlayerTankTemplates() {
  const Catalogues& c = Catalogues::Shared();
  if (!c.loaded()) {
    Log::Warning("Player tanks: the catalogues are not loaded; no tank templates");
    return;
  }
  const auto& items = c.Tank_DB.tankDataItems;
  const TankArtIndex& index = TankArtIndex::Shared();
  for (size_t i = 0; i < items.size(); ++i) {
    const TankDataItem& tank = items[i];
    std::string set = tank.look.artSet;
    // An entry without an art set falls back to the player art at the same position: entry 2 takes
    // index.player()[2].set. The order of the catalogue and of the art index therefore matters for
    // such entries.
    if (set.empty() && i < index.player().size()) set = index.player()[i].set;
    const TankArt* art = index.Find("player", set);
    if (!art) {
      Log::Error("Player tanks: ", tank.tankTemplate, ": art set \"", set,
                 "\" is not in the art index");
      // One tank without art is skipped and the rest still get their templates.
      continue;
    }
    // The catalogue outlives the templates; the entry is read again when the tank is made.
    Templates::Register(tank.tankTemplate, [i, art] {
      const auto& now = Catalogues::Shared().Tank_DB.tankDataItems;
      // Stands in when the catalogue has become shorter than the captured position, so the factory
      // builds from default values instead of reading past the end.
      TankDataItem fallback;
      return BuildPlayerTank(i < now.size() ? now[i] : fallback, *art);
    });
  }
}

void RegisterTankTemplates() {
  // Layers come first because KeepOwnPartsApart looks them up by name and silently skips a name
  // that has no layer yet.
  RegisterBattleLayers();
  KeepOwnPartsApart();
  Effects::RegisterEffectTemplates();
  RegisterPlayerTankTemplates();
  RegisterEnemyTankTemplates();
}
