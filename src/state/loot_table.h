#pragma once
// Loot boxes (assets/catalogues/loot_table.json): the card shown for each kind of loot, and per
// box size the odds of each kind and the coin and diamond amounts. Read-only.

#include <string>
#include <vector>

/// Kinds of loot, by their LootRandom.LootItemTables value: Coins, Diamonds, UpgradeTank,
/// Booster, UpgradeBooster, Tank.
inline constexpr int LOOT_KIND_COUNT = 6;
/// Box sizes: 0 small, 1 medium, 2 large.
inline constexpr int LOOT_BOX_SIZES = 3;

struct LootItem {
  std::string lootName;    ///< the kind's name, equal to LootTable::KindNames()[index]
  std::string lootObject;  ///< card template ("loot/card_coins")
};

/// Whole numbers from min to max, both included.
struct LootAmount {
  int min = 0;
  int max = 0;
};

/// What one box size can hold. weights[k] is the chance in percent of kind k for each card,
/// for the kinds 0..weights.size()-1; the weights add up to 100 (a roll of 0..100 walks them).
struct LootBoxOdds {
  std::string name;  ///< "small", "medium", "large"
  std::vector<int> weights;
  LootAmount coins;
  LootAmount diamonds;
};

struct LootTable {
  std::vector<LootItem> lootItems;     ///< by loot kind
  std::vector<LootBoxOdds> lootBoxes;  ///< by box size

  static const std::vector<std::string>& KindNames();
  static const std::vector<std::string>& BoxNames();

  /// Reads and checks the text of loot_table.json. "" when good; else the first fault.
  static std::string Parse(const std::string& text, const std::string& file, LootTable* out);
};
