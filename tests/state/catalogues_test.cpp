/*
 * Checks that the authored JSON catalogues load, agree with each other and keep their balance
 * rules, and that a faulty file is refused with a message naming file and field. The fault tests
 * copy the authored files into a temporary folder, change something there, load that folder and
 * compare the whole message. Load fills one Catalogues object and returns an empty string on
 * success, while LoadAll does the same for the shared set. Many expected numbers come from
 * neighbouring authored values, so a change to the data can require a change here. The last two
 * tests alter a loaded object in memory instead of a file.
 */
#include "state/catalogues.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/templates.h"
#include "state/booster_database.h"
#include "support/test_game.h"

using nlohmann::json;

namespace {

// The files a CatalogueCopy starts with. A catalogue that Load needs but this list lacks would be
// absent from the copied folder, and every test that loads a copy would then report the wrong
// fault.
const char* const FILES[] = {Catalogues::TANKS_FILE,         Catalogues::ENEMIES_FILE,
                             Catalogues::PLAYER_LEVELS_FILE, Catalogues::BOOSTERS_FILE,
                             Catalogues::REWARDS_FILE,       Catalogues::LOOT_TABLE_FILE,
                             Catalogues::SHOP_FILE};

// A file that cannot be opened gives an empty string, which json::parse then rejects by throwing,
// so a wrong path still stops the test.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Opening the stream truncates the file, so the old content is replaced whole. The stream closes
// on return, which flushes the text before the next read.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
}

// Reads from the default directory and not from a copy, so it still gives the untouched content
// after a copy has been edited.
json Authored(const std::string& file) {
  return json::parse(ReadText(Catalogues::DefaultDirectory() + "/" + file));
}

// A folder holding a copy of the authored catalogues, for editing one field at a time.
class CatalogueCopy {
 public:
  CatalogueCopy() {
    // Goes through the parser instead of copying bytes, so an authored file that is not valid JSON
    // throws here, before any edit is made.
    for (const char* f : FILES) WriteText(dir_.file(f), Authored(f).dump(2));
  }
  const std::string& dir() const { return dir_.path(); }
  std::string file(const std::string& name) const { return dir_.file(name); }
  json Read(const std::string& name) const { return json::parse(ReadText(file(name))); }
  // Replaces the whole file. A test therefore reads the document, edits it in memory and writes
  // all of it back.
  void Write(const std::string& name, const json& j) const { WriteText(file(name), j.dump(2)); }

 private:
  TempDir dir_;
};

// A location's enemies, told apart by the name's last word.
std::string LocationOf(const std::string& name) {
  // Compares the end of the name: "Enemy Tank 10 Snow" gives "Snow", and "Enemy Tank 6" matches no
  // tag and gives "Field". The size test comes first because the subtraction is unsigned and would
  // wrap for a name shorter than the tag. "Enemy Tank Pvp 1" also falls through to "Field", which
  // is why the balance test leaves it out by name.
  for (const char* tag : {"Sand", "Snow", "Jungle", "Mountain"}) {
    const std::string t = tag;
    if (name.size() > t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0) return t;
  }
  return "Field";
}

}  // namespace

TEST(Catalogues, AuthoredFilesLoadWithTheAgreedSizes) {
  Catalogues c;
  // An assertion rather than an expectation: the checks below index into the lists, which a failed
  // load leaves empty.
  ASSERT_EQ(c.Load(Catalogues::DefaultDirectory()), "");
  EXPECT_TRUE(c.loaded());
  EXPECT_EQ(c.Tank_DB.tankDataItems.size(), 10u);
  EXPECT_EQ(c.Enemy_DB.enemyTanks.size(), 28u);
  EXPECT_EQ(c.PlayerLevel_DB.playerLevelsItem.size(), 30u);
  EXPECT_EQ(c.Rewards_DB.rewardsCount(), 10);
  EXPECT_EQ(c.Loot_DB.lootItems.size(), 6u);
  ASSERT_EQ(c.Booster_DB.boosterItems.size(), 5u);
  const std::vector<std::string> boosters = {
      BoosterNames::SHIELD, BoosterNames::REPAIR_KIT, BoosterNames::FAST_RELOAD,
      BoosterNames::POWER_INCREASE, BoosterNames::AIR_STRIKE};
  EXPECT_EQ(c.Booster_DB.BoosterNames(), boosters);
  for (std::size_t j = 0; j < boosters.size(); ++j) {
    // IndexOf must be the inverse of the name list, so that a slot number and a name lead to the
    // same booster.
    EXPECT_EQ(c.Booster_DB.IndexOf(boosters[j]), static_cast<int>(j));
  }
  // Parallel arrays across files.
  for (const TankDataItem& t : c.Tank_DB.tankDataItems) {
    // Stops the test before the loop below reads past a shorter list.
    ASSERT_EQ(t.tankBoosterDatas.size(), 5u) << t.name;
    for (std::size_t j = 0; j < 5; ++j) {
      EXPECT_EQ(t.tankBoosterDatas[j].name, boosters[j]) << t.name;
      // Entry j of a tank belongs to booster j, and its upgrades pair with that booster's levels
      // one to one, so the two lengths must match.
      EXPECT_EQ(t.tankBoosterDatas[j].upgradeBoosters.size(),
                c.Booster_DB.boosterItems[j].upgrade.size());
    }
  }
}

TEST(Catalogues, SpecialEnemyNamesSitAtTheirIndexes) {
  Catalogues c;
  ASSERT_EQ(c.Load(Catalogues::DefaultDirectory()), "");
  const auto& e = c.Enemy_DB.enemyTanks;
  EXPECT_EQ(e[5].name, "Enemy Tank 6");
  EXPECT_EQ(e[9].name, "Enemy Tank 10");
  EXPECT_EQ(e[15].name, "Enemy Tank 10 Snow");
  // Reads the same entry through the enum. Since names are unique, this and the check above
  // together pin EnemyTank10Snow to 15.
  EXPECT_EQ(e[static_cast<int>(IndexEnemy::EnemyTank10Snow)].name, "Enemy Tank 10 Snow");
  EXPECT_EQ(e[static_cast<int>(IndexEnemy::BossTank2Mountain)].name, "Boss Tank 2 Mountain");
  EXPECT_EQ(e[27].name, "Enemy Tank Pvp 1");
  // The driving part looks up the first match and the gun part the last: they must agree.
  for (std::size_t i = 0; i < e.size(); ++i) {
    // Both searches return i only if the name occurs once. If entries 2 and 7 shared a name, the
    // first search would give 2 for entry 7 and the last search would give 7 for entry 2.
    EXPECT_EQ(c.Enemy_DB.FirstIndexOf(e[i].name), static_cast<int>(i));
    EXPECT_EQ(c.Enemy_DB.LastIndexOf(e[i].name), static_cast<int>(i));
  }
  EXPECT_EQ(c.Enemy_DB.FirstIndexOf("Enemy Tank 11"), -1);
  EXPECT_EQ(e[9].look.gunCount, 2);
  EXPECT_EQ(e[15].look.gunCount, 2);
  EXPECT_EQ(e[21].look.gunCount, 1);
  // The list has 28 entries, so 28 is one past the last index, and the lookup must answer with an
  // empty name instead of reading beyond the end.
  EXPECT_EQ(EnemyTankName(static_cast<IndexEnemy>(28)), "");
  EXPECT_EQ(IndexEnemyName(IndexEnemy::EnemyTank1Sand), "EnemyTank1Sand");
}

TEST(Catalogues, AuthoredRosterRisesSmoothly) {
  Catalogues c;
  ASSERT_EQ(c.Load(Catalogues::DefaultDirectory()), "");
  const auto& tanks = c.Tank_DB.tankDataItems;
  EXPECT_EQ(tanks[0].openPrice, 0);
  EXPECT_EQ(tanks[0].buyPrice, 0);
  int doubles = 0, triples = 0;
  for (std::size_t i = 0; i < tanks.size(); ++i) {
    // Tank i opens at level i + 1, so the first is open at level 1 and the tenth at level 10.
    EXPECT_EQ(tanks[i].levelOpen, static_cast<int>(i) + 1);
    // Adding a bool adds 1 when it is true, so these two sums count the tanks that carry each
    // flag.
    doubles += tanks[i].isDoubleShot;
    triples += tanks[i].isTripleShot;
    // Two earlier tanks are needed for a comparison, and i - 2 would wrap below zero for the first
    // two. With buy prices 0 and 600 the first step is 600, so the third tank must cost at least
    // 1200.
    if (i >= 2) {
      // Each step up the roster costs at least as much more as the step before it.
      EXPECT_GE(tanks[i].buyPrice - tanks[i - 1].buyPrice,
                tanks[i - 1].buyPrice - tanks[i - 2].buyPrice)
          << tanks[i].name;
      EXPECT_GE(tanks[i].openPrice - tanks[i - 1].openPrice,
                tanks[i - 1].openPrice - tanks[i - 2].openPrice)
          << tanks[i].name;
    }
    for (std::size_t n = 1; n < 5; ++n) {
      // Stricter than the loader, which accepts a health equal to that of the level before. The
      // authored armour has to improve at each level.
      EXPECT_GT(tanks[i].tankArmorItems[n].health, tanks[i].tankArmorItems[n - 1].health);
    }
  }
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(triples, 1);

  const auto& levels = c.PlayerLevel_DB.playerLevelsItem;
  // The same rule as for prices, applied to experience: the increase from one level to the next
  // may stay equal but not shrink.
  for (std::size_t i = 2; i < levels.size(); ++i) {
    EXPECT_GE(levels[i].ExpToNextLevel - levels[i - 1].ExpToNextLevel,
              levels[i - 1].ExpToNextLevel - levels[i - 2].ExpToNextLevel)
        << "level " << i + 1;
  }
}

TEST(Catalogues, BossesOutgunTheirLocation) {
  Catalogues c;
  ASSERT_EQ(c.Load(Catalogues::DefaultDirectory()), "");
  const auto& e = c.Enemy_DB.enemyTanks;
  int bosses = 0;
  for (const auto& boss : e) {
    if (!boss.IsBoss()) continue;
    ++bosses;
    for (const auto& other : e) {
      // A boss is measured only against the regular enemies of its own location, so one from an
      // early location may be weaker than regular enemies met later.
      if (other.IsBoss() || LocationOf(other.name) != LocationOf(boss.name)) continue;
      if (other.name == "Enemy Tank Pvp 1") continue;
      // Health must be more than double that of each regular enemy there, while coins and
      // experience need only be higher.
      EXPECT_GT(boss.health, 2 * other.health) << boss.name << " vs " << other.name;
      EXPECT_GT(boss.coins, other.coins) << boss.name << " vs " << other.name;
      EXPECT_GT(boss.experience, other.experience) << boss.name << " vs " << other.name;
    }
  }
  EXPECT_EQ(bosses, 7);
  // The story gets harder location by location: regular enemies hit harder and last longer on
  // average than in the location before.
  const std::vector<std::string> order = {"Field", "Sand", "Snow", "Jungle", "Mountain"};
  // Starting from zero means the first location only has to have positive averages. After that
  // each location is compared with the one just before it.
  float healthBefore = 0, damageBefore = 0;
  for (const std::string& location : order) {
    float health = 0, damage = 0;
    int n = 0;
    for (const auto& x : e) {
      if (x.IsBoss() || x.name == "Enemy Tank Pvp 1" || LocationOf(x.name) != location) continue;
      health += x.health;
      damage += x.damage;
      ++n;
    }
    // Guards the divisions below against zero, and catches a location in the list that LocationOf
    // does not return for any regular enemy.
    ASSERT_GT(n, 0) << location;
    EXPECT_GT(health / n, healthBefore) << location;
    EXPECT_GT(damage / n, damageBefore) << location;
    healthBefore = health / n;
    damageBefore = damage / n;
  }
  // The arcade unlocks types 0..6 one after another: each is tougher than the one before.
  for (int i = 1; i < ARCADE_ENEMY_TYPES; ++i) {
    EXPECT_GT(e[i].health, e[i - 1].health) << e[i].name;
  }
}

TEST(Catalogues, CalendarHasBoxesOnDaysFiveAndTen) {
  Catalogues c;
  ASSERT_EQ(c.Load(Catalogues::DefaultDirectory()), "");
  for (int d = 0; d < c.Rewards_DB.rewardsCount(); ++d) {
    const RewardItem& r = c.Rewards_DB.GetReward(d);
    // The index counts from zero, so 4 is day five and 9 is day ten.
    const auto expected = d == 4   ? RewardItem::RewardType::MediumLootBox
                          : d == 9 ? RewardItem::RewardType::LargeLootBox
                                   : RewardItem::RewardType::Diamonds;
    EXPECT_EQ(r.Type, expected) << "day " << d + 1;
    EXPECT_GT(r.Amount, 0);
  }
  // Has to exist before the calls below so that their messages are captured. An index outside the
  // calendar, on either side, gives a reward with amount 0 and does not fail.
  LogCapture log;
  EXPECT_EQ(c.Rewards_DB.GetReward(10).Amount, 0);
  EXPECT_EQ(c.Rewards_DB.GetReward(-1).Amount, 0);
  EXPECT_TRUE(log.Contains("no reward for day index 10"));
}

// One edit to one file and the message it must cause. The expected text leaves out the file path,
// which the test puts in front because the temporary folder is known only at run time. Erase does
// not use value, so those rows pass an empty string.
struct BrokenCase {
  const char* file;
  enum Op { Set, Erase, Swap } op;
  const char* pointer;
  const char* value;  // JSON text for Set, the second pointer for Swap
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BrokenCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const BrokenCase& k, std::ostream* os) {
  *os << k.file << " " << k.pointer;
}

class CataloguesBroken : public ::testing::TestWithParam<BrokenCase> {};

// Applies the edit to a fresh copy of the catalogues and loads that copy. The message is compared
// in full, so rewording a check in the loader means updating the rows below.
TEST_P(CataloguesBroken, NamesTheFileAndTheField) {
  const BrokenCase& k = GetParam();
  CatalogueCopy copy;
  json j = copy.Read(k.file);
  const json::json_pointer p(k.pointer);
  switch (k.op) {
    case BrokenCase::Set:
      // The value is JSON text, so "-1" becomes a number while a string needs its own escaped
      // quotes. A pointer ending in "/-" names the place after the last element of an array, so
      // assigning there appends.
      j[p] = json::parse(k.value);
      break;
    // Removal goes through the parent, by position in an array and by key in an object. In an
    // array the later entries move down by one.
    case BrokenCase::Erase: {
      json& parent = j[p.parent_pointer()];
      if (parent.is_array()) {
        parent.erase(static_cast<std::size_t>(std::stoul(p.back())));
      } else {
        parent.erase(p.back());
      }
      break;
    }
    case BrokenCase::Swap:
      // Both pointers must name entries that exist: operator[] inserts a missing one, which could
      // move the element the other reference points to.
      std::swap(j[p], j[json::json_pointer(k.value)]);
      break;
  }
  copy.Write(k.file, j);
  Catalogues c;
  EXPECT_EQ(c.Load(copy.dir()), copy.file(k.file) + ": " + k.expected);
  EXPECT_FALSE(c.loaded());
  // Checked for faults in every file, not just tanks.json: a failed load must not keep the tanks
  // it may already have read.
  EXPECT_TRUE(c.Tank_DB.tankDataItems.empty());
}

using B = BrokenCase;
// Levels and tanks are numbered from zero in the messages. Rows for strict limits use the equal
// value: tank 1 costs 600, so 600 for tank 2 is refused, and the same goes for 220 as a level
// price. 3000000000 is above the largest 32-bit integer, 2147483647, and 1e39 is above the largest
// float, about 3.4e38. A triple shot on tank 0 is reported at barrelCount, since flag and barrels
// must agree. The last group needs the other files loaded as well.
INSTANTIATE_TEST_SUITE_P(
    Tanks, CataloguesBroken,
    ::testing::Values(
        B{"tanks.json", B::Set, "/tankDataItems/3/openPrice", "-1",
          "tankDataItems[3].openPrice: must be >= 0"},
        B{"tanks.json", B::Set, "/tankDataItems/0/openPrice", "1.5",
          "tankDataItems[0].openPrice: must be a whole number"},
        B{"tanks.json", B::Set, "/tankDataItems/0/gunUpAng", "\"high\"",
          "tankDataItems[0].gunUpAng: must be a number"},
        B{"tanks.json", B::Set, "/tankDataItems/1/buyPrice", "3000000000",
          "tankDataItems[1].buyPrice: is out of the 32-bit range"},
        B{"tanks.json", B::Set, "/tankDataItems/0/bulletSpeed", "1e39",
          "tankDataItems[0].bulletSpeed: is out of the 32-bit range"},
        B{"tanks.json", B::Set, "/tankDataItems/6", "\"Phantom\"",
          "tankDataItems[6]: must be an object"},
        B{"tanks.json", B::Erase, "/tankDataItems/0/bulletSpeed", "",
          "tankDataItems[0].bulletSpeed: is missing"},
        B{"tanks.json", B::Set, "/tankDataItems/2/buyPrice", "600",
          "tankDataItems[2].buyPrice: must be > 600, the buy price of the tank before"},
        B{"tanks.json", B::Set, "/tankDataItems/4/name", "\"Scout\"",
          "tankDataItems[4].name: \"Scout\" is already used by tankDataItems[0]"},
        B{"tanks.json", B::Set, "/tankDataItems/0/tankPowerItems/3/price", "220",
          "tankDataItems[0].tankPowerItems[3].price: must be > 220, the price of level 2"},
        B{"tanks.json", B::Set, "/tankDataItems/0/tankPowerItems/1/price", "0",
          "tankDataItems[0].tankPowerItems[1].price: must be > 0"},
        B{"tanks.json", B::Set, "/tankDataItems/0/tankPowerItems/2/gunScatterPercent", "101",
          "tankDataItems[0].tankPowerItems[2].gunScatterPercent: must be <= 100"},
        B{"tanks.json", B::Set, "/tankDataItems/0/tankEngineItems/0/timeAccel", "0",
          "tankDataItems[0].tankEngineItems[0].timeAccel: must be > 0"},
        B{"tanks.json", B::Erase, "/tankDataItems/1/tankEngineItems/4", "",
          "tankDataItems[1].tankEngineItems: must hold 5 entries (has 4)"},
        B{"tanks.json", B::Set, "/tankDataItems/0/tankArmorItems/2/health", "100",
          "tankDataItems[0].tankArmorItems[2].health: must be >= 230, the value of the level "
          "before"},
        B{"tanks.json", B::Set, "/tankDataItems/0/isTripleShot", "true",
          "tankDataItems[0].look.barrelCount: must be 3 for a tank that fires 3 shells"},
        B{"tanks.json", B::Set, "/tankDataItems/4/isTripleShot", "true",
          "tankDataItems[4].isTripleShot: must be false when isDoubleShot is true"},
        B{"tanks.json", B::Set, "/tankDataItems/0/tankTemplate", "\"scout\"",
          "tankDataItems[0].tankTemplate: must name a template starting with \"tank/\""},
        B{"tanks.json", B::Set, "/tankDataItems/1/look/primaryColor", "\"green\"",
          "tankDataItems[1].look.primaryColor: must be a colour written #rrggbb"},
        B{"tanks.json", B::Set, "/tankDataItems/1/look/hullStyle", "\"huge\"",
          "tankDataItems[1].look.hullStyle: \"huge\" must be one of \"light\", \"medium\", "
          "\"heavy\", \"flagship\", \"boss\""},
        // Checks against the other files.
        B{"tanks.json", B::Set, "/tankDataItems/9/levelOpen", "31",
          "tankDataItems[9].levelOpen: must be <= 30, the last level in player_levels.json"},
        B{"tanks.json", B::Erase, "/tankDataItems/2/tankBoosterDatas/4", "",
          "tankDataItems[2].tankBoosterDatas: must hold 5 entries, one per booster in "
          "boosters.json (has 4)"},
        B{"tanks.json", B::Set, "/tankDataItems/2/tankBoosterDatas/1/name", "\"Fast Reload\"",
          "tankDataItems[2].tankBoosterDatas[1].name: must be \"Repair Kit\", booster 1 in "
          "boosters.json"},
        B{"tanks.json", B::Erase, "/tankDataItems/5/tankBoosterDatas/0/upgradeBoosters/4", "",
          "tankDataItems[5].tankBoosterDatas[0].upgradeBoosters: must hold 5 entries, one per "
          "level of \"Shield\" in boosters.json (has 4)"},
        B{"tanks.json", B::Set, "/tankDataItems/5/tankBoosterDatas/2/upgradeBoosters/3/price", "1",
          "tankDataItems[5].tankBoosterDatas[2].upgradeBoosters[3].price: must be > 750, "
          "the price of level 2"}));

// Swapping entries 9 and 15 keeps all names unique, so only the check of name against index can
// catch it, and it reports the lower index. The name set at entry 7 is both a duplicate and wrong
// for its index, and the duplicate is what gets reported. For the coins row, 71582789 x 30 =
// 2147483670, just over the 32-bit limit of 2147483647, while one coin less would still fit.
INSTANTIATE_TEST_SUITE_P(
    Enemies, CataloguesBroken,
    ::testing::Values(
        B{"enemies.json", B::Set, "/enemyTanks/7/name", "\"Enemy Tank 3\"",
          "enemyTanks[7].name: \"Enemy Tank 3\" is already used by enemyTanks[2]"},
        B{"enemies.json", B::Set, "/enemyTanks/5/name", "\"Enemy Tank Six\"",
          "enemyTanks[5].name: must be \"Enemy Tank 6\", the enemy type EnemyTank6 at this "
          "index"},
        B{"enemies.json", B::Swap, "/enemyTanks/9", "/enemyTanks/15",
          "enemyTanks[9].name: must be \"Enemy Tank 10\", the enemy type EnemyTank10 at this "
          "index"},
        B{"enemies.json", B::Erase, "/enemyTanks/27", "",
          "enemyTanks: must hold 28 entries, one per enemy type (has 27)"},
        B{"enemies.json", B::Set, "/enemyTanks/9/look/gunCount", "1",
          "enemyTanks[9].look.gunCount: must be 2 for \"Enemy Tank 10\""},
        B{"enemies.json", B::Set, "/enemyTanks/21/look/gunCount", "2",
          "enemyTanks[21].look.gunCount: must be 1 for \"Enemy Tank 10 Mountain\""},
        B{"enemies.json", B::Set, "/enemyTanks/0/bulletSpeed", "0",
          "enemyTanks[0].bulletSpeed: must be > 0"},
        B{"enemies.json", B::Set, "/enemyTanks/0/coins", "-5", "enemyTanks[0].coins: must be >= 0"},
        // A kill pays up to 30 % over the mean in whole numbers: 71582789 x 30 overflows.
        B{"enemies.json", B::Set, "/enemyTanks/0/coins", "71582789",
          "enemyTanks[0].coins: must be <= 1000000"},
        B{"enemies.json", B::Set, "/enemyTanks/2/experience", "2147483647",
          "enemyTanks[2].experience: must be <= 1000000"},
        B{"enemies.json", B::Set, "/enemyTanks/4/gunScatterPercent", "-1",
          "enemyTanks[4].gunScatterPercent: must be >= 0"},
        B{"enemies.json", B::Set, "/enemyTanks/3/enemyTemplate", "\"tank/enemy_tank_4\"",
          "enemyTanks[3].enemyTemplate: must name a template starting with \"enemy/\""}));

// Swapped entries are valid in themselves, so those rows test order alone. Setting weight 4 of box
// 1 to 25 gives a sum of 105, so the authored weight is 20. The row ending in "/-" appends a
// seventh weight to box 2, and its length is reported before its sum. Rewards name the calendar
// day from one but the index from zero, so rewardItems[4] is day 5.
INSTANTIATE_TEST_SUITE_P(
    LevelsBoostersRewardsLoot, CataloguesBroken,
    ::testing::Values(
        B{"player_levels.json", B::Set, "/playerLevelsItem/3/level", "5",
          "playerLevelsItem[3].level: must be 4"},
        B{"player_levels.json", B::Set, "/playerLevelsItem/10/ExpToNextLevel", "800",
          "playerLevelsItem[10].ExpToNextLevel: must be > 800, the experience of the level "
          "before"},
        B{"player_levels.json", B::Set, "/playerLevelsItem/0/ExpToNextLevel", "0",
          "playerLevelsItem[0].ExpToNextLevel: must be > 0"},
        B{"boosters.json", B::Set, "/boosterItems/1/name", "\"Shield\"",
          "boosterItems[1].name: \"Shield\" is already used by boosterItems[0]"},
        B{"boosters.json", B::Swap, "/boosterItems/2", "/boosterItems/3",
          "boosterItems[2].name: must be \"Fast Reload\" at this index"},
        B{"boosters.json", B::Erase, "/boosterItems/4", "",
          "boosterItems: must hold 5 entries, one per booster the battle knows (has 4)"},
        B{"boosters.json", B::Erase, "/boosterItems/4/upgrade/4", "",
          "boosterItems[4].upgrade: must hold 5 entries (has 4)"},
        B{"boosters.json", B::Set, "/boosterItems/0/upgrade/0/timer", "0",
          "boosterItems[0].upgrade[0].timer: must be > 0"},
        B{"boosters.json", B::Set, "/boosterItems/2/upgrade/4/percent", "100",
          "boosterItems[2].upgrade[4].percent: must be < 100"},
        B{"boosters.json", B::Set, "/boosterItems/3/upgrade/2/percent", "20",
          "boosterItems[3].upgrade[2].percent: must be >= 30, the value of level 1"},
        B{"rewards.json", B::Set, "/rewardItems/4/Type", "\"Diamonds\"",
          "rewardItems[4].Type: must be \"MediumLootBox\" on day 5"},
        B{"rewards.json", B::Set, "/rewardItems/9/Type", "\"MediumLootBox\"",
          "rewardItems[9].Type: must be \"LargeLootBox\" on day 10"},
        B{"rewards.json", B::Set, "/rewardItems/0/Type", "\"Gold\"",
          "rewardItems[0].Type: \"Gold\" must be one of \"Diamonds\", \"MediumLootBox\", "
          "\"LargeLootBox\""},
        B{"rewards.json", B::Set, "/rewardItems/2/Amount", "0",
          "rewardItems[2].Amount: must be > 0"},
        B{"rewards.json", B::Erase, "/rewardItems/9", "",
          "rewardItems: must hold 10 entries, one per calendar day (has 9)"},
        B{"loot_table.json", B::Swap, "/lootItems/2", "/lootItems/3",
          "lootItems[2].lootName: must be \"UpgradeTank\" at this index"},
        B{"loot_table.json", B::Erase, "/lootItems/5", "",
          "lootItems: must hold 6 entries, one per kind of loot (has 5)"},
        B{"loot_table.json", B::Set, "/lootBoxes/0/weights/3", "0",
          "lootBoxes[0].weights[3]: must be > 0"},
        B{"loot_table.json", B::Set, "/lootBoxes/1/weights/4", "25",
          "lootBoxes[1].weights: must add up to 100 (adds up to 105)"},
        B{"loot_table.json", B::Set, "/lootBoxes/2/weights/-", "1",
          "lootBoxes[2].weights: must hold 2 to 6 entries, one per kind of loot in order "
          "(has 7)"},
        B{"loot_table.json", B::Set, "/lootBoxes/2/coins/max", "400",
          "lootBoxes[2].coins.max: must be >= 500"},
        B{"loot_table.json", B::Set, "/lootBoxes/1/name", "\"large\"",
          "lootBoxes[1].name: must be \"medium\" at this index"}));

// Where values must rise, the fault is reported on the later of the two entries. The first pack
// has none before it, so its row tests the plain lower limit instead.
INSTANTIATE_TEST_SUITE_P(
    Shop, CataloguesBroken,
    ::testing::Values(B{"shop.json", B::Erase, "/coinPacks/2", "",
                        "coinPacks: must hold 3 entries, one per pack on the coins page (has 2)"},
                      B{"shop.json", B::Set, "/coinPacks/1/Diamonds", "25",
                        "coinPacks[1].Diamonds: must rise from pack to pack"},
                      B{"shop.json", B::Set, "/coinPacks/2/Coins", "2400",
                        "coinPacks[2].Coins: must rise from pack to pack"},
                      B{"shop.json", B::Set, "/coinPacks/0/Diamonds", "0",
                        "coinPacks[0].Diamonds: must be > 0"},
                      B{"shop.json", B::Set, "/lootBoxes/2/Price", "40",
                        "lootBoxes[2].Price: must rise from small to large"},
                      B{"shop.json", B::Set, "/lootBoxes/0/sprite", "\"\"",
                        "lootBoxes[0].sprite: must not be empty"}));

// The cases go inwards: the file, its syntax, the outermost type, the key, the type of its value,
// the length of the list. The last one also holds an entry that is not an object, yet the length
// is reported, so that check runs before the entries are read.
TEST(Catalogues, UnreadableFilesAreReportedByPath) {
  struct Case {
    const char* text;  // null: the file is removed
    const char* expected;
  };
  for (const Case& k :
       {Case{nullptr, "cannot be read"}, Case{"{\"enemyTanks\": [", "is not valid JSON"},
        Case{"[1, 2]", "must hold a JSON object"}, Case{"{}", "enemyTanks: is missing"},
        Case{"{\"enemyTanks\": {}}", "enemyTanks: must be a list"},
        Case{"{\"enemyTanks\": [1]}",
             "enemyTanks: must hold 28 entries, one per enemy type (has 1)"}}) {
    // A new copy for each case, so a file removed or overwritten by one does not affect the next.
    CatalogueCopy copy;
    const std::string path = copy.file(Catalogues::ENEMIES_FILE);
    if (k.text) {
      WriteText(path, k.text);
    } else {
      std::remove(path.c_str());
    }
    Catalogues c;
    EXPECT_EQ(c.Load(copy.dir()), path + ": " + k.expected);
  }
}

// Components keep references to the one shared set; a copy would drift from it.
static_assert(!std::is_copy_constructible_v<Catalogues> && !std::is_copy_assignable_v<Catalogues>);

TEST(Catalogues, SharedSetIsReplacedWholeOrNotAtAll) {
  // Loads the authored set first, so the sizes below do not depend on what an earlier test left in
  // the shared object.
  ASSERT_EQ(Catalogues::LoadAll(Catalogues::DefaultDirectory()), "");
  Catalogues& shared = Catalogues::Shared();
  EXPECT_EQ(&shared, &Catalogues::Shared());
  // Taken before any reload and read again at the end, to show that a reload keeps the object at
  // its address.
  const Tank_Data* tanks = &shared.Tank_DB;
  ASSERT_EQ(shared.Tank_DB.tankDataItems.size(), 10u);

  // A fault in the last file read must not leave the earlier files half swapped in.
  CatalogueCopy copy;
  json t = copy.Read(Catalogues::TANKS_FILE);
  // A roster of nine tanks is valid in itself, as the good reload below proves. The size therefore
  // tells which set is in place: ten means the old one, nine the edited one.
  t["tankDataItems"].erase(9);
  copy.Write(Catalogues::TANKS_FILE, t);
  json loot = copy.Read(Catalogues::LOOT_TABLE_FILE);
  // This is the only fault in the copied folder, so the refusal is due to the loot table alone.
  loot["lootItems"][0]["lootObject"] = "";
  copy.Write(Catalogues::LOOT_TABLE_FILE, loot);
  LogCapture log;
  const std::string error = Catalogues::LoadAll(copy.dir());
  EXPECT_EQ(error, copy.file(Catalogues::LOOT_TABLE_FILE) +
                       ": lootItems[0].lootObject: must not be empty");
  EXPECT_TRUE(log.Contains(error));
  // Still ten, although the edited tanks file was valid: nothing is taken over until all files
  // have passed.
  EXPECT_EQ(shared.Tank_DB.tankDataItems.size(), 10u);

  // A good reload changes the data in place: references taken earlier see it.
  copy.Write(Catalogues::LOOT_TABLE_FILE, Authored(Catalogues::LOOT_TABLE_FILE));
  // Only the loot table was repaired. The tanks file still has nine entries, which shows that new
  // data has now arrived.
  ASSERT_EQ(Catalogues::LoadAll(copy.dir()), "");
  EXPECT_EQ(tanks->tankDataItems.size(), 9u);
  // Puts the authored set back, since the shared object outlives this test and others in the
  // process would otherwise see nine tanks.
  ASSERT_EQ(Catalogues::LoadAll(Catalogues::DefaultDirectory()), "");
  EXPECT_EQ(tanks->tankDataItems.size(), 10u);
}

TEST(Catalogues, MissingTemplatesNameTheField) {
  Catalogues c;
  ASSERT_EQ(c.Load(Catalogues::DefaultDirectory()), "");
  // Changed in memory after a good load, so only MissingTemplates is tested here and not the
  // loader's own checks.
  c.Enemy_DB.enemyTanks[3].enemyTemplate = "enemy/catalogues-test-only";
  const std::string line =
      "x/enemies.json: enemyTanks[3].enemyTemplate: template "
      "\"enemy/catalogues-test-only\" is not registered";
  std::vector<std::string> missing = c.MissingTemplates("x");
  // Looks for this one line instead of comparing the whole list, so other unregistered templates
  // do not affect the outcome.
  EXPECT_NE(std::find(missing.begin(), missing.end(), line), missing.end());
  // The name is peculiar to this test, so registering it cannot hide a real template that is
  // missing. The factory may return null because the test needs the name to be known, not an
  // object built from it.
  Templates::Register("enemy/catalogues-test-only",
                      [] { return static_cast<GameObject*>(nullptr); });
  // Has to be asked again: the first list was made before the registration and does not change
  // with it.
  missing = c.MissingTemplates("x");
  EXPECT_EQ(std::find(missing.begin(), missing.end(), line), missing.end());
}

// A loot box names a booster by its slot as one digit, so ten boosters fit and eleven do not.
TEST(Catalogues, MoreThanTenBoostersAreRefused) {
  Catalogues c;
  ASSERT_EQ(c.Load(Catalogues::DefaultDirectory()), "");
  // Adds boosters until there are count of them, and gives each tank a matching entry at the same
  // time. Without that the tank lists would be too short, and CheckLinks would have a second fault
  // to report. Names use the size before the insertion, so growing from five adds "Extra 5" to
  // "Extra 9" and none repeats.
  const auto grow = [&c](std::size_t count) {
    while (c.Booster_DB.boosterItems.size() < count) {
      // A copy, so that renaming it leaves the first booster as it was. Its levels come along and
      // stay paired with those of the tank entry copied below.
      BoosterItem b = c.Booster_DB.boosterItems[0];
      b.name = "Extra " + std::to_string(c.Booster_DB.boosterItems.size());
      c.Booster_DB.boosterItems.push_back(b);
      for (TankDataItem& t : c.Tank_DB.tankDataItems) {
        TankBoosterData d = t.tankBoosterDatas[0];
        d.name = b.name;
        t.tankBoosterDatas.push_back(d);
      }
    }
  };
  grow(Catalogues::MAX_BOOSTERS);
  // Ten is the largest number allowed and must pass. This also shows that the added entries are
  // consistent, so the refusal below can only come from the number of boosters.
  EXPECT_EQ(c.CheckLinks("cat"), "");
  // Continues from ten and adds a single booster, "Extra 10", which takes the list just over the
  // limit.
  grow(Catalogues::MAX_BOOSTERS + 1);
  EXPECT_EQ(c.CheckLinks("cat"),
            "cat/boosters.json: boosterItems: must hold at most 10 entries, a loot box names a "
            "booster by one digit (has 11)");
}
