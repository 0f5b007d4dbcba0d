/*
 * Checks the start records the game ships with: what a new player owns, how a faulty file is
 * reported, and whether the lists line up with the catalogues. Parse fills records that the caller
 * owns and explains a failure through its error text. MatchCatalogues and the catalogues' Load
 * report the other way round, with an empty text for success.
 */
#include "state/record_assets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/file_store.h"
#include "state/booster_database.h"
#include "state/catalogues.h"

TEST(RecordAssets, ShippedStartIsANewPlayer) {
  Game_Database g;
  Levels_Database l;
  auto text = FileStore::ReadAll(RecordAssets::DefaultPath());
  ASSERT_TRUE(text);
  std::string error;
  // The file name is only a label for error messages; the content comes from the text already
  // read.
  ASSERT_TRUE(RecordAssets::Parse(*text, "start_records.json", &g, &l, &error)) << error;

  ASSERT_EQ(g.tankItems.size(), 10u);
  EXPECT_TRUE(g.tankItems[0].isOpened && g.tankItems[0].isPurchased);
  for (size_t i = 1; i < g.tankItems.size(); ++i)
    EXPECT_FALSE(g.tankItems[i].isOpened || g.tankItems[i].isPurchased) << i;
  const std::vector<std::string> boosters = {
      BoosterNames::SHIELD, BoosterNames::REPAIR_KIT, BoosterNames::FAST_RELOAD,
      BoosterNames::POWER_INCREASE, BoosterNames::AIR_STRIKE};
  for (auto& t : g.tankItems) {
    ASSERT_EQ(t.tankBoosters.size(), boosters.size());
    // Compared by position, so the order of the boosters counts as much as their names. Each one
    // starts locked at level 0.
    for (size_t k = 0; k < boosters.size(); ++k)
      EXPECT_EQ(t.tankBoosters[k], (TankBooster{boosters[k], false, 0}));
    EXPECT_EQ(t.selectedBooster, (std::vector<std::string>{"", "", ""}));
  }
  EXPECT_EQ(g.selectedTank, 0);
  EXPECT_EQ(g.playerLevel, 1);
  EXPECT_TRUE(RecordVersion::Parse(g.version));

  ASSERT_EQ(l.locations.size(), 5u);
  const char* names[] = {"Field", "Desert", "Forest", "Jungle", "Mountain"};
  for (int loc = 0; loc < 5; ++loc) {
    EXPECT_EQ(l.locations[loc].name, names[loc]);
    EXPECT_EQ(l.locations[loc].opened, loc == 0);
    ASSERT_EQ(l.LevelsOf(loc)->size(), 10u);
    for (int n = 0; n < 10; ++n) {
      const StoryLevel& lv = (*l.LevelsOf(loc))[n];
      EXPECT_EQ(lv.opened, loc == 0 && n == 0) << names[loc] << n;
      EXPECT_FALSE(lv.passed);
      EXPECT_EQ(lv.stars, 0);
    }
  }
  EXPECT_FALSE(l.arcadeModeOpened);
  // Ten tanks and the five boosters match. One tank fewer, or a booster list cut down to one, must
  // give a message.
  EXPECT_EQ(RecordAssets::MatchCatalogues(10, boosters), "");
  EXPECT_NE(RecordAssets::MatchCatalogues(9, boosters), "");
  EXPECT_NE(RecordAssets::MatchCatalogues(10, {BoosterNames::SHIELD}), "");
}

TEST(RecordAssets, FaultsNameTheFileAndFieldAndChangeNothing) {
  auto base = nlohmann::json::parse(*FileStore::ReadAll(RecordAssets::DefaultPath()));
  struct Case {
    const char* field;
    std::function<void(nlohmann::json&)> edit;
  };
  // Several edits leave a well-formed file that breaks a rule between fields: both records sharing
  // one asset name, the same booster twice, a first tank that is not owned, or 11 opened levels
  // where a location has 10. Erasing entry 4 leaves four locations of the five required.
  const std::vector<Case> cases = {
      {"version", [](auto& j) { j["version"] = "one"; }},
      {"coins", [](auto& j) { j.erase("coins"); }},
      {"diamonds", [](auto& j) { j["diamonds"] = -5; }},
      {"coins", [](auto& j) { j["coins"] = 2.5; }},
      {"gameAssetName", [](auto& j) { j["levelsAssetName"] = j["gameAssetName"]; }},
      {"boosters[1]", [](auto& j) { j["boosters"][1] = BoosterNames::SHIELD; }},
      {"tanks", [](auto& j) { j["tanks"] = nlohmann::json::array(); }},
      {"tanks[0]", [](auto& j) { j["tanks"][0]["isPurchased"] = false; }},
      {"tanks[3].isOpened", [](auto& j) { j["tanks"][3]["isOpened"] = "no"; }},
      {"locations", [](auto& j) { j["locations"].erase(4); }},
      {"locations[2].name", [](auto& j) { j["locations"][2]["name"] = "Swamp"; }},
      {"locations[1].openedLevels", [](auto& j) { j["locations"][1]["openedLevels"] = 11; }},
      {"locations[0]", [](auto& j) { j["locations"][0]["opened"] = false; }},
      {"levelsPerLocation", [](auto& j) { j["levelsPerLocation"] = 0; }},
  };
  for (auto& c : cases) {
    // Each case edits its own copy of the shipped file, which is valid, so the edit is the only
    // fault that Parse can find.
    nlohmann::json j = base;
    c.edit(j);
    Game_Database g;
    // A marker value: a failed Parse must leave it in place, and both records' lists empty, rather
    // than hand back a half-filled record.
    g.coins = 3;
    Levels_Database l;
    std::string error;
    EXPECT_FALSE(RecordAssets::Parse(j.dump(), "start.json", &g, &l, &error)) << c.field;
    // rfind with position 0 tests that the message starts this way. The colon after the field
    // keeps "tanks" from matching a message about "tanks[0]".
    EXPECT_EQ(error.rfind(std::string("start.json: ") + c.field + ":", 0), 0u)
        << c.field << " -> " << error;
    EXPECT_EQ(g.coins, 3);
    EXPECT_TRUE(g.tankItems.empty() && l.locations.empty());
  }
  Game_Database g;
  Levels_Database l;
  std::string error;
  // Valid JSON, but a list where an object is needed.
  EXPECT_FALSE(RecordAssets::Parse("[]", "start.json", &g, &l, &error));
  EXPECT_FALSE(RecordAssets::Load("/nonexistent/start.json", &error));
  EXPECT_NE(error.find("/nonexistent/start.json"), std::string::npos);
}

TEST(RecordAssets, StartRecordMatchesTheShippedCatalogues) {
  // Entry i of the tank list and entry j of each booster list stand for the same catalogue
  // entries, so both must have the same lengths and booster order.
  Catalogues catalogues;
  ASSERT_EQ(catalogues.Load(Catalogues::DefaultDirectory()), "");
  std::vector<std::string> boosters;
  // The names are collected in catalogue order, because saved boosters are matched to catalogue
  // entries by position.
  for (auto& b : catalogues.Booster_DB.boosterItems) boosters.push_back(b.name);
  std::string error;
  ASSERT_TRUE(RecordAssets::Load(RecordAssets::DefaultPath(), &error)) << error;
  // Only the catalogue side is passed in, as a tank count and the booster names. The other side is
  // the start record that Load has just read.
  EXPECT_EQ(RecordAssets::MatchCatalogues(catalogues.Tank_DB.tankDataItems.size(), boosters), "");
}
