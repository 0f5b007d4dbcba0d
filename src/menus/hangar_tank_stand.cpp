/*
 * Keeps one built tank in step with the selection stored in the player record. Start shows the
 * first one, and while enabled each tank change from the roster runs Show again, which names the
 * new tank, removes the old one and then builds.
 */
#include "menus/hangar_tank_stand.h"

#include "menus/localized_label.h"
#include "menus/scroll_tanks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/record_assets.h"

void HangarTankStand::Awake() {
  if (!Game_DB) Game_DB = &RecordAssets::Game();
}

void HangarTankStand::OnEnable() {
  ScrollTanks::OnTankChanged.Add(this, &HangarTankStand::Show);
}

void HangarTankStand::Start() {
  Show();
}

void HangarTankStand::OnDisable() {
  ScrollTanks::OnTankChanged.Remove(this);
}

void HangarTankStand::Show() {
  int selected = Game_DB->selectedTank;
  if (selected == shownTank && tank) return;
  const auto& items = Catalogues::Shared().Tank_DB.tankDataItems;
  if (LocalizedLabel* name = tankName.get();
      name && selected >= 0 && selected < static_cast<int>(items.size()))
    name->Bind("catalogue", items[static_cast<size_t>(selected)].localizeTankName);
  if (GameObject* old = tank.get()) Destroy(old);
  tank = nullptr;
  // Cleared before building, so a failed build leaves -1 and the next Show tries again instead of
  // returning early.
  shownTank = -1;
  if (!buildTank) return;
  GameObject* built = buildTank(selected);
  if (!built) {
    Log::Warning("HangarTankStand: tank ", selected, " cannot be shown");
    return;
  }
  tank = built;
  shownTank = selected;
}
