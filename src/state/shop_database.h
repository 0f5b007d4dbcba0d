#pragma once
// The shop's price list (assets/catalogues/shop.json): the coin packs sold for diamonds and the
// loot boxes sold for diamonds, with their pictures. The shop shows and charges from this one
// list. Read-only.

#include <string>
#include <vector>

/// Coin packs in the shop, bought with 1-based numbers 1..SHOP_COIN_PACKS.
inline constexpr int SHOP_COIN_PACKS = 3;
/// Loot boxes in the shop: 0 small, 1 medium, 2 large.
inline constexpr int SHOP_LOOT_BOXES = 3;

struct ShopCoinsItem {
  int Diamonds = 0;  ///< what the pack costs
  int Coins = 0;     ///< what it gives
};

struct ShopLootBoxesItem {
  int Price = 0;       ///< in diamonds
  std::string sprite;  ///< the box picture, an icon of the ui art ("icon_box_small")
};

struct Shop_Database {
  std::vector<ShopCoinsItem> coinPacks;      ///< pack n at index n - 1
  std::vector<ShopLootBoxesItem> lootBoxes;  ///< by box size

  /// Pack 1..SHOP_COIN_PACKS, or null for any other number.
  const ShopCoinsItem* Pack(int pack) const;
  /// Box 0..SHOP_LOOT_BOXES - 1, or null for any other index.
  const ShopLootBoxesItem* Box(int index) const;

  /// Reads and checks the text of shop.json: three packs whose prices and coins rise, three
  /// boxes (small, medium, large) whose prices rise. "" when good; else the first fault.
  static std::string Parse(const std::string& text, const std::string& file, Shop_Database* out);
};
