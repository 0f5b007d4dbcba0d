#pragma once
// The holder of the current choices: what the player plays next and which menu windows are
// open. One instance lives from the first scene to the end of the run; nothing here is saved.

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "state/date_time.h"

class Game_Database;
struct Tank_Data;

class GlobalManager : public Component {
 public:
  enum class GameMode : int32_t { Story = 0, Arcade = 1 };
  /// Also the index into Levels_Database::locations.
  enum class Location : int32_t { Field = 0, Desert = 1, Forest = 2, Jungle = 3, Mountain = 4 };

  /// The single live holder; empty until one is created.
  static inline Ref<GlobalManager> Instance;

  /// The player record (the shared live instance unless set otherwise).
  Game_Database* Game_DB = nullptr;
  /// The tank catalogue (the shared one unless set otherwise).
  const Tank_Data* Tank_DB = nullptr;
  /// Interface language chosen at start.
  std::string deviceLanguage = "English";
  /// Battle scene the preload scene loads next: "Story Desert 4", "Arcade Forest".
  std::string levelToLoad;
  /// curDateTime holds the network time and the daily rewards have not consumed it yet.
  bool dateTimeLoaded = false;
  DateTime curDateTime;
  GameMode selectGameMode = GameMode::Story;
  Location selectLocation = Location::Field;
  /// 1-based level number within selectLocation.
  int selectLevel = 1;
  bool isShopWindowOpened = false;
  bool isLootBoxWindowOpened = false;
  bool isBoosterWindowOpened = false;
  bool isSettingsWindowOpenend = false;
  bool isDontEnoughtWindowOpened = false;
  bool isLevelUpWindowOpened = false;

  /// A second holder destroys its object at once; the first becomes Instance and survives
  /// scene loads.
  void Awake() override;
  void OnDestroy() override;

  /// Raises DailyRewardsEvents::OnTimeFromServerLoaded when no menu window is open and the
  /// network time has arrived; otherwise does nothing.
  void CheckForOpenedWindows();

  /// Names of the mode and location values, as scene names use them.
  static const char* ModeName(GameMode mode);
  static const char* LocationName(Location location);
  /// "Story <Location> <level>" or "Arcade <Location>".
  static std::string BattleSceneName(GameMode mode, Location location, int level);
};
