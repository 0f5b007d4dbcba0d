#include "menus/location_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/game_state.h"

namespace {

// One location's levels written as a string: o opened, p passed (and opened), - locked.
Levels_Database WithField(const std::string& levels) {
  Levels_Database db;
  db.locations.resize(Levels_Database::LOCATION_COUNT);
  db.locations[0].opened = true;
  for (char c : levels) {
    StoryLevel level;
    level.opened = c != '-';
    level.passed = c == 'p';
    db.fieldLevels.push_back(level);
  }
  return db;
}

TEST(LocationPicker, StartsTheFirstOpenedLevelNotYetPassed) {
  struct Case {
    const char* levels;
    int first;
  };
  const Case cases[] = {
      {"o---------", 1},                      // a new player
      {"ppo-------", 3},  {"pop-------", 2},  // an earlier level left unwon comes first
      {"pppppppppp", 10},                     // everything won: the last one again
      {"ppp-------", 3},                      // won up to a locked level: the last won one
      {"----------", 0},  {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    EXPECT_EQ(LocationPicker::FirstLevelToPlay(WithField(c.levels), 0), c.first);
  }
}

TEST(LocationPicker, OnlyListedOpenedLocationsCanBeEntered) {
  Levels_Database db = WithField("o");
  EXPECT_TRUE(LocationPicker::IsOpened(db, 0));
  EXPECT_FALSE(LocationPicker::IsOpened(db, 1));
  EXPECT_FALSE(LocationPicker::IsOpened(db, -1));
  EXPECT_FALSE(LocationPicker::IsOpened(db, Levels_Database::LOCATION_COUNT));
  EXPECT_EQ(LocationPicker::FirstLevelToPlay(db, 7), 0);
}

}  // namespace
