/*
 * Hangs an instance of the shield template on the player's tank and keeps it in the HUD, where
 * Undo finds it again to let it shrink away.
 */
#include "battle/hud/shield_effect.h"

#include "battle/hud/shield.h"
#include "battle/hud/ui_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "sound/game_assets.h"

void ShieldEffect::Apply(const BoosterContext& context) const {
  GameAssets* assets = GameAssets::Instance.get();
  GameObject* tank = context.tank;
  if (!assets || !assets->shield || !tank) {
    Log::Info("UIManager: \"Shield\" used; no shield template");
    return;
  }
  // With a second child as holder, the tank is the bubble's grandparent, which is the transform
  // whose scale Shield::Awake cancels.
  Transform* holder =
      tank->transform()->childCount() > 1 ? tank->transform()->GetChild(1) : tank->transform();
  context.hud.shield = Instantiate(assets->shield, tank->transform()->position(), 0, holder);
}

void ShieldEffect::Undo(const BoosterContext& context) const {
  GameObject* bubble = context.hud.shield.get();
  if (!bubble) return;
  if (auto* s = bubble->GetComponent<Shield>())
    s->DecreaseShieldScale();  // shrinks away and removes itself
  else
    Destroy(bubble);
}
