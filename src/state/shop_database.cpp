/*
 * Reads the shop's two price lists from JSON and looks up their entries. Parse builds both lists
 * in a local object, comparing each entry with the one stored before it, and moves the result into
 * *out only if no check failed. Pack and Box then return pointers into those lists, which stay
 * valid only while the vectors are left unchanged.
 */
#include "state/shop_database.h"

#include <cstddef>

#include "state/catalogues_reader.h"

using nlohmann::json;
using B = CataloguesBound;

// Packs are numbered from 1, unlike boxes: pack 1 is coinPacks[0], and 0 gives null.
const ShopCoinsItem* Shop_Database::Pack(int pack) const {
  if (pack < 1 || pack > static_cast<int>(coinPacks.size())) return nullptr;
  return &coinPacks[static_cast<std::size_t>(pack - 1)];
}

const ShopLootBoxesItem* Shop_Database::Box(int index) const {
  if (index < 0 || index >= static_cast<int>(lootBoxes.size())) return nullptr;
  return &lootBoxes[static_cast<std::size_t>(index)];
}

std::string Shop_Database::Parse(const std::string& text, const std::string& file,
                                 Shop_Database* out) {
  CataloguesReader r(file);
  json doc;
  if (!r.ParseDocument(text, &doc)) return r.error();
  Shop_Database data;
  r.ForEachEntry(
      doc, "", "coinPacks",
      [&](const json& e, const std::string& at, std::size_t i) {
        ShopCoinsItem item;
        item.Diamonds = r.Int(e, at, "Diamonds", B::PositiveAmount());
        item.Coins = r.Int(e, at, "Coins", B::PositiveAmount());
        // Leaves before the comparisons so that values from a failed read are not measured against
        // the previous pack.
        if (!r.ok()) return;
        // A bigger pack is always the better buy in both columns, as the page shows them.
        if (i > 0 && item.Diamonds <= data.coinPacks.back().Diamonds)
          r.Fail(CataloguesReader::Join(at, "Diamonds"), "must rise from pack to pack");
        else if (i > 0 && item.Coins <= data.coinPacks.back().Coins)
          r.Fail(CataloguesReader::Join(at, "Coins"), "must rise from pack to pack");
        // Stored even when a rise check has just failed; that does no harm because the whole local
        // object is dropped when r is not ok.
        data.coinPacks.push_back(item);
      },
      SHOP_COIN_PACKS, "one per pack on the coins page");
  r.ForEachEntry(
      doc, "", "lootBoxes",
      [&](const json& e, const std::string& at, std::size_t i) {
        ShopLootBoxesItem item;
        item.Price = r.Int(e, at, "Price", B::PositiveAmount());
        item.sprite = r.String(e, at, "sprite");
        if (!r.ok()) return;
        if (item.sprite.empty()) r.Fail(CataloguesReader::Join(at, "sprite"), "must not be empty");
        // Equal prices fail too: after a box at 20, the next must cost at least 21.
        if (i > 0 && item.Price <= data.lootBoxes.back().Price)
          r.Fail(CataloguesReader::Join(at, "Price"), "must rise from small to large");
        data.lootBoxes.push_back(item);
      },
      SHOP_LOOT_BOXES, "small, medium and large");
  if (!r.ok()) return r.error();
  *out = std::move(data);
  return {};
}
