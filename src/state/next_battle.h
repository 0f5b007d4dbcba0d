#pragma once
// Where "Next" leads after a battle. In the arcade mode: an arcade battle in one of the first
// three locations, never the one just played. In the story mode: the next level of the location;
// after the last level of Field, Desert, Forest or Jungle the first level of the location after
// it; after the last level of Mountain (the story is done) an arcade battle in one of the first
// three locations, and the game goes on in the arcade mode.

#include <functional>
#include <string>

#include "state/global_manager.h"

struct NextBattle {
  /// The mode of the next battle: the arcade mode for every arcade battle.
  GlobalManager::GameMode mode = GlobalManager::GameMode::Story;
  GlobalManager::Location location = GlobalManager::Location::Field;
  /// 1-based level within location; an arcade pick leaves the level as it was.
  int level = 1;
  /// The battle scene to load (GlobalManager::BattleSceneName).
  std::string scene;

  /// One location index from 0 to 2 per call, from the game's Random.
  static int DrawFirstThree();

  /// The battle after level `level` of `location` in `mode`; levelsInLocation is how many levels
  /// the location has. draw is called once per arcade pick and again for every pick in the
  /// arcade mode that repeats the current location, and never otherwise.
  static NextBattle After(GlobalManager::GameMode mode, GlobalManager::Location location, int level,
                          int levelsInLocation, const std::function<int()>& draw = DrawFirstThree);
};
