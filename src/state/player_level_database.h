#pragma once
// Experience needed per player level (assets/catalogues/player_levels.json). Read-only.

#include <string>
#include <vector>

struct PlayerLevelItems {
  int level = 1;           ///< the level's number, as shown
  int ExpToNextLevel = 0;  ///< experience that completes this level
};

struct PlayerLevel_Database {
  /// Entry playerLevel - 1 belongs to the current level; a player whose level equals the length
  /// has reached the last level and gains no more.
  std::vector<PlayerLevelItems> playerLevelsItem;

  /// A level-up is waiting for the menus: there is a level after playerLevel, and the
  /// experience counted so far plus the experience earned since completes playerLevel. At the
  /// last level (or a playerLevel outside the catalogue) none is.
  bool LevelUpPending(int playerLevel, float experience, float experienceAdd) const;

  /// Reads and checks the text of player_levels.json: levels numbered 1, 2, 3... in order, each
  /// asking for more experience than the one before. "" when good; else the first fault.
  static std::string Parse(const std::string& text, const std::string& file,
                           PlayerLevel_Database* out);
};
