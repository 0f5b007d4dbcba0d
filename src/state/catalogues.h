#pragma once
// The read-only catalogues of the game, loaded once at start from assets/catalogues/ and then
// shared: every component reads the one set (Catalogues::Shared()), nobody keeps a copy.
//
//   if (std::string error = Catalogues::LoadAll(Catalogues::DefaultDirectory()); !error.empty())
//     -> print it and refuse to start
//   const Tank_Data& Tank_DB = Catalogues::Shared().Tank_DB;

#include <cstddef>
#include <string>
#include <vector>

#include "state/booster_database.h"
#include "state/enemy_database.h"
#include "state/loot_table.h"
#include "state/player_level_database.h"
#include "state/rewards_database.h"
#include "state/shop_database.h"
#include "state/tank_data.h"

class Catalogues {
 public:
  static constexpr const char* TANKS_FILE = "tanks.json";
  static constexpr const char* ENEMIES_FILE = "enemies.json";
  static constexpr const char* PLAYER_LEVELS_FILE = "player_levels.json";
  static constexpr const char* BOOSTERS_FILE = "boosters.json";
  static constexpr const char* REWARDS_FILE = "rewards.json";
  static constexpr const char* LOOT_TABLE_FILE = "loot_table.json";
  static constexpr const char* SHOP_FILE = "shop.json";
  /// Most boosters the game can hold: a loot box names a booster by its slot as one digit.
  static constexpr std::size_t MAX_BOOSTERS = 10;

  Tank_Data Tank_DB;
  Enemy_Database Enemy_DB;
  PlayerLevel_Database PlayerLevel_DB;
  Booster_Database Booster_DB;
  RewardsDatabase Rewards_DB;
  LootTable Loot_DB;
  Shop_Database Shop_DB;

  Catalogues() = default;
  Catalogues(const Catalogues&) = delete;
  Catalogues& operator=(const Catalogues&) = delete;

  /// The game's one set of catalogues.
  static Catalogues& Shared();
  /// The authored catalogues folder of this build (assets/catalogues).
  static std::string DefaultDirectory();

  /// Loads all the files of dir into Shared(). Returns "" on success, else the first fault as
  /// "<dir>/<file>: <field>: <what is wrong>"; then Shared() is left as it was.
  static std::string LoadAll(const std::string& dir);

  /// Loads all the files of dir into this set, all or nothing; same result as LoadAll.
  std::string Load(const std::string& dir);

  /// Checks that need two catalogues: at most MAX_BOOSTERS boosters, each tank sells every
  /// booster of boosters.json in its order with as many levels, and opens at a player level
  /// that exists. Same wording.
  std::string CheckLinks(const std::string& dir) const;

  /// True once a Load succeeded.
  bool loaded() const { return loaded_; }

  /// "<file>: <field>: template \"name\" is not registered" for every template the catalogues
  /// name that Templates does not know; for the content checks once templates are registered.
  std::vector<std::string> MissingTemplates(const std::string& dir) const;

 private:
  bool loaded_ = false;
};
