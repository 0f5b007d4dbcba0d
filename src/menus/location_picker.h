#pragma once
// LocationPicker: the main menu's choice of battle. A location button starts that location's
// first level not yet passed; the arcade button starts the arcade mode. Both lead on through
// MenuManager.

#include "platform/core/component.h"

class Levels_Database;

class LocationPicker : public Component {
 public:
  /// The level records (the shared live ones unless set otherwise).
  Levels_Database* Levels_DB = nullptr;

  /// Story mode in the location with this index (0 Field .. 4 Mountain), at FirstLevelToPlay.
  /// A location that is not opened, or an index outside the list, does nothing.
  void PickLocation(int location);
  /// The arcade mode.
  void PickArcade();

  /// 1-based number of the first opened level not yet passed; the last opened level when every
  /// opened one is passed; 0 when none is opened.
  static int FirstLevelToPlay(const Levels_Database& levels, int location);
  /// Whether the location can be entered.
  static bool IsOpened(const Levels_Database& levels, int location);

  void Awake() override;
};
