#pragma once
// The computer player in the menus. In the main menu it picks the first opened story level not
// yet passed, in location order (the arcade mode once every opened level is won and the arcade
// is open); in the hangar it buys upgrades for the selected tank while its coins last, the
// cheapest step first, then presses Play. Each choice comes THINK_SECONDS after the scene
// starts, through the calls the buttons make, so the scene's fades, waits and refusals all
// apply. It sits beside the scene's controller (MenuManager or HangarManager) and does nothing
// elsewhere.

#include "platform/core/component.h"
#include "platform/core/routine.h"

class Levels_Database;
class Game_Database;
struct TankDataItem;
struct TankItem;

class MenuPilot : public Component {
 public:
  /// Game seconds from the scene's start to the choice: past the entering fade, about as long
  /// as a player takes to look.
  static constexpr float THINK_SECONDS = 1.5f;

  /// What the main menu leads to.
  struct Choice {
    bool arcade = false;
    /// Story only: the location (0 Field .. 4 Mountain) and its 1-based level; 0 when nothing
    /// can be played at all.
    int location = 0;
    int level = 0;
  };

  /// The first opened location, in map order, with an opened level not yet passed, and that
  /// level. Every opened level passed: the arcade mode if it is open, else the last opened
  /// level of the last opened location, played again.
  static Choice Choose(const Levels_Database& levels);

  /// An upgrade track of a tank.
  enum class Track { None, Power, Engine, Armor };
  /// The track whose next step is the cheapest of the three that coins can pay for (the first
  /// of power, engine, armour on equal prices); None for a tank not owned or with nothing
  /// affordable.
  static Track CheapestUpgrade(const TankItem& tank, const TankDataItem& data, float coins);
  /// Game seconds between two upgrade presses, so each step is seen and heard.
  static constexpr float UPGRADE_SECONDS = 0.4f;

  /// The level records (the shared live ones unless set otherwise).
  Levels_Database* Levels_DB = nullptr;
  /// The player record (the shared live one unless set otherwise).
  Game_Database* Game_DB = nullptr;

  void Awake() override;
  void Start() override;

 private:
  Routine Act();
  void PickInMainMenu();
  Routine UpgradeInHangar();
  void PlayInHangar();
};
