#include "content/loadout.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "state/tank_data.h"

namespace {

struct Loadout {
  int tank = -1;
  int upgrades = -1;
  bool on() const { return tank >= 0 || upgrades >= 0; }
};

Loadout& Current() {
  static Loadout loadout;
  return loadout;
}

int ClampLevel(int level, size_t tableSize) {
  if (tableSize == 0) return 0;
  return std::clamp(level, 0, static_cast<int>(tableSize) - 1);
}

void ApplyToLiveRecord() {
  const Loadout& l = Current();
  if (!l.on()) return;
  ApplyLoadoutTo(&RecordAssets::Game(), Catalogues::Shared().Tank_DB, l.tank, l.upgrades);
}

// The save manager of a scene reads the player's file over the live record in its Start. This
// one is made after the scene is built, so its Start comes after that read and before the
// battle spawns the player's tank (a moment later).
class LoadoutApplier : public Component {
 public:
  void Start() override {
    ApplyToLiveRecord();
    Destroy(gameObject());
  }
};

// The scene event wants an owner to subscribe under; this one lives as long as the program.
struct LoadoutHook {
  void SceneLoaded(std::string) {
    if (Current().on()) GameObject::Create("Loadout")->AddComponent<LoadoutApplier>();
  }
};

LoadoutHook& Hook() {
  static LoadoutHook hook;
  return hook;
}

}  // namespace

bool ApplyLoadoutTo(Game_Database* game, const Tank_Data& tanks, int tank, int upgrades) {
  if (!game) return false;
  int count = static_cast<int>(std::min(tanks.tankDataItems.size(), game->tankItems.size()));
  int index = tank >= 0 ? tank : game->selectedTank;
  if (tank < -1 || index < 0 || index >= count) {
    Log::Error("Loadout: tank ", tank == -1 ? index : tank, " is not in the catalogue (", count,
               " tanks); the saved tank is kept");
    return false;
  }
  TankItem& item = game->tankItems[static_cast<size_t>(index)];
  if (tank >= 0) {
    item.isOpened = true;
    item.isPurchased = true;
    game->selectedTank = index;
  }
  if (upgrades >= 0) {
    const TankDataItem& data = tanks.tankDataItems[static_cast<size_t>(index)];
    item.unlockPower = ClampLevel(upgrades, data.tankPowerItems.size());
    item.unlockEngine = ClampLevel(upgrades, data.tankEngineItems.size());
    item.unlockArmor = ClampLevel(upgrades, data.tankArmorItems.size());
  }
  return true;
}

void ApplyLoadout(int tank, int upgrades) {
  Loadout& l = Current();
  l = Loadout{tank, upgrades};
  // Re-subscribed every time: a fresh start of the game may have cleared the event.
  SceneManager::OnSceneLoaded.Remove(&Hook());
  if (!l.on()) return;
  if (!ApplyLoadoutTo(&RecordAssets::Game(), Catalogues::Shared().Tank_DB, tank, upgrades)) {
    l = Loadout{};
    return;
  }
  Log::Info("Loadout: tank ", RecordAssets::Game().selectedTank, " upgrades ",
            upgrades < 0 ? "as saved" : "set");
  SceneManager::OnSceneLoaded.Add(&Hook(), &LoadoutHook::SceneLoaded);
}
