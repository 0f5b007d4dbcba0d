/*
 * Checks the JSON text form of the game and levels records: what ToText writes and what Apply does
 * when it lays a text over a record in memory. The tests build authored records with Authored,
 * copy them, apply a text to the copy and compare fields. Apply also takes the authored record,
 * because array entries the text lacks are completed from it, while a key missing inside an entry
 * keeps what the copy held. A text of the wrong shape or type is refused whole with an error
 * naming the place; a number out of range is brought into range and logged instead.
 */
#include "state/record_json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "state/booster_database.h"
#include "state/game_state.h"
#include "support/test_game.h"

namespace {

// A small authored start: three tanks with two boosters each, five locations of two levels.
struct Authored {
  Game_Database game;
  Levels_Database levels;
  Authored() {
    game.version = "1.0";
    game.coins = 500;
    game.diamonds = 20;
    for (int i = 0; i < 3; ++i) {
      TankItem t;
      t.name = "Tank " + std::to_string(i + 1);
      // Only the first tank starts opened and purchased, so the tests can tell a kept true (tank
      // 0) from a kept false (tanks 1 and 2).
      t.isOpened = t.isPurchased = (i == 0);
      t.tankBoosters = {{BoosterNames::SHIELD, false, 0}, {BoosterNames::REPAIR_KIT, false, 0}};
      game.tankItems.push_back(t);
    }
    const char* names[] = {"Field", "Desert", "Forest", "Jungle", "Mountain"};
    for (int l = 0; l < 5; ++l) {
      levels.locations.push_back({names[l], l == 0});
      // LevelsOf gives a pointer to the list of location l, so the push lands in the record
      // itself. Names run from "Field1" to "Mountain2", and "Field1" alone is opened.
      for (int n = 0; n < 2; ++n)
        levels.LevelsOf(l)->push_back(
            {std::string(names[l]) + std::to_string(n + 1), l == 0 && n == 0, false, 0});
    }
  }
};

// Lists the keys in the order they stand in the text. This needs ordered_json: the plain
// nlohmann::json sorts keys by name, so a changed order would go unseen.
std::vector<std::string> Keys(const nlohmann::ordered_json& o) {
  std::vector<std::string> k;
  for (auto& [key, value] : o.items()) k.push_back(key);
  return k;
}

}  // namespace

// Compares whole texts, so a change of key name, order, spacing or number form fails here. Float
// fields keep a fraction even when whole (120 gives 120.0), while int fields such as playerLevel
// do not.
TEST(RecordJson, SmallRecordsGiveTheExpectedCompactText) {
  Game_Database g;
  g.version = "1.2";
  g.coins = 120;
  g.diamonds = 3.5f;
  g.playerLevel = 2;
  g.experience = 10;
  g.smallLootBoxCount = 1;
  g.lootBoxTrained = true;
  g.boosterTrain = 1;
  TankItem t;
  t.name = "T";
  t.isOpened = t.isPurchased = true;
  t.unlockPower = 1;
  t.unlockEngine = 2;
  // Empty slots are written as "" and not dropped, so a slot's position in the array survives.
  t.selectedBooster = {BoosterNames::SHIELD, "", ""};
  t.tankBoosters = {{BoosterNames::SHIELD, true, 2}};
  g.tankItems = {t};
  EXPECT_EQ(RecordJson::ToText(g),
            R"({"version":"1.2","adsDesactivate":false,"selectedTank":0,"coins":120.0,)"
            R"("diamonds":3.5,"playerLevel":2,"experience":10.0,"experienceAdd":0.0,)"
            R"("smallLootBoxCount":1,"mediumLootBoxCount":0,"largeLootBoxCount":0,)"
            R"("lootBoxTrained":true,"boosterTrain":1,"tankItems":[{"name":"T","isOpened":true,)"
            R"("isPurchased":true,"unlockPower":1,"unlockEngine":2,"unlockArmor":0,)"
            R"("selectedBooster":["Shield","",""],"tankBoosters":[{"name":"Shield",)"
            R"("isPurchased":true,"upgradeLVL":2}]}]})");

  // Lists with no levels are still written as [], so the text carries all five level keys even
  // though only one location is present.
  Levels_Database l;
  l.arcadeModeOpened = true;
  l.locations = {{"Field", true}};
  l.fieldLevels = {{"F1", true, true, 3}};
  EXPECT_EQ(RecordJson::ToText(l),
            R"({"arcadeModeOpened":true,"locations":[{"name":"Field","opened":true}],)"
            R"("fieldLevels":[{"name":"F1","opened":true,"passed":true,"stars":3}],)"
            R"("desertLevels":[],"forestLevels":[],"jungleLevels":[],"mountainLevels":[]})");
}

// Parses the text back and looks at the last tank, booster, location and level, so entries beyond
// the first are known to be written with all their keys too.
TEST(RecordJson, KeysFollowTheDeclarationOrderOfFullRecords) {
  Authored a;
  auto g = nlohmann::ordered_json::parse(RecordJson::ToText(a.game));
  EXPECT_EQ(Keys(g),
            (std::vector<std::string>{
                "version", "adsDesactivate", "selectedTank", "coins", "diamonds", "playerLevel",
                "experience", "experienceAdd", "smallLootBoxCount", "mediumLootBoxCount",
                "largeLootBoxCount", "lootBoxTrained", "boosterTrain", "tankItems"}));
  EXPECT_EQ(
      Keys(g["tankItems"][2]),
      (std::vector<std::string>{"name", "isOpened", "isPurchased", "unlockPower", "unlockEngine",
                                "unlockArmor", "selectedBooster", "tankBoosters"}));
  EXPECT_EQ(Keys(g["tankItems"][2]["tankBoosters"][1]),
            (std::vector<std::string>{"name", "isPurchased", "upgradeLVL"}));
  auto l = nlohmann::ordered_json::parse(RecordJson::ToText(a.levels));
  EXPECT_EQ(Keys(l), (std::vector<std::string>{"arcadeModeOpened", "locations", "fieldLevels",
                                               "desertLevels", "forestLevels", "jungleLevels",
                                               "mountainLevels"}));
  EXPECT_EQ(Keys(l["locations"][4]), (std::vector<std::string>{"name", "opened"}));
  EXPECT_EQ(Keys(l["mountainLevels"][1]),
            (std::vector<std::string>{"name", "opened", "passed", "stars"}));
}

TEST(RecordJson, RoundTripKeepsEveryStoredValue) {
  Authored a;
  Game_Database g = a.game;
  g.version = "2.3.1";
  g.adsDesactivate = true;
  g.selectedTank = 2;
  g.coins = 0.1f;  // not a whole number: the text must still read back to the same float
  // 16777216 is 2 to the 24th, the end of the range in which a float holds every whole number
  // exactly.
  g.diamonds = 16777216;
  g.playerLevel = 7;
  g.experience = 33.25f;
  g.experienceAdd = 12;
  g.smallLootBoxCount = 4;
  g.mediumLootBoxCount = 5;
  g.largeLootBoxCount = 6;
  g.lootBoxTrained = true;
  g.boosterTrain = 2;
  // The quotes have to be escaped in JSON and the last two bytes are not ASCII; both must come
  // back unchanged.
  g.tankItems[2].name = "Tigr \"big\" \xD0\x9F";
  g.tankItems[2].unlockArmor = 4;
  g.tankItems[2].PlaceBooster(1, BoosterNames::REPAIR_KIT);
  g.tankItems[2].tankBoosters[1] = {BoosterNames::REPAIR_KIT, true, 3};
  Levels_Database l = a.levels;
  l.arcadeModeOpened = true;
  l.WinLevel(0, 2, 3);
  l.mountainLevels[1] = {"Top", true, true, 2};

  // The targets start from the authored values, not from g and l. A changed field that ToText
  // leaves out or Apply fails to read therefore shows up as a difference.
  Game_Database gBack = a.game;
  Levels_Database lBack = a.levels;
  std::string error;
  ASSERT_TRUE(RecordJson::Apply(RecordJson::ToText(g), a.game, &gBack, &error)) << error;
  ASSERT_TRUE(RecordJson::Apply(RecordJson::ToText(l), a.levels, &lBack, &error)) << error;
  EXPECT_TRUE(gBack.SameStoredFields(g));
  EXPECT_TRUE(lBack.SameStoredFields(l));
  EXPECT_EQ(gBack.coins, 0.1f);
}

// Three texts are applied in turn to the same g, so each starts from what the one before left. The
// unknown key futureField is passed over without failing. Entries of tankItems are matched by
// position, not by name, which is why the third one can rename tank 2 and leave its boosters in
// place.
TEST(RecordJson, PresentKeysOverrideAndMissingOnesKeepTheRecord) {
  Authored a;
  Game_Database g = a.game;
  std::string error;
  ASSERT_TRUE(RecordJson::Apply(
      R"({"coins":75,"playerLevel":3,"futureField":[1,2],)"
      R"("tankItems":[{"isPurchased":true},{"unlockPower":2},{"name":"Renamed"}]})",
      a.game, &g, &error))
      << error;
  EXPECT_EQ(g.coins, 75);
  EXPECT_EQ(g.playerLevel, 3);
  EXPECT_EQ(g.diamonds, 20);    // authored
  EXPECT_EQ(g.version, "1.0");  // authored
  EXPECT_EQ(g.tankItems[0].name, "Tank 1");
  EXPECT_TRUE(g.tankItems[0].isOpened);
  EXPECT_EQ(g.tankItems[1].unlockPower, 2);
  EXPECT_FALSE(g.tankItems[1].isPurchased);
  EXPECT_EQ(g.tankItems[2].name, "Renamed");
  ASSERT_EQ(g.tankItems[2].tankBoosters.size(), 2u);
  EXPECT_EQ(g.tankItems[2].tankBoosters[1].name, BoosterNames::REPAIR_KIT);

  // An entry missing a key keeps what the record held at that place, not the authored value.
  g.tankItems[1].unlockEngine = 4;
  // The empty object changes nothing; it fills place 0 so that the second entry lands on tank 1.
  ASSERT_TRUE(RecordJson::Apply(R"({"tankItems":[{},{"unlockArmor":1}]})", a.game, &g, &error));
  EXPECT_EQ(g.tankItems[1].unlockEngine, 4);
  EXPECT_EQ(g.tankItems[1].unlockArmor, 1);

  // null strings read as empty ones.
  ASSERT_TRUE(RecordJson::Apply(
      R"({"version":null,"tankItems":[{"selectedBooster":[null,"Shield"]}]})", a.game, &g, &error));
  EXPECT_EQ(g.version, "");
  // The text gave two entries: null became "" and the missing third slot was filled, so the list
  // stays three long.
  EXPECT_EQ(g.tankItems[0].selectedBooster,
            (std::vector<std::string>{"", BoosterNames::SHIELD, ""}));
}

// Arrays come out at their full length whatever the text holds: three tanks, two boosters, three
// selected slots, five locations, two levels. Missing entries at the end are added and surplus
// ones at the end are dropped.
TEST(RecordJson, ShortArraysAreCompletedAndLongOnesCut) {
  Authored a;
  Game_Database g = a.game;
  // The authored tank 2 is closed. If Apply kept the entry in memory instead of taking the
  // authored one, the comparison with a.game.tankItems[2] below would fail.
  g.tankItems[2].isOpened = true;  // a value in memory that the short file does not mention
  std::string error;
  ASSERT_TRUE(RecordJson::Apply(
      R"({"tankItems":[{"name":"A","unlockPower":3,"selectedBooster":["Shield"],)"
      R"("tankBoosters":[{"name":"Shield","isPurchased":true,"upgradeLVL":1}]}]})",
      a.game, &g, &error))
      << error;
  ASSERT_EQ(g.tankItems.size(), 3u);
  EXPECT_EQ(g.tankItems[0].unlockPower, 3);
  EXPECT_EQ(g.tankItems[0].selectedBooster,
            (std::vector<std::string>{BoosterNames::SHIELD, "", ""}));
  ASSERT_EQ(g.tankItems[0].tankBoosters.size(), 2u);
  EXPECT_TRUE(g.tankItems[0].tankBoosters[0].isPurchased);
  EXPECT_EQ(g.tankItems[0].tankBoosters[1], (TankBooster{BoosterNames::REPAIR_KIT, false, 0}));
  EXPECT_EQ(g.tankItems[1], a.game.tankItems[1]);
  EXPECT_EQ(g.tankItems[2], a.game.tankItems[2]);  // completed from the authored record

  std::string tank =
      R"({"name":"X","selectedBooster":["a","b","c","d"],"tankBoosters":[{},{},{}]})";
  // Index 3 fits the four tanks of this text but not the three that are kept, so selectedTank has
  // to be judged against the length after the cut.
  std::string many =
      R"({"selectedTank":3,"tankItems":[)" + tank + "," + tank + "," + tank + "," + tank + "]}";
  ASSERT_TRUE(RecordJson::Apply(many, a.game, &g, &error)) << error;
  ASSERT_EQ(g.tankItems.size(), 3u);
  EXPECT_EQ(g.tankItems[2].selectedBooster, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(g.tankItems[2].tankBoosters.size(), 2u);
  EXPECT_EQ(g.selectedTank, 0);  // the fourth tank is gone: back to the first

  Levels_Database l = a.levels;
  // Three cases in one text: two locations of five, which leaves the rest to be completed; four
  // field levels where two exist, so the entry with stars 3 is dropped; and an empty desertLevels,
  // which gets the whole authored list.
  ASSERT_TRUE(RecordJson::Apply(
      R"({"locations":[{"name":"Field","opened":true},{"name":"Desert","opened":true}],)"
      R"("fieldLevels":[{"opened":true,"passed":true,"stars":2},{},{},{"stars":3}],"desertLevels":[]})",
      a.levels, &l, &error))
      << error;
  ASSERT_EQ(l.locations.size(), 5u);
  EXPECT_TRUE(l.locations[1].opened);
  EXPECT_EQ(l.locations[4], a.levels.locations[4]);
  ASSERT_EQ(l.fieldLevels.size(), 2u);
  EXPECT_EQ(l.fieldLevels[0].stars, 2);
  EXPECT_EQ(l.desertLevels, a.levels.desertLevels);
}

// Apply is all or nothing: on a refusal it returns false and fills the error, and the record keeps
// the values it had before the call.
TEST(RecordJson, FaultyTextsLeaveTheRecordUntouched) {
  Authored a;
  struct Case {
    const char* text;
    const char* field;  // what the error must name
  };
  // Types are not converted: true is no number, 1 is no bool and 1.5 is no index. A text without a
  // single known key is refused as well, so a levels text given to a game record fails instead of
  // passing as a change of nothing. For nested values the error gives the full path, with array
  // indexes.
  const std::vector<Case> game = {
      {"", "JSON"},
      {"{\"coins\":5", "JSON"},
      {"[1,2]", "object"},
      {"{}", "none of the record's fields"},
      {R"({"arcadeModeOpened":true})", "none of the record's fields"},
      {R"({"coins":"many"})", "coins"},
      {R"({"diamonds":1e999})", "JSON"},  // beyond a double: the parser refuses it
      {R"({"experienceAdd":true})", "experienceAdd"},
      {R"({"selectedTank":1.5})", "selectedTank"},
      {R"({"lootBoxTrained":1})", "lootBoxTrained"},
      {R"({"version":7})", "version"},
      {R"({"tankItems":{}})", "tankItems"},
      {R"({"tankItems":[5]})", "tankItems[0]"},
      {R"({"tankItems":[{"isOpened":"yes"}]})", "tankItems[0].isOpened"},
      {R"({"tankItems":[{"selectedBooster":[5]}]})", "tankItems[0].selectedBooster[0]"},
  };
  for (auto& c : game) {
    Game_Database g = a.game;
    // 9 differs from the authored 500, so the check below catches a reset to the authored record
    // as well as a value taken from the text.
    g.coins = 9;
    std::string error;
    EXPECT_FALSE(RecordJson::Apply(c.text, a.game, &g, &error)) << c.text;
    EXPECT_NE(error.find(c.field), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(g.coins, 9) << c.text;
    EXPECT_TRUE(g.tankItems == a.game.tankItems) << c.text;
  }
  const std::vector<Case> levels = {
      {R"({"arcadeModeOpened":"no"})", "arcadeModeOpened"},
      {R"({"coins":5})", "none of the record's fields"},
      {R"({"locations":[{"opened":1}]})", "locations[0].opened"},
      {R"({"jungleLevels":"none"})", "jungleLevels"},
  };
  for (auto& c : levels) {
    Levels_Database l = a.levels;
    std::string error;
    EXPECT_FALSE(RecordJson::Apply(c.text, a.levels, &l, &error)) << c.text;
    EXPECT_NE(error.find(c.field), std::string::npos) << c.text << " -> " << error;
    EXPECT_TRUE(l.SameStoredFields(a.levels)) << c.text;
  }
}

TEST(RecordJson, OutOfRangeValuesComeToTheNearestValidOne) {
  Authored a;
  // The numbers are the values expected after Apply, in the column order of the rows. Fields the
  // text leaves alone repeat the start: 500 coins, 20 diamonds, player level 1 and zeros.
  struct Case {
    const char* text;
    float coins, diamonds, experience;
    int selectedTank, playerLevel, smallBoxes, largeBoxes, boosterTrain, unlockPower, upgrade;
  };
  // 1e39 fits a double but not a float, whose largest value is about 3.4e38, and still comes to
  // MAX; 1e999 in the test above fits neither and is refused. A selectedTank outside the list goes
  // to 0 from both sides, so 9 does not become 2, while boosterTrain 3 does stop at its upper end,
  // 2.
  const float MAX = RecordJson::MAX_AMOUNT;
  // Everything else of the file still applies: the range faults are mended one by one.
  const std::vector<Case> cases = {
      {R"({"coins":-1,"diamonds":7})", 0, 7, 0, 0, 1, 0, 0, 0, 0, 0},
      {R"({"diamonds":1e39})", 500, MAX, 0, 0, 1, 0, 0, 0, 0, 0},
      {R"({"coins":1e19})", MAX, 20, 0, 0, 1, 0, 0, 0, 0, 0},
      {R"({"experience":-0.5,"coins":12})", 12, 20, 0, 0, 1, 0, 0, 0, 0, 0},
      {R"({"selectedTank":-1})", 500, 20, 0, 0, 1, 0, 0, 0, 0, 0},
      {R"({"selectedTank":9})", 500, 20, 0, 0, 1, 0, 0, 0, 0, 0},
      {R"({"playerLevel":0})", 500, 20, 0, 0, 1, 0, 0, 0, 0, 0},
      {R"({"smallLootBoxCount":100000000000000000000,"largeLootBoxCount":-2})", 500, 20, 0, 0, 1,
       std::numeric_limits<int>::max(), 0, 0, 0, 0},
      {R"({"boosterTrain":3})", 500, 20, 0, 0, 1, 0, 0, 2, 0, 0},
      {R"({"tankItems":[{"unlockPower":-1,"tankBoosters":[{"upgradeLVL":-3}]}]})", 500, 20, 0, 0, 1,
       0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Game_Database g = a.game;
    std::string error;
    // Made anew for each row and before Apply, so a row passes only if its own text caused a log
    // line.
    LogCapture log;
    ASSERT_TRUE(RecordJson::Apply(c.text, a.game, &g, &error)) << c.text << " -> " << error;
    EXPECT_TRUE(log.Contains("Save:")) << c.text << ": a mended value is logged";
    EXPECT_EQ(g.coins, c.coins) << c.text;
    EXPECT_EQ(g.diamonds, c.diamonds) << c.text;
    EXPECT_EQ(g.experience, c.experience) << c.text;
    EXPECT_EQ(g.selectedTank, c.selectedTank) << c.text;
    EXPECT_EQ(g.playerLevel, c.playerLevel) << c.text;
    EXPECT_EQ(g.smallLootBoxCount, c.smallBoxes) << c.text;
    EXPECT_EQ(g.largeLootBoxCount, c.largeBoxes) << c.text;
    EXPECT_EQ(g.boosterTrain, c.boosterTrain) << c.text;
    EXPECT_EQ(g.tankItems[0].unlockPower, c.unlockPower) << c.text;
    EXPECT_EQ(g.tankItems[0].tankBoosters[0].upgradeLVL, c.upgrade) << c.text;
  }
  Levels_Database l = a.levels;
  std::string error;
  // Stars range from 0 to 3, so 4 becomes 3 and -1 becomes 0.
  ASSERT_TRUE(
      RecordJson::Apply(R"({"fieldLevels":[{"stars":4},{"stars":-1}]})", a.levels, &l, &error))
      << error;
  ASSERT_GE(l.fieldLevels.size(), 2u);
  EXPECT_EQ(l.fieldLevels[0].stars, 3);
  EXPECT_EQ(l.fieldLevels[1].stars, 0);
}

// Widened to a double, 0.1f would print as 0.10000000149011612. The searched texts include the
// comma after the number, so such a longer form does not match "0.1,".
TEST(RecordJson, AmountsAreWrittenInTheShortestFormThatReadsBack) {
  Authored a;
  struct Case {
    float value;
    const char* text;
  };
  for (Case c : {Case{0.1f, "\"coins\":0.1,"}, Case{1234.5f, "\"coins\":1234.5,"},
                 Case{16777216.0f, "\"coins\":16777216.0,"},
                 Case{RecordJson::MAX_AMOUNT, "\"coins\":2000000000.0,"}}) {
    Game_Database g = a.game;
    g.coins = c.value;
    std::string text = RecordJson::ToText(g);
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    Game_Database back = a.game;
    std::string error;
    // The limit itself counts as in range, so no mending may be logged. Floats of this size are
    // 128 apart and 2000000000 is a multiple of 128, so it is held exactly.
    LogCapture log;
    ASSERT_TRUE(RecordJson::Apply(text, a.game, &back, &error)) << error;
    EXPECT_EQ(back.coins, c.value);
    EXPECT_FALSE(log.Contains("Save:")) << text << ": the largest amount reads back as itself";
  }
}
