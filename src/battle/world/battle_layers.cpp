/*
 * Registers the physics layers of a battle, sets which of them collide and stacks the sorting
 * layers from back to front.
 */
#include "battle/world/battle_layers.h"

#include "platform/physics/layer_mask.h"
#include "platform/physics/physics2d.h"
#include "platform/render/sorting_layers.h"

namespace {

// Writes the pairing with every layer number, so it overrides what was set for this layer before.
// Exceptions such as the hull and enemy pair belong after these calls.
void OnlyMeets(int layer, std::initializer_list<int> partners) {
  for (int other = 0; other < LayerMask::LAYER_COUNT; ++other) {
    bool meets = false;
    for (int p : partners) meets = meets || p == other;
    Physics2D::IgnoreLayerCollision(layer, other, !meets);
  }
}

void PlaceAbove(const std::string& name, const std::string& below) {
  if (SortingLayers::IndexOf(name) < 0) SortingLayers::AddAbove(name, below);
}

}  // namespace

void RegisterBattleLayers() {
  int ground = LayerMask::Register(BattleLayers::GROUND);
  int player = LayerMask::Register(BattleLayers::PLAYER);
  int enemy = LayerMask::Register(BattleLayers::ENEMY);
  int bullet = LayerMask::Register(BattleLayers::BULLET);
  int destroyTanks = LayerMask::Register(BattleLayers::DESTROY_TANKS);
  int enemyHull = LayerMask::Register(BattleLayers::ENEMY_HULL);
  // One negative layer number leaves the whole collision matrix untouched, while the sorting
  // layers below are still set up.
  if (ground >= 0 && player >= 0 && enemy >= 0 && bullet >= 0 && destroyTanks >= 0 &&
      enemyHull >= 0) {
    OnlyMeets(destroyTanks, {ground});
    OnlyMeets(bullet, {ground, player, enemy, enemyHull});
    Physics2D::IgnoreLayerCollision(enemyHull, enemy, true);
  }

  if (SortingLayers::IndexOf("Background") < 0) SortingLayers::Add("Background");
  // Each call names the layer placed just before it, so the order of these lines matters. A name
  // that already exists keeps its place.
  PlaceAbove("Parallax Far", "Background");
  PlaceAbove("Parallax Mid", "Parallax Far");
  PlaceAbove("Parallax Near", "Parallax Mid");
  PlaceAbove("Back Platform", "Parallax Near");
  PlaceAbove("Tanks", "Back Platform");
  PlaceAbove("Front Platform", "Tanks");
  PlaceAbove("Effects", "Front Platform");
  PlaceAbove("Foreground", "Effects");
}
