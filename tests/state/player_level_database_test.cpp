#include "state/player_level_database.h"

#include <gtest/gtest.h>

TEST(PlayerLevelDatabase, ALevelUpWaitsOnlyWhenTheExperienceCompletesALevelThatHasANextOne) {
  PlayerLevel_Database db;
  db.playerLevelsItem = {{1, 100}, {2, 160}, {3, 220}};
  struct Case {
    int level;
    float experience, experienceAdd;
    bool pending;
  };
  const Case cases[] = {
      {1, 40, 60, true},  // exactly the level's experience
      {1, 40, 59, false},  {2, 0, 160, true},
      {2, 150, 0, false},   // counted experience alone, short of the level
      {3, 0, 1e6f, false},  // the last level: no level after it
      {4, 0, 1e6f, false},  // beyond the catalogue
      {0, 0, 1e6f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level * 1000 + c.experienceAdd);
    EXPECT_EQ(db.LevelUpPending(c.level, c.experience, c.experienceAdd), c.pending);
  }
  EXPECT_FALSE(PlayerLevel_Database{}.LevelUpPending(1, 0, 1e6f));
}
