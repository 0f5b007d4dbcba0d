#include "content/autoplay.h"

#include "battle/game_manager_cs.h"
#include "battle/hud/auto_player.h"
#include "battle/hud/ui_manager.h"
#include "platform/core/game_object.h"

namespace {

// The event wants an owner to subscribe under; this one lives as long as the program.
struct AutoplayHook {
  bool on = false;

  void PlayerTankSpawn() {
    GameManagerCS* manager = GameManagerCS::Instance.get();
    GameObject* tank = manager ? manager->selectedTank.get() : nullptr;
    if (!tank || tank->GetComponent<AutoPlayer>()) return;
    tank->AddComponent<AutoPlayer>();
  }
};

AutoplayHook& Hook() {
  static AutoplayHook hook;
  return hook;
}

}  // namespace

void EnableAutoplay(bool on) {
  AutoplayHook& hook = Hook();
  hook.on = on;
  // Re-subscribed every time: a fresh start of the game may have cleared the event.
  UIManager::OnPlayerTankSpawn.Remove(&hook);
  if (on) UIManager::OnPlayerTankSpawn.Add(&hook, &AutoplayHook::PlayerTankSpawn);
}

bool AutoplayEnabled() {
  return Hook().on;
}
