/*
 * Checks the rules the records keep by themselves, with no save manager or file involved: balances
 * and their events, booster cells, opening of levels, version texts and session parameters. Most
 * tests build a record in memory, call a method and compare its fields. The currency events and
 * Params are static, so the tests that touch them remove their listeners or call Reset before they
 * end.
 */
#include "state/game_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/booster_database.h"

namespace {
// Stands in for a screen that reacts to an event. Each event gets its own instance, which keeps
// the counts apart.
struct Listener : Object {
  int calls = 0;
  void Hit() { ++calls; }
};

// Two levels are the fewest that give a location both a level with one after it and a last level.
// Only location 0 and its first level start opened.
Levels_Database TwoLevelsPerLocation() {
  Levels_Database l;
  for (int loc = 0; loc < Levels_Database::LOCATION_COUNT; ++loc) {
    l.locations.push_back({"L" + std::to_string(loc), loc == 0});
    *l.LevelsOf(loc) = {{"a", loc == 0, false, 0}, {"b", false, false, 0}};
  }
  return l;
}
}  // namespace

TEST(GameDatabase, AddPropertiesAddInsteadOfReplacing) {
  Game_Database g;
  g.coins = 120;
  g.diamonds = 7;
  // With an argument the call adds to the balance, 120 + 5 = 125, and without one it just returns
  // it. A negative amount takes away: 7 - 2 = 5.
  g.AddCoins(5);
  g.AddDiamonds(-2);
  EXPECT_EQ(g.AddCoins(), 125);
  EXPECT_EQ(g.coins, 125);
  EXPECT_EQ(g.AddDiamonds(), 5);
}

TEST(GameDatabase, MinusHelpersSubtractAndRaiseTheirOwnEvent) {
  Game_Database g;
  g.coins = 100;
  g.diamonds = 10;
  g.MinusCoins(30);  // nobody listens: it just subtracts
  EXPECT_EQ(g.coins, 70);

  Listener coins, emerald;
  Game_Database::OnCoinsChanged.Add(&coins, &Listener::Hit);
  Game_Database::OnEmeraldChanged.Add(&emerald, &Listener::Hit);
  g.MinusCoins(80);  // no balance check here: buyers compare the price first
  g.MinusDisamonds(4);
  g.MinusDisamonds(1);
  Game_Database::OnCoinsChanged.Remove(&coins);
  Game_Database::OnEmeraldChanged.Remove(&emerald);
  // 70 - 80 gives -10, and 10 - 4 - 1 gives 5. The coin event counts once because the first
  // MinusCoins came before the listener was added.
  EXPECT_EQ(g.coins, -10);
  EXPECT_EQ(g.diamonds, 5);
  EXPECT_EQ(coins.calls, 1);
  EXPECT_EQ(emerald.calls, 2);
}

TEST(TankItemBoosters, ABoosterStandsInOneCellOnly) {
  TankItem t;
  EXPECT_EQ(t.selectedBooster, (std::vector<std::string>{"", "", ""}));
  t.PlaceBooster(0, BoosterNames::SHIELD);
  t.PlaceBooster(1, BoosterNames::AIR_STRIKE);
  t.PlaceBooster(2, BoosterNames::SHIELD);
  EXPECT_EQ(t.selectedBooster,
            (std::vector<std::string>{"", BoosterNames::AIR_STRIKE, BoosterNames::SHIELD}));
  t.PlaceBooster(1, "");  // emptying one cell leaves the others
  EXPECT_EQ(t.selectedBooster, (std::vector<std::string>{"", "", BoosterNames::SHIELD}));
  // The cells are 0 to 2. An index on either side of that is ignored and changes no cell.
  t.PlaceBooster(3, BoosterNames::REPAIR_KIT);
  t.PlaceBooster(-1, BoosterNames::REPAIR_KIT);
  EXPECT_EQ(t.selectedBooster, (std::vector<std::string>{"", "", BoosterNames::SHIELD}));
}

TEST(LevelsDatabase, WinningOpensTheNextLevelOrLocation) {
  Levels_Database l = TwoLevelsPerLocation();
  ASSERT_TRUE(l.WinLevel(0, 1, 2));
  EXPECT_TRUE(l.fieldLevels[0].passed);
  EXPECT_EQ(l.fieldLevels[0].stars, 2);
  EXPECT_TRUE(l.fieldLevels[1].opened);
  EXPECT_FALSE(l.locations[1].opened);

  ASSERT_TRUE(l.WinLevel(0, 1, 1));  // a worse result keeps the best stars
  EXPECT_EQ(l.fieldLevels[0].stars, 2);

  ASSERT_TRUE(l.WinLevel(0, 2, 3));  // last Field level: Desert and its first level open
  EXPECT_TRUE(l.locations[1].opened);
  EXPECT_TRUE(l.desertLevels[0].opened);
  EXPECT_FALSE(l.desertLevels[1].opened);

  Levels_Database before = l;
  ASSERT_TRUE(l.WinLevel(4, 2, 3));  // last Mountain level: nothing beyond
  EXPECT_TRUE(l.mountainLevels[1].passed);
  // Puts back the one entry that the win was allowed to change, so the comparison with the earlier
  // copy shows that nothing else did.
  l.mountainLevels[1] = before.mountainLevels[1];
  EXPECT_TRUE(l.SameStoredFields(before));

  // Locations run from 0 to 4 and levels here from 1 to 2. Anything outside returns false and
  // leaves the record as it was.
  EXPECT_FALSE(l.WinLevel(5, 1, 3));
  EXPECT_FALSE(l.WinLevel(0, 3, 3));
  EXPECT_FALSE(l.WinLevel(0, 0, 3));
  EXPECT_TRUE(l.SameStoredFields(before));
}

TEST(RecordVersion, TwoToFourDottedNumbers) {
  struct Case {
    const char* text;
    int count;  // 0: not a version
    int last;
  };
  // Zero is a valid part, but an empty part, a sign, a space or a letter is not. The last entry
  // has a part too large for a 32-bit number and must be refused, not wrapped round.
  const std::vector<Case> cases = {
      {"1.0", 2, 0},
      {"2.3.1", 3, 1},
      {"10.20.30.40", 4, 40},
      {"0.0.0.0", 4, 0},
      {"1", 0, 0},
      {"", 0, 0},
      {"1.2.3.4.5", 0, 0},
      {"1..2", 0, 0},
      {"1.2.", 0, 0},
      {".1.2", 0, 0},
      {"1.-2", 0, 0},
      {"1.2a", 0, 0},
      {" 1.2", 0, 0},
      {"1.99999999999", 0, 0},
  };
  for (auto& c : cases) {
    auto v = RecordVersion::Parse(c.text);
    EXPECT_EQ(v ? v->count : 0, c.count) << c.text;
    if (v) {
      EXPECT_EQ(v->parts[v->count - 1], c.last) << c.text;
    }
  }
}

TEST(Params, PlacementIsKeptAcrossReadsAndResetClearsAll) {
  Params::adsPlacement(6);
  Params::giftBoxCounter = 1;
  EXPECT_EQ(Params::adsPlacement(), 6);
  Params::Reset();
  EXPECT_EQ(Params::adsPlacement(), 0);
  EXPECT_EQ(Params::giftBoxCounter, 0);
}
