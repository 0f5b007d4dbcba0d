/*
 * Overrides the player's tank, upgrade levels and boosters on the live game record, and keeps
 * doing so as scenes change. ApplyLoadout stores the request in one shared Loadout, writes it to
 * the record at once and subscribes a hook to the scene-loaded event. On each such event the hook
 * creates a short-lived object whose Start writes the stored request again. CheckLoadout tests a
 * request against the catalogues without changing anything.
 */
#include "content/loadout.h"

#include <algorithm>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "state/booster_database.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "state/tank_data.h"

namespace {

// The request in force. -1 in tank or upgrades means "leave as saved", so upgrades 0 is a real
// request that sets level 0.
struct Loadout {
  int tank = -1;
  int upgrades = -1;
  std::vector<std::string> boosters;
  bool on() const { return tank >= 0 || upgrades >= 0 || !boosters.empty(); }
};

Loadout& Current() {
  static Loadout loadout;
  return loadout;
}

int ClampLevel(int level, size_t tableSize) {
  // An empty table would give std::clamp an upper bound of -1, below its lower bound, which is
  // undefined. Otherwise level 9 in a table of 5 becomes 4.
  if (tableSize == 0) return 0;
  return std::clamp(level, 0, static_cast<int>(tableSize) - 1);
}

void ApplyToLiveRecord() {
  const Loadout& l = Current();
  if (!l.on()) return;
  Game_Database& game = RecordAssets::Game();
  ApplyLoadoutTo(&game, Catalogues::Shared().Tank_DB, l.tank, l.upgrades);
  // Boosters go to whichever tank is selected after the step above, so a request without a tank
  // changes the saved one.
  if (!l.boosters.empty() && game.selectedTank >= 0 &&
      game.selectedTank < static_cast<int>(game.tankItems.size()))
    PlaceLoadoutBoosters(&game.tankItems[static_cast<size_t>(game.selectedTank)],
                         Catalogues::Shared().Booster_DB, l.boosters);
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
  void SceneLoaded(const std::string&) {
    if (Current().on()) GameObject::Create("Loadout")->AddComponent<LoadoutApplier>();
  }
};

// One static instance, because the event's Remove and Add must be given the same address.
LoadoutHook& Hook() {
  static LoadoutHook hook;
  return hook;
}

}  // namespace

// Returns an empty string when the request is acceptable, else a message for the first fault. A
// tank of -1 and empty booster names pass.
std::string CheckLoadout(int tank, const std::vector<std::string>& boosters) {
  const Catalogues& c = Catalogues::Shared();
  int tanks = static_cast<int>(c.Tank_DB.tankDataItems.size());
  if (tank != -1 && (tank < 0 || tank >= tanks))
    return "--tank " + std::to_string(tank) + ": the tanks are 0 to " + std::to_string(tanks - 1);
  for (const std::string& name : boosters) {
    if (name.empty() || c.Booster_DB.IndexOf(name) >= 0) continue;
    std::string names;
    for (const BoosterItem& b : c.Booster_DB.boosterItems)
      names += (names.empty() ? "" : ", ") + b.name;
    return "--boosters: no booster named '" + name + "' (" + names + ")";
  }
  return {};
}

bool ApplyLoadoutTo(Game_Database* game, const Tank_Data& tanks, int tank, int upgrades) {
  if (!game) return false;
  // The index is used in both lists, so the shorter one sets the limit: 10 catalogue tanks and 8
  // records allow 0 to 7.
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

bool PlaceLoadoutBoosters(TankItem* tank, const Booster_Database& catalogue,
                          const std::vector<std::string>& boosters) {
  if (!tank) return false;
  bool ok = true;
  // Clears every cell first, so cells beyond the end of the list end up empty; names beyond the
  // last cell are ignored.
  tank->selectedBooster.assign(static_cast<size_t>(TankItem::BOOSTER_CELLS), std::string());
  for (size_t cell = 0; cell < boosters.size() && cell < tank->selectedBooster.size(); ++cell) {
    const std::string& name = boosters[cell];
    // An empty name still uses up its position: {"", "X"} leaves cell 0 empty and tries X in cell
    // 1.
    if (name.empty()) continue;
    if (catalogue.IndexOf(name) < 0) {
      Log::Error("Loadout: no booster named '", name, "'; its cell stays empty");
      ok = false;
      continue;
    }
    tank->selectedBooster[cell] = name;
    for (TankBooster& owned : tank->tankBoosters)
      if (owned.name == name) owned.isPurchased = true;
  }
  return ok;
}

void ApplyLoadout(int tank, int upgrades, const std::vector<std::string>& boosters) {
  Loadout& l = Current();
  // Stored before anything is applied, since ApplyToLiveRecord and the hook read the request from
  // here.
  l = Loadout{tank, upgrades, boosters};
  // Re-subscribed every time: a fresh start of the game may have cleared the event.
  SceneManager::OnSceneLoaded.Remove(&Hook());
  if (!l.on()) return;
  if (!ApplyLoadoutTo(&RecordAssets::Game(), Catalogues::Shared().Tank_DB, tank, upgrades)) {
    // A refused request is forgotten and the hook stays unsubscribed, so later scenes don't retry
    // it.
    l = Loadout{};
    return;
  }
  // Writes the same tank and upgrades again, which changes nothing, and adds the boosters.
  ApplyToLiveRecord();
  Log::Info("Loadout: tank ", RecordAssets::Game().selectedTank, " upgrades ",
            upgrades < 0 ? "as saved" : "set");
  SceneManager::OnSceneLoaded.Add(&Hook(), &LoadoutHook::SceneLoaded);
}
