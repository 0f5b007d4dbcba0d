/*
 * Checks how the next battle follows from the mode, location and level just played and the number
 * of levels in that location. The story moves on level by level, then location by location. After
 * the last Mountain level, and throughout the arcade mode, a draw from 0 to 2 picks Field, Desert
 * or Forest. One test scripts the draws to check each pick, and the other uses the game's own
 * generator with a fixed seed.
 */
#include "state/next_battle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/random.h"

namespace {

using Mode = GlobalManager::GameMode;
using Loc = GlobalManager::Location;

// Hands out the given draws in order and counts how many were taken.
struct ScriptedDraws {
  std::vector<int> values;
  size_t taken = 0;
  // Past the end of the list it gives -1, which is no location, and taken stops growing.
  int operator()() { return taken < values.size() ? values[taken++] : -1; }
};

}  // namespace

TEST(NextBattle, FollowsTheStoryThenPlaysArcadeMapsInTheArcadeMode) {
  struct Case {
    const char* name;
    Mode mode;
    Loc location;
    // A location is finished once level reaches levels, whatever that number is: Desert moves on
    // at 8 of 8 just as at 10 of 10, and level 1 of 0 counts too.
    int level, levels;
    // A draw equal to the current location is thrown away and made again. From Desert, {1, 1, 0,
    // 2} gives Desert twice and then Field, so three draws are taken and the 2 stays unused.
    std::vector<int> draws;
    Mode nextMode;
    Loc nextLocation;
    // Entering or staying in the arcade mode leaves the level as it was: Mountain 10 with a draw
    // of 0 gives level 10 and the scene "Arcade Field".
    int nextLevel;
    const char* scene;
    size_t drawsTaken;
  };
  // clang-format off
  const Case cases[] = {
      {"story mid-location",  Mode::Story, Loc::Field,    4,  10, {2}, Mode::Story, Loc::Field,    5,  "Story Field 5",     0},
      {"story mid-Jungle",    Mode::Story, Loc::Jungle,   3,  10, {},  Mode::Story, Loc::Jungle,   4,  "Story Jungle 4",    0},
      {"story mid-Mountain",  Mode::Story, Loc::Mountain, 9,  10, {},  Mode::Story, Loc::Mountain, 10, "Story Mountain 10", 0},
      {"last of Field",       Mode::Story, Loc::Field,    10, 10, {},  Mode::Story, Loc::Desert,   1,  "Story Desert 1",    0},
      {"Desert 10 of 10",     Mode::Story, Loc::Desert,   10, 10, {},  Mode::Story, Loc::Forest,   1,  "Story Forest 1",    0},
      {"last of Desert",      Mode::Story, Loc::Desert,   8,  8,  {},  Mode::Story, Loc::Forest,   1,  "Story Forest 1",    0},
      {"last of Forest",      Mode::Story, Loc::Forest,   10, 10, {},  Mode::Story, Loc::Jungle,   1,  "Story Jungle 1",    0},
      // The end panel has just opened Mountain: the story goes on there, no draw is taken.
      {"last of Jungle",      Mode::Story, Loc::Jungle,   10, 10, {1}, Mode::Story, Loc::Mountain, 1,  "Story Mountain 1",  0},
      // A location without level records counts as finished.
      {"Field without levels", Mode::Story, Loc::Field,   1,  0,  {},  Mode::Story, Loc::Desert,   1,  "Story Desert 1",    0},
      {"Jungle without levels", Mode::Story, Loc::Jungle, 1,  0,  {},  Mode::Story, Loc::Mountain, 1,  "Story Mountain 1",  0},
      // The story is done: one draw, the level stays, and the arcade mode takes over.
      {"last of Mountain",    Mode::Story, Loc::Mountain, 10, 10, {0}, Mode::Arcade, Loc::Field,   10, "Arcade Field",      1},
      {"last of Mountain, 2", Mode::Story, Loc::Mountain, 10, 10, {2, 0}, Mode::Arcade, Loc::Forest, 10, "Arcade Forest",   1},
      {"arcade, first draw differs", Mode::Arcade, Loc::Desert, 1, 10, {2}, Mode::Arcade, Loc::Forest, 1, "Arcade Forest",  1},
      {"arcade re-draws the current", Mode::Arcade, Loc::Desert, 1, 10, {1, 1, 0, 2}, Mode::Arcade, Loc::Field, 1, "Arcade Field", 3},
      {"arcade after the story", Mode::Arcade, Loc::Forest, 10, 10, {2, 1}, Mode::Arcade, Loc::Desert, 10, "Arcade Desert", 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDraws draws{c.draws};
    // std::ref passes on this very object, so the draws are counted in the local draws.taken even
    // if the callable is copied on the way.
    NextBattle next = NextBattle::After(c.mode, c.location, c.level, c.levels, std::ref(draws));
    EXPECT_EQ(next.mode, c.nextMode);
    EXPECT_EQ(next.location, c.nextLocation);
    EXPECT_EQ(next.level, c.nextLevel);
    EXPECT_EQ(next.scene, c.scene);
    EXPECT_EQ(draws.taken, c.drawsTaken);
    // The scene is always the one the next battle's selection names.
    EXPECT_EQ(next.scene, GlobalManager::BattleSceneName(next.mode, next.location, next.level));
  }
}

TEST(NextBattle, TheGamesRandomPicksEachOtherFirstThreeLocation) {
  // The fixed seed makes every run draw the same sequence.
  Random::InitState(11);
  bool seen[3] = {};
  for (int i = 0; i < 60; ++i) {
    NextBattle next = NextBattle::After(Mode::Arcade, Loc::Forest, 1, 10);
    ASSERT_TRUE(next.location == Loc::Field || next.location == Loc::Desert) << next.scene;
    // The assertion above leaves only Field and Desert, so the index is 0 or 1. Forest is the
    // current location and must not come up in any of the 60 rounds.
    seen[static_cast<int>(next.location)] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}
