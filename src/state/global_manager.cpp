/*
 * Keeps one live holder of the menu choices, lends it the shared player record and tank catalogue,
 * and builds battle scene names from those choices.
 */
#include "state/global_manager.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/single_instance.h"
#include "state/catalogues.h"
#include "state/daily_rewards_events.h"
#include "state/record_assets.h"

void GlobalManager::Awake() {
  // A duplicate leaves here, before its pointers are filled in.
  if (!ClaimSingleInstance(Instance, this)) return;
  if (!Game_DB) Game_DB = &RecordAssets::Game();
  if (!Tank_DB) Tank_DB = &Catalogues::Shared().Tank_DB;
}

void GlobalManager::OnDestroy() {
  // A rejected duplicate is destroyed too, so only the holder that Instance points to may clear
  // it.
  if (Instance.get() == this) Instance.reset();
}

void GlobalManager::CheckForOpenedWindows() {
  bool anyOpen = isShopWindowOpened || isLootBoxWindowOpened || isBoosterWindowOpened ||
                 isSettingsWindowOpenend || isDontEnoughtWindowOpened || isLevelUpWindowOpened;
  // dateTimeLoaded is left set here, so another call with all windows closed raises the event
  // again unless it was cleared in between.
  if (!anyOpen && dateTimeLoaded) DailyRewardsEvents::OnTimeFromServerLoaded();
}

const char* GlobalManager::ModeName(GameMode mode) {
  return mode == GameMode::Arcade ? "Arcade" : "Story";
}

const char* GlobalManager::LocationName(Location location) {
  switch (location) {
    case Location::Field:
      return "Field";
    case Location::Desert:
      return "Desert";
    case Location::Forest:
      return "Forest";
    case Location::Jungle:
      return "Jungle";
    case Location::Mountain:
      return "Mountain";
  }
  return "Field";
}

std::string GlobalManager::BattleSceneName(GameMode mode, Location location, int level) {
  std::string name = std::string(ModeName(mode)) + " " + LocationName(location);
  if (mode == GameMode::Story) name += " " + std::to_string(level);
  return name;
}
