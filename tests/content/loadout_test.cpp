/*
 * Tests how a chosen tank, upgrade level and boosters are put onto a player's record.
 * ApplyLoadoutTo works on the record and tank tables it is handed, so the small two-tank data
 * built here is enough for it, and PlaceLoadoutBoosters likewise takes its own catalogue.
 * ApplyLoadout changes state that outlives a test: its test loads a real battle and has to undo
 * the loadout at the end.
 */
#include "content/loadout.h"

#include <gtest/gtest.h>

#include "state/booster_database.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "state/tank_data.h"
#include "support/test_game.h"

namespace {

// Two tanks with tables of different lengths, so a clamp to the wrong table shows.
Tank_Data TwoTanks() {
  Tank_Data data;
  data.tankDataItems.resize(2);
  data.tankDataItems[1].tankPowerItems.resize(5);
  data.tankDataItems[1].tankEngineItems.resize(3);
  data.tankDataItems[1].tankArmorItems.resize(4);
  return data;
}

Game_Database TwoTankRecord() {
  Game_Database game;
  game.tankItems.resize(2);
  // Tank 0 starts out owned and tank 1 does not, so a test can see the purchase.
  game.tankItems[0].isOpened = game.tankItems[0].isPurchased = true;
  return game;
}

}  // namespace

TEST(Loadout, BuysSelectsAndClampsEveryUpgradeToItsTable) {
  Tank_Data data = TwoTanks();
  struct Case {
    int upgrades, power, engine, armor;
  };
  // Levels count from 0, so tables of 5, 3 and 4 entries stop at 4, 2 and 3. Asking for 3 gives 3,
  // 2 and 3: just the engine is cut.
  for (Case c : {Case{0, 0, 0, 0}, Case{2, 2, 2, 2}, Case{3, 3, 2, 3}, Case{1 << 30, 4, 2, 3}}) {
    SCOPED_TRACE(c.upgrades);
    Game_Database game = TwoTankRecord();
    ASSERT_TRUE(ApplyLoadoutTo(&game, data, 1, c.upgrades));
    EXPECT_EQ(game.selectedTank, 1);
    EXPECT_TRUE(game.tankItems[1].isOpened);
    EXPECT_TRUE(game.tankItems[1].isPurchased);
    EXPECT_EQ(game.tankItems[1].unlockPower, c.power);
    EXPECT_EQ(game.tankItems[1].unlockEngine, c.engine);
    EXPECT_EQ(game.tankItems[1].unlockArmor, c.armor);
  }
}

TEST(Loadout, KeepsWhatIsLeftAtMinusOne) {
  Tank_Data data = TwoTanks();
  Game_Database game = TwoTankRecord();
  game.selectedTank = 1;
  game.tankItems[1].unlockPower = 1;
  // Upgrades alone go to the saved tank; the tank alone keeps its levels.
  ASSERT_TRUE(ApplyLoadoutTo(&game, data, -1, 2));
  EXPECT_EQ(game.tankItems[1].unlockEngine, 2);
  ASSERT_TRUE(ApplyLoadoutTo(&game, data, 0, -1));
  EXPECT_EQ(game.selectedTank, 0);
  EXPECT_EQ(game.tankItems[1].unlockPower, 2);
  EXPECT_EQ(game.tankItems[0].unlockPower, 0);
}

TEST(Loadout, ATankOutsideTheCatalogueLogsAndChangesNothing) {
  Tank_Data data = TwoTanks();
  // 2 is the first index past the two tanks, and -5 shows that not every negative number means
  // keeping the saved tank.
  for (int tank : {2, 99, -5}) {
    SCOPED_TRACE(tank);
    Game_Database game = TwoTankRecord();
    const Game_Database before = game;
    LogCapture log;
    EXPECT_FALSE(ApplyLoadoutTo(&game, data, tank, 3));
    EXPECT_TRUE(log.Contains("is not in the catalogue"));
    EXPECT_TRUE(game.SameStoredFields(before));
  }
}

TEST(Loadout, ASaveFileReadAtBattleStartDoesNotUndoIt) {
  // Whatever happens below, the tests after this one play without the loadout.
  struct Off {
    // off is declared before game and so is destroyed after it, also when an ASSERT leaves the
    // test early.
    ~Off() {
      ApplyLoadout(-1, -1);
      RecordAssets::ResetToAuthored();
    }
  } off;
  TestGame game;
  int last = static_cast<int>(Catalogues::Shared().Tank_DB.tankDataItems.size()) - 1;
  ASSERT_GT(last, 0);
  // The loadout is set before the record is reset, so the levels checked at the end have to come
  // from its being applied again during Load or the frames that follow.
  ApplyLoadout(last, 1 << 30);
  // What the player's file would bring back: the starting tank.
  RecordAssets::ResetToAuthored();
  game.Load("Story Field 1");
  game.RunSeconds(0.5);
  const Game_Database& db = RecordAssets::Game();
  EXPECT_EQ(db.selectedTank, last);
  const TankItem& item = db.tankItems[static_cast<size_t>(last)];
  const TankDataItem& data = Catalogues::Shared().Tank_DB.tankDataItems[static_cast<size_t>(last)];
  EXPECT_TRUE(item.isPurchased);
  EXPECT_EQ(item.unlockPower, static_cast<int>(data.tankPowerItems.size()) - 1);
  EXPECT_EQ(item.unlockArmor, static_cast<int>(data.tankArmorItems.size()) - 1);
}

TEST(Loadout, BoostersFillTheCellsInOrderAndUnknownNamesStayEmpty) {
  Booster_Database catalogue;
  catalogue.boosterItems.resize(2);
  catalogue.boosterItems[0].name = BoosterNames::SHIELD;
  catalogue.boosterItems[1].name = BoosterNames::AIR_STRIKE;
  TankItem tank;
  tank.selectedBooster = {BoosterNames::AIR_STRIKE, BoosterNames::SHIELD, BoosterNames::AIR_STRIKE};
  tank.tankBoosters = {{BoosterNames::SHIELD, false, 0}, {BoosterNames::AIR_STRIKE, false, 2}};

  // The cells beyond the list are emptied, and the booster left out of it is not bought.
  EXPECT_TRUE(PlaceLoadoutBoosters(&tank, catalogue, {BoosterNames::SHIELD}));
  EXPECT_EQ(tank.selectedBooster, (std::vector<std::string>{BoosterNames::SHIELD, "", ""}));
  EXPECT_TRUE(tank.tankBoosters[0].isPurchased);
  EXPECT_FALSE(tank.tankBoosters[1].isPurchased);

  LogCapture log;
  // One unknown name makes the call return false, yet the names around it are still placed in
  // their own cells.
  EXPECT_FALSE(PlaceLoadoutBoosters(&tank, catalogue,
                                    {BoosterNames::AIR_STRIKE, "Laser", BoosterNames::SHIELD}));
  EXPECT_EQ(tank.selectedBooster,
            (std::vector<std::string>{BoosterNames::AIR_STRIKE, "", BoosterNames::SHIELD}));
  EXPECT_TRUE(tank.tankBoosters[1].isPurchased);
  EXPECT_EQ(tank.tankBoosters[1].upgradeLVL, 2);
  EXPECT_TRUE(log.Contains("Laser"));
}
