/*
 * Loads seven game catalogues as one set that is replaced whole or not at all. Load parses the
 * files into local objects, moves them into a candidate, checks the links between them and then
 * takes over the candidate's fields. Errors travel as strings, an empty one meaning success.
 * MissingTemplates is a separate check of the set already held, since it depends on what is
 * registered with Templates and not on the files alone.
 */
#include "state/catalogues.h"

#include <cstddef>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/store/asset_folder.h"
#include "platform/store/file_store.h"

namespace {

// The slash is added only where it is lacking: "data" and "data/" both give "data/x.json" for
// "x.json". An empty dir leaves the bare file name.
std::string PathOf(const std::string& dir, const char* file) {
  if (dir.empty()) return file;
  return dir.back() == '/' ? dir + file : dir + "/" + file;
}

// Reads one file and hands its text to the catalogue's parser.
template <class T>
std::string LoadOne(const std::string& dir, const char* file, T* out) {
  const std::string path = PathOf(dir, file);
  std::optional<std::string> text = FileStore::ReadAll(path);
  if (!text) return path + ": cannot be read";
  // T needs a static Parse that takes text, path and target and returns an empty string on
  // success.
  return T::Parse(*text, path, out);
}

// Field(3, "levelOpen") gives "tankDataItems[3].levelOpen".
std::string Field(std::size_t i, const std::string& rest) {
  return "tankDataItems[" + std::to_string(i) + "]." + rest;
}

}  // namespace

// Built on the first call and kept until the program ends, so its address never changes.
Catalogues& Catalogues::Shared() {
  static Catalogues shared;
  return shared;
}

std::string Catalogues::DefaultDirectory() {
  return AssetFolder::Root() + "/catalogues";
}

std::string Catalogues::LoadAll(const std::string& dir) {
  std::string error = Shared().Load(dir);
  if (error.empty()) {
    Log::Info("Catalogues: loaded from ", dir);
  } else {
    Log::Error("Catalogues: ", error);
  }
  return error;
}

std::string Catalogues::Load(const std::string& dir) {
  // Read everything aside first so that a fault anywhere leaves the current set untouched.
  Tank_Data tanks;
  Enemy_Database enemies;
  PlayerLevel_Database levels;
  Booster_Database boosters;
  RewardsDatabase rewards;
  LootTable loot;
  Shop_Database shop;
  std::string error = LoadOne(dir, TANKS_FILE, &tanks);
  // Each load runs only if none before it failed, so the error returned is the first in this
  // order: a fault in the tanks file hides one in the shop file.
  if (error.empty()) error = LoadOne(dir, ENEMIES_FILE, &enemies);
  if (error.empty()) error = LoadOne(dir, PLAYER_LEVELS_FILE, &levels);
  if (error.empty()) error = LoadOne(dir, BOOSTERS_FILE, &boosters);
  if (error.empty()) error = LoadOne(dir, REWARDS_FILE, &rewards);
  if (error.empty()) error = LoadOne(dir, LOOT_TABLE_FILE, &loot);
  if (error.empty()) error = LoadOne(dir, SHOP_FILE, &shop);
  if (!error.empty()) return error;

  Catalogues candidate;
  candidate.Tank_DB = std::move(tanks);
  candidate.Enemy_DB = std::move(enemies);
  candidate.PlayerLevel_DB = std::move(levels);
  candidate.Booster_DB = std::move(boosters);
  candidate.Rewards_DB = std::move(rewards);
  candidate.Loot_DB = std::move(loot);
  candidate.Shop_DB = std::move(shop);
  // The candidate checks its own fields, so a mismatch between files is found while the current
  // set is still whole.
  error = candidate.CheckLinks(dir);
  if (!error.empty()) return error;

  // Fields are replaced in place: references to this set and its catalogues stay valid.
  Tank_DB = std::move(candidate.Tank_DB);
  // Entries inside a catalogue do not survive the replacement: a pointer to a single BoosterItem
  // has to be fetched again after a load.
  Enemy_DB = std::move(candidate.Enemy_DB);
  PlayerLevel_DB = std::move(candidate.PlayerLevel_DB);
  Booster_DB = std::move(candidate.Booster_DB);
  Rewards_DB = std::move(candidate.Rewards_DB);
  Loot_DB = std::move(candidate.Loot_DB);
  Shop_DB = std::move(candidate.Shop_DB);
  loaded_ = true;
  return {};
}

// Covers what the parser of one file cannot see and returns the first mismatch found.
std::string Catalogues::CheckLinks(const std::string& dir) const {
  const std::string tanksPath = PathOf(dir, TANKS_FILE);
  const auto fail = [&](std::size_t i, const std::string& field, const std::string& what) {
    return tanksPath + ": " + Field(i, field) + ": " + what;
  };
  const std::vector<BoosterItem>& boosters = Booster_DB.boosterItems;
  if (boosters.size() > MAX_BOOSTERS) {
    return PathOf(dir, BOOSTERS_FILE) + ": boosterItems: must hold at most " +
           std::to_string(MAX_BOOSTERS) +
           " entries, a loot box names a booster by one digit (has " +
           std::to_string(boosters.size()) + ")";
  }
  const std::size_t levelCount = PlayerLevel_DB.playerLevelsItem.size();
  for (std::size_t i = 0; i < Tank_DB.tankDataItems.size(); ++i) {
    const TankDataItem& t = Tank_DB.tankDataItems[i];
    // With 12 levels a levelOpen of 12 passes and 13 fails. The cast would turn a negative level
    // into a huge number, which fails too.
    if (static_cast<std::size_t>(t.levelOpen) > levelCount) {
      return fail(
          i, "levelOpen",
          "must be <= " + std::to_string(levelCount) + ", the last level in " + PLAYER_LEVELS_FILE);
    }
    // Must come before the loop below, which indexes tankBoosterDatas by the booster's position.
    if (t.tankBoosterDatas.size() != boosters.size()) {
      return fail(i, "tankBoosterDatas",
                  "must hold " + std::to_string(boosters.size()) + " entries, one per booster in " +
                      BOOSTERS_FILE + " (has " + std::to_string(t.tankBoosterDatas.size()) + ")");
    }
    for (std::size_t j = 0; j < boosters.size(); ++j) {
      const TankBoosterData& d = t.tankBoosterDatas[j];
      const std::string at = "tankBoosterDatas[" + std::to_string(j) + "]";
      // Equal lengths are not enough: the two lists are joined by position, so swapped entries
      // would give one booster the prices of another.
      if (d.name != boosters[j].name) {
        return fail(i, at + ".name",
                    "must be \"" + boosters[j].name + "\", booster " + std::to_string(j) + " in " +
                        BOOSTERS_FILE);
      }
      // The booster's level indexes both this price list and the booster's effect table.
      if (d.upgradeBoosters.size() != boosters[j].upgrade.size()) {
        return fail(i, at + ".upgradeBoosters",
                    "must hold " + std::to_string(boosters[j].upgrade.size()) +
                        " entries, one per level of \"" + boosters[j].name + "\" in " +
                        BOOSTERS_FILE + " (has " + std::to_string(d.upgradeBoosters.size()) + ")");
      }
    }
  }
  return {};
}

// Collects each missing name rather than stopping at the first; an empty list means all were
// found. dir serves only to build the paths in the messages.
std::vector<std::string> Catalogues::MissingTemplates(const std::string& dir) const {
  std::vector<std::string> missing;
  const auto check = [&](const char* file, const std::string& field, const std::string& name) {
    if (!Templates::Exists(name)) {
      missing.push_back(PathOf(dir, file) + ": " + field + ": template \"" + name +
                        "\" is not registered");
    }
  };
  for (std::size_t i = 0; i < Tank_DB.tankDataItems.size(); ++i) {
    const TankDataItem& t = Tank_DB.tankDataItems[i];
    check(TANKS_FILE, Field(i, "tankTemplate"), t.tankTemplate);
    check(TANKS_FILE, Field(i, "hangarTankTemplate"), t.hangarTankTemplate);
  }
  for (std::size_t i = 0; i < Enemy_DB.enemyTanks.size(); ++i) {
    check(ENEMIES_FILE, "enemyTanks[" + std::to_string(i) + "].enemyTemplate",
          Enemy_DB.enemyTanks[i].enemyTemplate);
  }
  // A template named by several entries is listed once for each of them.
  for (std::size_t k = 0; k < Loot_DB.lootItems.size(); ++k) {
    check(LOOT_TABLE_FILE, "lootItems[" + std::to_string(k) + "].lootObject",
          Loot_DB.lootItems[k].lootObject);
  }
  return missing;
}
