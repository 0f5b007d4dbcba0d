#pragma once
// The player's records: what is owned, upgraded, earned and opened. One instance of each record
// lives for the whole run (see RecordAssets); every component holds a reference to that same
// instance, so a change is at once visible everywhere. Both records are written to disk by
// GameDataManager; Params lives only while the game runs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"

/// A version text: two to four dot-separated non-negative integers ("1.0", "2.3.1.7").
struct RecordVersion {
  int parts[4] = {0, 0, 0, 0};
  int count = 0;

  /// Nullopt for anything else (empty groups, signs, spaces, numbers beyond 32 bits).
  static std::optional<RecordVersion> Parse(std::string_view text);
};

/// The player's state of one booster on one tank.
struct TankBooster {
  /// The booster's name: what goes into TankItem::selectedBooster and what the battle matches
  /// against the booster catalogue.
  std::string name;
  bool isPurchased = false;
  /// Upgrade level, 0-based: index into the booster's upgrade table.
  int upgradeLVL = 0;

  bool operator==(const TankBooster&) const = default;
};

/// The player's state of one tank; entry i of Game_Database::tankItems is catalogue tank i.
struct TankItem {
  /// Number of booster cells of a tank.
  static constexpr int BOOSTER_CELLS = 3;

  /// Label only.
  std::string name;
  /// Available for buying with coins.
  bool isOpened = false;
  /// Owned: can be taken into battle, upgraded and given boosters.
  bool isPurchased = false;
  /// Upgrade levels, 0-based: indices into the tank's power, engine and armour tables.
  int unlockPower = 0;
  int unlockEngine = 0;
  int unlockArmor = 0;
  /// The boosters in the three cells by name; "" is an empty cell. A name stands in one cell
  /// at most.
  std::vector<std::string> selectedBooster = std::vector<std::string>(BOOSTER_CELLS);
  /// One entry per catalogue booster, in catalogue order.
  std::vector<TankBooster> tankBoosters;

  /// Puts a booster into a cell (0 to 2) and clears it from the other cells. Out-of-range
  /// cells do nothing.
  void PlaceBooster(int cell, const std::string& boosterName);

  bool operator==(const TankItem&) const = default;
};

/// The player record. Currencies and experience are floats holding whole numbers at rest.
class Game_Database {
 public:
  /// Raised by MinusCoins.
  static inline Event<> OnCoinsChanged;
  /// Raised by MinusDisamonds.
  static inline Event<> OnEmeraldChanged;
  /// The tank carousel's event for a change of the chosen tank; the battle never raises it.
  static inline Event<> OnSelectedTankChanged;

  /// Version text of the record: authored, never changed by the game.
  std::string version;
  /// Scene changes out of a battle neither count towards nor ask for an interstitial ad.
  bool adsDesactivate = false;
  /// Index of the hangar's chosen tank, into tankItems and the tank catalogue alike.
  int selectedTank = 0;
  float coins = 0;
  float diamonds = 0;
  /// Starts at 1; playerLevel - 1 indexes the player level catalogue.
  int playerLevel = 1;
  float experience = 0;
  /// Experience earned in battle and not yet counted into experience.
  float experienceAdd = 0;
  int smallLootBoxCount = 0;
  int mediumLootBoxCount = 0;
  int largeLootBoxCount = 0;
  bool lootBoxTrained = false;
  /// 0 no booster ever won; 1 a booster was won and the hint is pending; 2 the hint was shown.
  int boosterTrain = 0;
  /// One entry per catalogue tank, in catalogue order.
  std::vector<TankItem> tankItems;

  /// Name of the record asset; part of its save file's name. Not stored in the file.
  std::string assetName = "GameData";

  /// Reading gives coins; assigning v adds v to coins (it does not replace it).
  float AddCoins() const { return coins; }
  void AddCoins(float v) { coins += v; }
  /// The same for diamonds.
  float AddDiamonds() const { return diamonds; }
  void AddDiamonds(float v) { diamonds += v; }
  /// Subtracts amount from coins, then raises OnCoinsChanged. It does not check the balance:
  /// callers buy only when coins >= price.
  void MinusCoins(int amount);
  /// Subtracts amount from diamonds, then raises OnEmeraldChanged.
  void MinusDisamonds(int amount);

  /// The stored fields only (assetName and the events are left out).
  bool SameStoredFields(const Game_Database& o) const;
};

/// A location of the story map.
struct Locations {
  /// Label only.
  std::string name;
  /// The location can be entered on the story map.
  bool opened = false;

  bool operator==(const Locations&) const = default;
};

/// One story level: the shape shared by every location's level records.
struct StoryLevel {
  /// Label only.
  std::string name;
  /// The level can be started.
  bool opened = false;
  /// Won at least once.
  bool passed = false;
  /// Best result, 0 to 3 (0 until first won).
  int stars = 0;

  bool operator==(const StoryLevel&) const = default;
};
using FieldLevels = StoryLevel;
using DesertLevels = StoryLevel;
using ForestLevels = StoryLevel;
using JungleLevels = StoryLevel;

/// The level-progress record.
class Levels_Database {
 public:
  /// Number of locations of the story map (Field, Desert, Forest, Jungle, Mountain).
  static constexpr int LOCATION_COUNT = 5;

  bool arcadeModeOpened = false;
  /// One per location, indexed by GlobalManager::Location.
  std::vector<Locations> locations;
  /// Each location's levels in play order: level number n is entry n - 1.
  std::vector<FieldLevels> fieldLevels;
  std::vector<DesertLevels> desertLevels;
  std::vector<ForestLevels> forestLevels;
  std::vector<JungleLevels> jungleLevels;
  /// Mountain reuses the jungle level record.
  std::vector<JungleLevels> mountainLevels;

  /// Name of the record asset; part of its save file's name. Not stored in the file.
  std::string assetName = "LevelsData";

  /// The levels of a location by its index (0 Field to 4 Mountain); null outside that range.
  std::vector<StoryLevel>* LevelsOf(int location);
  const std::vector<StoryLevel>* LevelsOf(int location) const;

  /// Records a won story level: sets passed, keeps the best stars and opens the next level;
  /// after a location's last level it opens the next location and its first level (nothing
  /// more after Mountain). level is 1-based. Returns false and changes nothing when the
  /// location or level does not exist.
  bool WinLevel(int location, int level, int starsWon);

  /// The stored fields only.
  bool SameStoredFields(const Levels_Database& o) const;
};

/// Values shared across scenes for the run; never saved.
class Params {
 public:
  /// What the pending rewarded ad pays for: 1 double coins, 2 repair, 3 booster use,
  /// 4 diamonds, 5 coins, 6 a small loot box.
  static int adsPlacement() { return adsPlacement_; }
  static void adsPlacement(int value) { adsPlacement_ = value; }
  /// A rewarded ad was ready at the last check.
  static inline bool adReward = false;
  /// The player left a battle for the main menu.
  static inline bool isBackFromGame = false;
  /// Hangar visits; the second one shows the gift-box offer and resets it.
  static inline int giftBoxCounter = 0;
  static inline bool isPlayerDead = false;

  /// Back to the values of a fresh launch.
  static void Reset();

 private:
  static inline int adsPlacement_ = 0;
};
