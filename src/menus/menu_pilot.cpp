#include "menus/menu_pilot.h"

#include "menus/hangar_manager.h"
#include "menus/location_picker.h"
#include "menus/menu_manager.h"
#include "menus/story_mode_scroll.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "state/game_state.h"
#include "state/record_assets.h"

namespace {

bool HasLevelToWin(const Levels_Database& levels, int location) {
  const std::vector<StoryLevel>* list = levels.LevelsOf(location);
  if (!list) return false;
  for (const StoryLevel& level : *list)
    if (level.opened && !level.passed) return true;
  return false;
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

void MenuPilot::Awake() {
  if (!Levels_DB) Levels_DB = &RecordAssets::Levels();
}

void MenuPilot::Start() {
  StartRoutine(Act());
}

Routine MenuPilot::Act() {
  co_await WaitForSeconds(THINK_SECONDS);
  if (GetComponent<MenuManager>()) PickInMainMenu();
  if (GetComponent<HangarManager>()) PlayInHangar();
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
