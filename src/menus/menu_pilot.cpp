#include "menus/menu_pilot.h"

#include <utility>
#include <vector>

#include "menus/hangar_manager.h"
#include "menus/location_picker.h"
#include "menus/menu_manager.h"
#include "menus/story_mode_scroll.h"
#include "menus/upgrade_tanks.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "state/tank_data.h"

namespace {

bool HasLevelToWin(const Levels_Database& levels, int location) {
  const std::vector<StoryLevel>* list = levels.LevelsOf(location);
  if (!list) return false;
  for (const StoryLevel& level : *list)
    if (level.opened && !level.passed) return true;
  return false;
}

/// The price of a track's next step, or -1 at its top.
template <class Item>
int NextPrice(const std::vector<Item>& items, int level) {
  if (level < 0 || level + 1 >= static_cast<int>(items.size())) return -1;
  return items[static_cast<size_t>(level + 1)].price;
}

}  // namespace

MenuPilot::Choice MenuPilot::Choose(const Levels_Database& levels) {
  Choice replay;
  for (int location = 0; location < Levels_Database::LOCATION_COUNT; ++location) {
    if (!LocationPicker::IsOpened(levels, location)) continue;
    int level = LocationPicker::FirstLevelToPlay(levels, location);
    if (level <= 0) continue;
    if (HasLevelToWin(levels, location)) return {false, location, level};
    replay = {false, location, level};
  }
  if (levels.arcadeModeOpened) return {true, 0, 0};
  return replay;
}

MenuPilot::Track MenuPilot::CheapestUpgrade(const TankItem& tank, const TankDataItem& data,
                                            float coins) {
  if (!tank.isPurchased) return Track::None;
  const std::pair<Track, int> steps[] = {
      {Track::Power, NextPrice(data.tankPowerItems, tank.unlockPower)},
      {Track::Engine, NextPrice(data.tankEngineItems, tank.unlockEngine)},
      {Track::Armor, NextPrice(data.tankArmorItems, tank.unlockArmor)},
  };
  Track best = Track::None;
  int bestPrice = 0;
  for (auto [track, price] : steps) {
    if (price < 0 || static_cast<float>(price) > coins) continue;
    if (best == Track::None || price < bestPrice) {
      best = track;
      bestPrice = price;
    }
  }
  return best;
}

void MenuPilot::Awake() {
  if (!Levels_DB) Levels_DB = &RecordAssets::Levels();
  if (!Game_DB) Game_DB = &RecordAssets::Game();
}

void MenuPilot::Start() {
  StartRoutine(Act());
}

Routine MenuPilot::Act() {
  co_await WaitForSeconds(THINK_SECONDS);
  if (GetComponent<MenuManager>()) PickInMainMenu();
  if (GetComponent<HangarManager>()) {
    co_await StartRoutine(UpgradeInHangar());
    PlayInHangar();
  }
}

Routine MenuPilot::UpgradeInHangar() {
  auto* upgrades = gameObject()->GetComponentInChildren<UpgradeTanks>();
  const auto& tanks = Catalogues::Shared().Tank_DB.tankDataItems;
  if (!upgrades || !Game_DB) co_return;
  for (;;) {
    int selected = Game_DB->selectedTank;
    if (selected < 0 || selected >= static_cast<int>(tanks.size()) ||
        selected >= static_cast<int>(Game_DB->tankItems.size()))
      co_return;
    Track track = CheapestUpgrade(Game_DB->tankItems[static_cast<size_t>(selected)],
                                  tanks[static_cast<size_t>(selected)], Game_DB->coins);
    float before = Game_DB->coins;
    // The presses the upgrade buttons make.
    switch (track) {
      case Track::None:
        co_return;
      case Track::Power:
        upgrades->UpgradePower();
        break;
      case Track::Engine:
        upgrades->UpgradeEngine();
        break;
      case Track::Armor:
        upgrades->UpgradeArmor();
        break;
    }
    if (Game_DB->coins >= before) {
      Log::Warning("MenuPilot: an upgrade was refused");
      co_return;
    }
    Log::Info("MenuPilot: upgraded track ", static_cast<int>(track), " of tank ", selected);
    co_await WaitForSeconds(UPGRADE_SECONDS);
  }
}

void MenuPilot::PickInMainMenu() {
  auto* map = GetComponent<StoryModeScroll>();
  if (!map || !Levels_DB) {
    Log::Warning("MenuPilot: the main menu has no story map");
    return;
  }
  Choice choice = Choose(*Levels_DB);
  if (choice.arcade) {
    Log::Info("MenuPilot: the arcade mode");
    map->SelectArcadeMode();
  } else if (choice.level > 0) {
    Log::Info("MenuPilot: story location ", choice.location, " level ", choice.level);
    // The buttons' road: the story mode, the location, then its level.
    map->SelectStoryMode();
    map->LocationButtons(choice.location);
    map->SelectLevel(choice.level);
  } else {
    Log::Warning("MenuPilot: no level is opened; staying in the main menu");
  }
}

void MenuPilot::PlayInHangar() {
  auto* hangar = GetComponent<HangarManager>();
  hangar->ButtonPlay();
  if (!hangar->asyncOperation) Log::Warning("MenuPilot: Play was refused; staying in the hangar");
}
