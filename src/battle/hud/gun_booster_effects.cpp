/*
 * Changes the reload time or damage of the player's gun from its present value, and ends the
 * change by writing the catalogue value back instead of reversing the sum.
 */
#include "battle/hud/gun_booster_effects.h"

#include <cmath>

#include "battle/hud/ui_manager.h"
#include "battle/player_gun_controller.h"
#include "platform/core/math.h"
#include "state/tank_data.h"

void FastReloadEffect::Apply(const BoosterContext& context) const {
  PlayerGunController* gun = context.gun;
  if (!gun) return;
  float t = gun->gunTimeReload;
  // A reload time of 4 with 25 percent becomes 4 - 1 = 3.
  gun->gunTimeReload = t - t * context.percent() / 100;
  UIManager::reloadTime = gun->gunTimeReload;
}

void FastReloadEffect::Undo(const BoosterContext& context) const {
  if (!context.power) return;
  if (context.gun) context.gun->gunTimeReload = context.power->gunReloadTime;
  UIManager::reloadTime = context.power->gunReloadTime;
}

void PowerIncreaseEffect::Apply(const BoosterContext& context) const {
  PlayerGunController* gun = context.gun;
  if (!gun) return;
  float d = gun->gunDamage;
  // A damage of 50 with 5 percent is 52.5, which rounds to 52.
  gun->gunDamage = Mathf::Round(d + d * context.percent() / 100);
}

void PowerIncreaseEffect::Undo(const BoosterContext& context) const {
  if (!context.power) return;
  if (context.gun) context.gun->gunDamage = context.power->gunDamage;
}
