/*
 * Finds the tank controller above a renderer, remembers it, and turns the renderer's view events
 * into TankVisible and TankInvisible calls.
 */
#include "battle/enemy_invisible.h"

#include "battle/enemy_tank_controller.h"
#include "battle/game_manager_cs.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

void EnemyInvisible::Awake() {
  Tank();
}

EnemyTankController* EnemyInvisible::Tank() {
  // A search that found nothing leaves the reference empty, so the next call searches again.
  if (*tank_) return tank_->get();
  Transform* up = transform()->parent();
  up = up ? up->parent() : nullptr;
  if (up) *tank_ = up->GetComponent<EnemyTankController>();
  return tank_->get();
}

void EnemyInvisible::OnBecameVisible() {
  if (EnemyTankController* t = Tank()) t->TankVisible();
}

void EnemyInvisible::OnBecameInvisible() {
  GameManagerCS* manager = GameManagerCS::Instance.get();
  if (!manager || !manager->selectedTank) return;
  if (EnemyTankController* t = Tank()) t->TankInvisible();
}
