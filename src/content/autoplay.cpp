#include "content/autoplay.h"

#include "battle/game_manager_cs.h"
#include "battle/hud/auto_panel_player.h"
#include "battle/hud/auto_player.h"
#include "battle/hud/ui_manager.h"
#include "content/ad_cards.h"
#include "content/battle_series.h"
#include "menus/hangar_manager.h"
#include "menus/menu_manager.h"
#include "menus/menu_pilot.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"

namespace {

// The events want an owner to subscribe under; this one lives as long as the program.
struct AutoplayHook {
  bool on = false;

  void PlayerTankSpawn() {
    // The menus' computer player shops between battles; a series goes from battle to battle.
    AutoPanelPlayer::homeAfterEveryBattle = !BattleSeries::Instance;
    GameManagerCS* manager = GameManagerCS::Instance.get();
    GameObject* tank = manager ? manager->selectedTank.get() : nullptr;
    if (!tank || tank->GetComponent<AutoPlayer>()) return;
    tank->AddComponent<AutoPlayer>();
  }

  void SceneLoaded(const std::string&) {
    if (BattleSeries::Instance) return;
    Component* controller = MenuManager::Instance.get();
    if (!controller) controller = HangarManager::Instance.get();
    if (!controller || controller->GetComponent<MenuPilot>()) return;
    controller->gameObject()->AddComponent<MenuPilot>();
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
  // The computer player closes every advert as soon as it may.
  AdCards::autoClose = on;
  AutoPanelPlayer::homeAfterEveryBattle = false;
  // Re-subscribed every time: a fresh start of the game may have cleared the events.
  UIManager::OnPlayerTankSpawn.Remove(&hook);
  SceneManager::OnSceneLoaded.Remove(&hook);
  if (!on) return;
  UIManager::OnPlayerTankSpawn.Add(&hook, &AutoplayHook::PlayerTankSpawn);
  SceneManager::OnSceneLoaded.Add(&hook, &AutoplayHook::SceneLoaded);
}

bool AutoplayEnabled() {
  return Hook().on;
}
