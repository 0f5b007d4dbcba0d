/*
 * Turns a press on a location or on arcade into the start of a game. PickLocation checks that the
 * location is open, finds its level, writes the choice to GlobalManager and has MenuManager load
 * the next scene; the static helpers only read the level records.
 */
#include "menus/location_picker.h"

#include "menus/menu_manager.h"
#include "platform/core/log.h"
#include "sound/sound_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

void LocationPicker::Awake() {
  if (!Levels_DB) Levels_DB = &RecordAssets::Levels();
}

bool LocationPicker::IsOpened(const Levels_Database& levels, int location) {
  if (location < 0 || location >= static_cast<int>(levels.locations.size())) return false;
  return levels.locations[static_cast<size_t>(location)].opened;
}

// Levels 1 and 2 passed and 3 open gives 3; with all three passed it gives 3 again, the last open
// one. With none open, or no list for the location, it gives 0.
int LocationPicker::FirstLevelToPlay(const Levels_Database& levels, int location) {
  const std::vector<StoryLevel>* list = levels.LevelsOf(location);
  if (!list) return 0;
  int lastOpened = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    const StoryLevel& level = (*list)[i];
    if (!level.opened) continue;
    if (!level.passed) return static_cast<int>(i) + 1;
    lastOpened = static_cast<int>(i) + 1;
  }
  return lastOpened;
}

void LocationPicker::PickLocation(int location) {
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, 0.3f);
  // A closed location still clicks but starts nothing.
  if (!Levels_DB || !IsOpened(*Levels_DB, location)) return;
  int level = FirstLevelToPlay(*Levels_DB, location);
  GlobalManager* global = GlobalManager::Instance.get();
  MenuManager* menu = MenuManager::Instance.get();
  if (level <= 0 || !global || !menu) {
    Log::Warning("LocationPicker: location ", location, " cannot be started");
    return;
  }
  // The first choice stands while its hangar loads.
  if (menu->asyncOperation) return;
  // The choice has to be in place before the scene load begins.
  global->selectGameMode = GlobalManager::GameMode::Story;
  global->selectLocation = static_cast<GlobalManager::Location>(location);
  global->selectLevel = level;
  menu->LoadNextScene();
}

void LocationPicker::PickArcade() {
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, 0.3f);
  MenuManager* menu = MenuManager::Instance.get();
  if (menu && !menu->asyncOperation) menu->SelectArcadeMode();
}
