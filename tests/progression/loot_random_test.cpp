/*
 * Draws loot boxes for prepared players over many seeds and checks what comes out and what is
 * credited. A test seeds Random, builds a player record, hands it to a LootRandom and opens a box;
 * the draw changes that record directly and leaves its kinds and payload texts in two parallel
 * static lists. Because the lists are static, a test must read them before the next draw, and
 * tests clear them when done. Since random draws could pass by never reaching a case, several
 * tests also check that the interesting outcome did occur.
 */
#include "progression/loot_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/record_assets.h"

namespace {

using Kind = LootRandom::LootItemTables;
using Payload = LootRandom::Payload;

// One catalogue set serves the whole test program and is loaded on first use. If loading fails,
// the calling test fails and the next call tries again.
const Catalogues& Loaded() {
  static Catalogues c;
  if (!c.loaded()) {
    const std::string error = c.Load(Catalogues::DefaultDirectory());
    EXPECT_EQ(error, "");
  }
  return c;
}

// Counts the saves of a draw and keeps the record as it stood at each save.
class SaveWatch {
 public:
  // Subscribes under its own address, which the destructor uses to unsubscribe. The watched record
  // is not owned and must outlive the watch.
  explicit SaveWatch(const Game_Database* game) : game_(game) {
    // Stores a copy, not a reference, because the record may change after the save.
    GameDataManager::OnSaveData.Add(this, [this] { saved.push_back(*game_); });
  }
  ~SaveWatch() { GameDataManager::OnSaveData.Remove(this); }
  // A copy would share no subscription of its own, and its destructor would try to remove one that
  // was never added; the callback also holds this object's address.
  SaveWatch(const SaveWatch&) = delete;
  SaveWatch& operator=(const SaveWatch&) = delete;
  std::vector<Game_Database> saved;

 private:
  const Game_Database* game_;
};

// A new player: the authored start record.
Game_Database NewPlayer() {
  Game_Database g = RecordAssets::AuthoredGame();
  // Zero means the booster hint has not started yet, which the first booster won will change.
  g.boosterTrain = 0;
  return g;
}

// A player midway: tanks 0 to 3 owned with some parts raised and some boosters bought.
Game_Database MidPlayer() {
  Game_Database g = NewPlayer();
  for (int i = 0; i < 4; ++i) {
    TankItem& t = g.tankItems[static_cast<std::size_t>(i)];
    t.isOpened = t.isPurchased = true;
    // Over tanks 0 to 3 the power level runs 0, 1, 2, 0 and the armour level 1, 2, 0, 1, while the
    // engine is always at its top. The player thus has both parts that can still be raised and
    // parts that cannot.
    t.unlockPower = i % 3;
    t.unlockEngine = 2;
    t.unlockArmor = (i + 1) % 3;
    for (std::size_t j = 0; j < t.tankBoosters.size(); ++j) {
      // Tanks and slots alternate like a chessboard: tank 0 has slots 0, 2 and so on, tank 1 has
      // slots 1, 3 and so on. An owned booster's level follows its slot number, and an unowned one
      // stays at 0.
      t.tankBoosters[j].isPurchased = (i + static_cast<int>(j)) % 2 == 0;
      t.tankBoosters[j].upgradeLVL = t.tankBoosters[j].isPurchased ? static_cast<int>(j) % 5 : 0;
    }
  }
  return g;
}

// Every tank owned, every part at 2, every booster bought and at its last level.
Game_Database DonePlayer() {
  Game_Database g = NewPlayer();
  for (TankItem& t : g.tankItems) {
    t.isOpened = t.isPurchased = true;
    t.unlockPower = t.unlockEngine = t.unlockArmor = 2;
    for (TankBooster& b : t.tankBoosters) {
      b.isPurchased = true;
      // Levels count from 0, so the last one is one less than their number.
      b.upgradeLVL = BOOSTER_UPGRADE_LEVELS - 1;
    }
  }
  return g;
}

// The drawer keeps working on the caller's record through the pointer, so the record must live as
// long as the drawer and shows the credits afterwards.
LootRandom Drawer(Game_Database* g) {
  return LootRandom(g, &Loaded().Tank_DB, &Loaded().Booster_DB);
}

// The record with the drawn items put in by hand.
Game_Database Credited(Game_Database g, const std::vector<Kind>& kinds,
                       const std::vector<std::string>& loots) {
  // Repeats the crediting independently of LootRandom, from the two lists alone, so that both
  // results can be compared. g is a by-value copy, so the caller's starting record stays
  // untouched. The entry at index i in kinds belongs to the text at index i in loots.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    // Runs for currency texts too, where the result is ignored: "37" would decode as tank 37.
    const Payload p = LootRandom::Decode(loots[i]);
    switch (kinds[i]) {
      case Kind::Coins:
        g.coins += static_cast<float>(std::stoi(loots[i]));
        break;
      case Kind::Diamonds:
        g.diamonds += static_cast<float>(std::stoi(loots[i]));
        break;
      case Kind::UpgradeTank: {
        TankItem& t = g.tankItems.at(static_cast<std::size_t>(p.tank));
        // Parts are numbered from 1: power, engine, armour. Booster slots below use the same field
        // but count from 0.
        int* part = p.part == 1 ? &t.unlockPower : p.part == 2 ? &t.unlockEngine : &t.unlockArmor;
        ++*part;
        break;
      }
      case Kind::Booster:
        g.tankItems.at(static_cast<std::size_t>(p.tank))
            .tankBoosters.at(static_cast<std::size_t>(p.part))
            .isPurchased = true;
        // Only a hint that has not started moves to 1; later stages are kept.
        if (g.boosterTrain == 0) g.boosterTrain = 1;
        break;
      case Kind::UpgradeBooster:
        ++g.tankItems.at(static_cast<std::size_t>(p.tank))
              .tankBoosters.at(static_cast<std::size_t>(p.part))
              .upgradeLVL;
        break;
      case Kind::Tank:
        g.tankItems.at(static_cast<std::size_t>(p.tank)).isOpened = true;
        g.tankItems.at(static_cast<std::size_t>(p.tank)).isPurchased = true;
        break;
    }
  }
  return g;
}

struct RollCase {
  int box;
  int roll;
  Kind kind;
};

TEST(LootRandom, RollsWalkTheTablesWithBoundariesToTheLowerKind) {
  Game_Database g = NewPlayer();
  const LootRandom loot = Drawer(&g);
  // Ordered by box index, so that a case's box number picks its table.
  const std::vector<int>* tables[] = {&loot.smallTables, &loot.mediumTables, &loot.largeTables};
  const RollCase cases[] = {
      {0, 0, Kind::Coins},           {0, 15, Kind::Coins},           {0, 16, Kind::Diamonds},
      {0, 30, Kind::Diamonds},       {0, 31, Kind::UpgradeTank},     {0, 55, Kind::UpgradeTank},
      {0, 56, Kind::Booster},        {0, 100, Kind::Booster},        {1, 5, Kind::Coins},
      {1, 6, Kind::Diamonds},        {1, 10, Kind::Diamonds},        {1, 11, Kind::UpgradeTank},
      {1, 30, Kind::UpgradeTank},    {1, 31, Kind::Booster},         {1, 80, Kind::Booster},
      {1, 81, Kind::UpgradeBooster}, {1, 100, Kind::UpgradeBooster}, {2, 2, Kind::Coins},
      {2, 3, Kind::Diamonds},        {2, 5, Kind::UpgradeTank},      {2, 7, Kind::Booster},
      {2, 9, Kind::UpgradeBooster},  {2, 10, Kind::UpgradeBooster},  {2, 11, Kind::Tank},
      {2, 100, Kind::Tank},
  };
  // The weights add up along the table and a roll on a boundary stays with the lower kind. In the
  // small box coins end at 15, diamonds at 15 + 15 = 30, tank upgrades at 30 + 25 = 55 and
  // boosters at 55 + 45 = 100, so 30 is still diamonds and 31 is a tank upgrade.
  for (const RollCase& k : cases) {
    EXPECT_EQ(LootRandom::KindForRoll(*tables[k.box], k.roll), k.kind)
        << "box " << k.box << " roll " << k.roll;
  }
  // The tables are the ones the loot catalogue authors.
  for (int box = 0; box < LOOT_BOX_SIZES; ++box) {
    // Guards against the drawer's tables and the authored catalogue drifting apart.
    EXPECT_EQ(*tables[box], Loaded().Loot_DB.lootBoxes[static_cast<std::size_t>(box)].weights);
  }
}

// Holds a function and not a record, so that each seed starts from a freshly made player.
struct PlayerCase {
  const char* name;
  Game_Database (*make)();
};

// Over many seeds and three players: card counts, kinds at most once, only eligible kinds,
// amounts within the box's ranges, payloads naming something the player can win.
TEST(LootRandom, DrawsStayWithinWhatTheBoxAndThePlayerAllow) {
  const PlayerCase players[] = {{"new", NewPlayer}, {"mid", MidPlayer}, {"done", DonePlayer}};
  // Indexed by box: booster upgrades start with the medium box, and whole tanks come only from the
  // large one.
  const std::set<Kind> allowed[] = {
      {Kind::Coins, Kind::Diamonds, Kind::UpgradeTank, Kind::Booster},
      {Kind::Coins, Kind::Diamonds, Kind::UpgradeTank, Kind::Booster, Kind::UpgradeBooster},
      {Kind::Coins, Kind::Diamonds, Kind::UpgradeTank, Kind::Booster, Kind::UpgradeBooster,
       Kind::Tank}};
  for (const PlayerCase& pc : players) {
    for (int box = 0; box < LOOT_BOX_SIZES; ++box) {
      // Collects the different card counts seen over all seeds, to be judged after the loop.
      std::set<std::size_t> counts;
      for (uint64_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(std::string(pc.name) + " box " + std::to_string(box) + " seed " +
                     std::to_string(seed));
        Random::InitState(seed);
        Game_Database g = pc.make();
        // The draw credits g itself, so the payloads have to be judged against the record as it
        // was before.
        const Game_Database before = g;
        LootRandom loot = Drawer(&g);
        const int n = loot.RandomOpenLootBox(box);
        const auto& kinds = LootRandom::_lootTables;
        const auto& loots = LootRandom::_loots;
        ASSERT_EQ(kinds.size(), static_cast<std::size_t>(n));
        ASSERT_EQ(loots.size(), kinds.size());
        counts.insert(kinds.size());
        // The most cards a box may add to its basic two, by what the player can still win. The
        // small box counts tank upgrades and new boosters, and the medium one adds booster
        // upgrades. The large one counts all four kinds less one, but at least 1: with everything
        // open that is 4 - 1 = 3, so at most 5 cards.
        const int flags[] = {
            (loot.canUpgradeTank ? 1 : 0) + (loot.canGetBooster ? 1 : 0),
            (loot.canUpgradeTank ? 1 : 0) + (loot.canGetBooster ? 1 : 0) +
                (loot.canUpgradeBooster ? 1 : 0),
            std::max(1, (loot.canUpgradeTank ? 1 : 0) + (loot.canGetBooster ? 1 : 0) +
                            (loot.canUpgradeBooster ? 1 : 0) + (loot.canGetTank ? 1 : 0) - 1)};
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 2 + flags[box]);
        // A set drops duplicates, so equal sizes mean that no kind came out twice.
        EXPECT_EQ(std::set<Kind>(kinds.begin(), kinds.end()).size(), kinds.size());
        const LootBoxOdds& odds = Loaded().Loot_DB.lootBoxes[static_cast<std::size_t>(box)];
        for (std::size_t i = 0; i < kinds.size(); ++i) {
          EXPECT_TRUE(allowed[box].count(kinds[i])) << static_cast<int>(kinds[i]);
          const Payload p = LootRandom::Decode(loots[i]);
          // Null for a tank number outside the record, including the -1 of an undecodable text, so
          // the checks below fail instead of reading out of bounds.
          const TankItem* t =
              p.tank >= 0 && static_cast<std::size_t>(p.tank) < before.tankItems.size()
                  ? &before.tankItems[static_cast<std::size_t>(p.tank)]
                  : nullptr;
          // A part of -1 becomes a huge unsigned number here, which the slot < size checks turn
          // away.
          const auto slot = static_cast<std::size_t>(p.part);
          switch (kinds[i]) {
            case Kind::Coins:
              EXPECT_GE(std::stoi(loots[i]), odds.coins.min);
              EXPECT_LE(std::stoi(loots[i]), odds.coins.max);
              EXPECT_EQ(loot.credited.coinsCount, std::stoi(loots[i]));
              break;
            case Kind::Diamonds:
              EXPECT_GE(std::stoi(loots[i]), odds.diamonds.min);
              EXPECT_LE(std::stoi(loots[i]), odds.diamonds.max);
              EXPECT_EQ(loot.credited.diamondsCount, std::stoi(loots[i]));
              break;
            case Kind::UpgradeTank: {
              // ASSERT and not EXPECT, because the lines after it dereference t.
              ASSERT_TRUE(t && t->isPurchased) << loots[i];
              ASSERT_GE(p.part, 1);
              ASSERT_LE(p.part, 3);
              const int level = p.part == 1   ? t->unlockPower
                                : p.part == 2 ? t->unlockEngine
                                              : t->unlockArmor;
              // 2 is the top level of a part, so a part already there must not be drawn.
              EXPECT_LT(level, 2) << loots[i];
              break;
            }
            case Kind::Booster:
              ASSERT_TRUE(t && t->isPurchased && slot < t->tankBoosters.size()) << loots[i];
              EXPECT_FALSE(t->tankBoosters[slot].isPurchased) << loots[i];
              break;
            case Kind::UpgradeBooster:
              ASSERT_TRUE(t && t->isPurchased && slot < t->tankBoosters.size()) << loots[i];
              EXPECT_TRUE(t->tankBoosters[slot].isPurchased) << loots[i];
              // A booster at its last level has nothing left to upgrade.
              EXPECT_LT(t->tankBoosters[slot].upgradeLVL, BOOSTER_UPGRADE_LEVELS - 1);
              break;
            case Kind::Tank: {
              // The tank won must be the first one not owned. The search has no end check and
              // relies on a tank being drawn only when one is still missing.
              std::size_t lowest = 0;
              while (before.tankItems[lowest].isPurchased) ++lowest;
              EXPECT_EQ(loots[i], std::to_string(lowest));
              EXPECT_EQ(loot.credited.newTank, static_cast<int>(lowest));
              break;
            }
          }
        }
      }
      if (std::string(pc.name) == "done") {
        // Nothing left to win: exactly the two currencies.
        EXPECT_EQ(counts, std::set<std::size_t>{2});
      } else if (box < 2) {
        EXPECT_GT(counts.size(), 1u) << pc.name << " box " << box;  // the count does vary
      }
    }
  }
  LootRandom::ClearDrawn();
}

TEST(LootRandom, ASeedGivesTheSameDraw) {
  for (int box = 0; box < LOOT_BOX_SIZES; ++box) {
    std::vector<std::string> first;
    for (int run = 0; run < 2; ++run) {
      // Seed and record are both renewed for the second run; the first draw has used up random
      // numbers and credited its own record.
      Random::InitState(77);
      Game_Database g = MidPlayer();
      LootRandom loot = Drawer(&g);
      loot.RandomOpenLootBox(box);
      std::vector<std::string> drawn;
      for (std::size_t i = 0; i < LootRandom::_loots.size(); ++i) {
        // Kind and payload are joined, so a difference in either one or in their order shows up.
        drawn.push_back(std::to_string(static_cast<int>(LootRandom::_lootTables[i])) + ":" +
                        LootRandom::_loots[i]);
      }
      // The first run is compared with itself and passes; the second run is the actual check.
      if (run == 0) first = drawn;
      EXPECT_EQ(drawn, first) << "box " << box;
    }
  }
  LootRandom::ClearDrawn();
}

TEST(LootRandom, AKindComesOutAtMostOnceAndARepeatAddsNothing) {
  Random::InitState(3);
  Game_Database g = MidPlayer();
  LootRandom loot = Drawer(&g);
  // OpenLootBox is called directly here, so the box has to be chosen by hand and the lists emptied
  // first.
  loot.lootBoxIndex = 1;
  LootRandom::ClearDrawn();
  // The return value tells whether the kind was there already: false for a new card, true for a
  // repeat that adds nothing.
  EXPECT_FALSE(loot.OpenLootBox(Kind::Coins));
  EXPECT_FALSE(loot.OpenLootBox(Kind::Diamonds));
  EXPECT_TRUE(loot.OpenLootBox(Kind::Coins));
  EXPECT_EQ(LootRandom::_lootTables, (std::vector<Kind>{Kind::Coins, Kind::Diamonds}));
  EXPECT_EQ(LootRandom::_loots.size(), 2u);
  LootRandom::ClearDrawn();
  EXPECT_TRUE(LootRandom::_lootTables.empty());
  EXPECT_TRUE(LootRandom::_loots.empty());
}

// Everything drawn is in the record by the one save, and nothing else changed.
TEST(LootRandom, EverythingIsCreditedBeforeTheOneSave) {
  const PlayerCase players[] = {{"new", NewPlayer}, {"mid", MidPlayer}};
  // Gathers the kinds over all players, boxes and seeds, to show at the end that every branch of
  // the crediting was compared.
  std::set<Kind> seen;
  for (const PlayerCase& pc : players) {
    for (int box = 0; box < LOOT_BOX_SIZES; ++box) {
      for (uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(std::string(pc.name) + " box " + std::to_string(box) + " seed " +
                     std::to_string(seed));
        Random::InitState(seed);
        Game_Database g = pc.make();
        const Game_Database before = g;
        LootRandom loot = Drawer(&g);
        // Declared after g, so it is destroyed first and unsubscribes while the record still
        // exists.
        SaveWatch watch(&g);
        loot.RandomOpenLootBox(box);
        seen.insert(LootRandom::_lootTables.begin(), LootRandom::_lootTables.end());
        const Game_Database expected =
            Credited(before, LootRandom::_lootTables, LootRandom::_loots);
        EXPECT_TRUE(g.SameStoredFields(expected));
        ASSERT_EQ(watch.saved.size(), 1u);
        // The copy was taken during the save, so an item credited only afterwards would be missing
        // from it, even though g looks right by now.
        EXPECT_TRUE(watch.saved[0].SameStoredFields(expected));
      }
    }
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(LOOT_KIND_COUNT));  // every kind was tried
  LootRandom::ClearDrawn();
}

TEST(LootRandom, TheFirstBoosterWonStartsTheHintOnce) {
  // 0 is a hint not yet started; 1 and 2 are later stages that a win must leave as they are.
  for (int train : {0, 1, 2}) {
    bool sawBooster = false;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
      Random::InitState(seed);
      Game_Database g = DonePlayer();  // one booster left to win: tank 3, slot 2
      // Puts the slot back to unowned at level 0 but keeps its name. As it is the one booster
      // missing, any booster card must be this one.
      g.tankItems[3].tankBoosters[2] = TankBooster{g.tankItems[3].tankBoosters[2].name, false, 0};
      g.boosterTrain = train;
      LootRandom loot = Drawer(&g);
      loot.RandomOpenLootBox(0);
      const auto& kinds = LootRandom::_lootTables;
      const bool won = std::find(kinds.begin(), kinds.end(), Kind::Booster) != kinds.end();
      EXPECT_EQ(g.tankItems[3].tankBoosters[2].isPurchased, won);
      // The hint moves only from 0 to 1, and only on a win: with train 2 the value stays 2 whether
      // or not the booster came.
      EXPECT_EQ(g.boosterTrain, won && train == 0 ? 1 : train) << train;
      EXPECT_EQ(loot.credited.firstBoosterWon, won && train == 0) << train;
      sawBooster = sawBooster || won;
    }
    // Without at least one win in the 30 seeds, the checks above would have tested only the case
    // where nothing changes.
    EXPECT_TRUE(sawBooster);
  }
  LootRandom::ClearDrawn();
}

TEST(LootRandom, ALargeBoxWithOnlyTanksLeftGivesTheLowestTank) {
  bool sawTank = false;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Random::InitState(seed);
    Game_Database g = DonePlayer();
    // Tanks 0 to 5 stay complete and the rest are taken away with their boosters, since boosters
    // and upgrades are drawn only for owned tanks. That leaves tanks as the one thing to win
    // besides currency.
    for (std::size_t i = 6; i < g.tankItems.size(); ++i) {
      g.tankItems[i].isOpened = g.tankItems[i].isPurchased = false;
      for (TankBooster& b : g.tankItems[i].tankBoosters) b = TankBooster{b.name, false, 0};
    }
    LootRandom loot = Drawer(&g);
    // Two cards out of three possible kinds, so a tank takes the place of one of the currencies.
    ASSERT_EQ(loot.RandomOpenLootBox(2), 2);
    EXPECT_TRUE(loot.canGetTank);
    EXPECT_FALSE(loot.canUpgradeTank || loot.canGetBooster || loot.canUpgradeBooster);
    for (Kind k : LootRandom::_lootTables) {
      EXPECT_TRUE(k == Kind::Coins || k == Kind::Diamonds || k == Kind::Tank);
    }
    // newTank stays negative when the draw brought no tank.
    if (loot.credited.newTank >= 0) {
      sawTank = true;
      // Of the missing tanks the lowest number is given, and tank 7 must remain unowned.
      EXPECT_EQ(loot.credited.newTank, 6);
      EXPECT_TRUE(g.tankItems[6].isOpened && g.tankItems[6].isPurchased);
      EXPECT_FALSE(g.tankItems[7].isPurchased);
    }
  }
  EXPECT_TRUE(sawTank);
  LootRandom::ClearDrawn();
}

std::string Printf(const char* format, double v) {
  char buf[64];
  // snprintf cuts a longer text at the buffer's size, so it cannot overrun it.
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// Every tank and part, in every way a single-precision value can be written as text.
TEST(LootRandom, PayloadsDecodeByRoundingInEveryTextForm) {
  bool truncationWouldFail = false;
  for (int tank = 0; tank <= 9; ++tank) {
    for (int part = 0; part <= 9; ++part) {
      // Built in single precision on purpose: tenths such as 0.3 have no exact binary value, which
      // is what makes decoding delicate.
      const float value = static_cast<float>(tank) + static_cast<float>(part) * 0.1f;
      const double wide = value;
      // The same number as short, exact and fixed-point text. For tank 2, part 3 the value lies
      // just below 2.3, so the longer forms read 2.2999999... while the short one reads 2.3, and
      // all must decode to {2, 3}.
      const std::string forms[] = {LootRandom::Encode(tank, part), Printf("%.9g", wide),
                                   Printf("%.17g", wide), Printf("%.1f", wide),
                                   Printf("%.7f", wide)};
      for (const std::string& text : forms) {
        EXPECT_EQ(LootRandom::Decode(text), (Payload{tank, part})) << text;
      }
      // Shows what cutting off would do: 2.2999999... times 10 is 22.999999..., which truncates to
      // 22 and gives part 2 instead of 3.
      const double tenths = std::stod(Printf("%.17g", wide)) * 10.0;
      if (static_cast<int>(tenths) % 10 != part) truncationWouldFail = true;
    }
  }
  EXPECT_EQ(LootRandom::Encode(2, 3), "2.3");
  // Part 0 is written without a decimal point, and such a whole number reads back as a tank with
  // part 0.
  EXPECT_EQ(LootRandom::Encode(4, 0), "4");
  EXPECT_TRUE(truncationWouldFail);  // the table does hold values that truncate wrongly
  EXPECT_EQ(LootRandom::Decode("37"), (Payload{37, 0}));
  // Text that is empty, not a number, negative or followed by other characters decodes to -1 for
  // both fields, which matches no tank and no part.
  for (const char* bad : {"", "x", "1.3x", "-1.3", "nan"}) {
    EXPECT_EQ(LootRandom::Decode(bad), (Payload{-1, -1})) << bad;
  }
}

}  // namespace
