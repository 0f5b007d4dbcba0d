#pragma once
// LootRandom: draws what one loot box holds and credits it to the player record at once.
//
// A draw picks a card count from what the player can still win, rolls 0..100 over the box's
// weight table for each card (a kind at most once per box), draws each kind's payload, puts
// everything into the record and saves once. The opening window only animates what was drawn:
// the drawn lists and the credited summary tell it what to show.

#include <string>
#include <vector>

class Game_Database;
struct Tank_Data;
struct Booster_Database;

class LootRandom {
 public:
  /// Kinds of loot; the value indexes the weight tables and LootTable::lootItems.
  enum class LootItemTables : int {
    Coins = 0,
    Diamonds = 1,
    UpgradeTank = 2,
    Booster = 3,
    UpgradeBooster = 4,
    Tank = 5,
  };

  /// Tank parts in an UpgradeTank payload.
  static constexpr int PART_POWER = 1;
  static constexpr int PART_ENGINE = 2;
  static constexpr int PART_ARMOR = 3;
  /// Highest level a loot box raises a tank part to.
  static constexpr int LOOT_PART_LEVEL_CAP = 2;

  /// A payload split into its tank index and its part or booster slot.
  struct Payload {
    int tank = 0;
    int part = 0;
    bool operator==(const Payload&) const = default;
  };

  /// What a draw put into the record, for the window's show.
  struct Credited {
    int coinsCount = 0;
    int diamondsCount = 0;
    /// A tank part was raised (the hangar's tank view refreshes).
    bool tankUpgraded = false;
    /// The player's first booster was won: boosterTrain went from 0 to 1.
    bool firstBoosterWon = false;
    /// Index of the tank won, -1 when none.
    int newTank = -1;
  };

  /// The kinds drawn, in draw order, and their payload texts; kept from a draw to the close.
  static inline std::vector<LootItemTables> _lootTables;
  static inline std::vector<std::string> _loots;

  Game_Database* Game_DB = nullptr;
  const Tank_Data* Tank_DB = nullptr;
  const Booster_Database* Booster_DB = nullptr;

  /// Size of the box being drawn: 0 small, 1 medium, 2 large.
  int lootBoxIndex = 0;
  /// Cards of this box.
  int itemsCount = 0;
  bool canUpgradeTank = false;
  bool canUpgradeBooster = false;
  bool canGetBooster = false;
  bool canGetTank = false;
  /// Chance in percent of each kind per card, by box size; each adds up to 100.
  std::vector<int> smallTables = {15, 15, 25, 45};
  std::vector<int> mediumTables = {5, 5, 20, 50, 20};
  std::vector<int> largeTables = {2, 2, 2, 2, 2, 90};
  /// The last roll, for inspection.
  int randomNumber = 0;
  /// What the last draw credited.
  Credited credited;

  /// Uses the shared live player record and catalogues.
  LootRandom();
  LootRandom(Game_Database* game, const Tank_Data* tanks, const Booster_Database* boosters);

  /// Draws a box of size index (clamped to 0..2), fills the drawn lists, credits every item to
  /// the record and raises GameDataManager::OnSaveData once. Returns the card count.
  int RandomOpenLootBox(int index);
  void OpenSmallLootBox();
  void OpenMediumLootBox();
  void OpenLargeLootBox();
  /// True when kind is already drawn (nothing is added); else appends it and its payload.
  bool OpenLootBox(LootItemTables kind);

  /// The kind a roll of 0..100 lands on: the first kind k with t <= roll <= t + weight(k),
  /// t being the weights before k (a roll on a boundary goes to the lower kind).
  static LootItemTables KindForRoll(const std::vector<int>& table, int roll);
  /// Payload text of tank plus part/10, written as a single-precision number ("2.3").
  static std::string Encode(int tank, int part);
  /// Splits a payload text by rounding value x 10: the tank is the whole part, the part or
  /// slot the last digit. Text that is not a number decodes to {-1, -1}.
  static Payload Decode(const std::string& text);
  /// Empties both drawn lists (the window's close).
  static void ClearDrawn();

 private:
  void ComputeFlags();
  void Fill(const std::vector<int>& table);
  std::string DrawPayload(LootItemTables kind);
  void Credit();
  int BoosterUpgradeCount(int tank, int slot) const;
};
