/*
 * Reads the loot items and box odds from JSON text and refuses entries that break the fixed order
 * of kinds and sizes. One CataloguesReader is passed through all helpers and carries the error
 * state, so they report into it instead of returning a result. Parse fills a local table and moves
 * it to the caller only while the reader is still ok, so a failed read leaves the caller's table
 * as it was.
 */
#include "state/loot_table.h"

#include <cstddef>

#include "state/catalogues_reader.h"

using nlohmann::json;
using B = CataloguesBound;

namespace {

// Every box holds at least a coin card and a diamond card.
constexpr std::size_t MIN_KINDS = 2;

LootAmount ReadAmount(CataloguesReader& r, const json& e, const std::string& where,
                      const char* key) {
  LootAmount a;
  const json* o = r.Object(e, where, key);
  if (!o) return a;
  const std::string at = CataloguesReader::Join(where, key);
  a.min = r.Int(*o, at, "min", B::Above(0));
  // The lower bound is the min just read: 5 to 5 is accepted, 5 to 4 is not.
  a.max = r.Int(*o, at, "max", B::AtLeast(a.min));
  return a;
}

void ReadBox(CataloguesReader& r, const json& e, const std::string& at, std::size_t size,
             LootBoxOdds* box) {
  box->name = r.String(e, at, "name");
  if (r.ok() && box->name != LootTable::BoxNames()[size]) {
    r.Fail(CataloguesReader::Join(at, "name"),
           "must be \"" + LootTable::BoxNames()[size] + "\" at this index");
  }
  const std::string wpath = CataloguesReader::Join(at, "weights");
  const json* w = r.Array(e, at, "weights");
  if (w && (w->size() < MIN_KINDS || w->size() > LOOT_KIND_COUNT)) {
    r.Fail(wpath, "must hold 2 to 6 entries, one per kind of loot in order (has " +
                      std::to_string(w->size()) + ")");
  }
  int sum = 0;
  // The index k is also the kind's number, so a shorter list drops kinds from the end: three
  // weights cover Coins, Diamonds and UpgradeTank. The loop stops at the first bad weight.
  for (std::size_t k = 0; w && r.ok() && k < w->size(); ++k) {
    const json& v = (*w)[k];
    const std::string field = CataloguesReader::At(wpath, k);
    if (!v.is_number_integer()) {
      r.Fail(field, "must be a whole number");
    } else if (v.get<long long>() <= 0 || v.get<long long>() > 100) {
      // A kind with no chance belongs outside the list; the draw loop relies on it.
      r.Fail(field, v.get<long long>() <= 0 ? "must be > 0" : "must be <= 100");
    } else {
      // The range was checked before narrowing to int, and with at most six weights of up to 100
      // the sum cannot overflow.
      box->weights.push_back(v.get<int>());
      sum += box->weights.back();
    }
  }
  // Checked only while ok, since a loop that stopped early leaves a partial sum. Weights 50, 30,
  // 20 pass; 50, 30, 10 are reported as 90.
  if (r.ok() && sum != 100) {
    r.Fail(wpath, "must add up to 100 (adds up to " + std::to_string(sum) + ")");
  }
  box->coins = ReadAmount(r, e, at, "coins");
  box->diamonds = ReadAmount(r, e, at, "diamonds");
}

}  // namespace

// The position of a name is its kind's number; Parse holds lootItems to this order, so reordering
// the names invalidates existing data.
const std::vector<std::string>& LootTable::KindNames() {
  static const std::vector<std::string> names = {"Coins",   "Diamonds",       "UpgradeTank",
                                                 "Booster", "UpgradeBooster", "Tank"};
  return names;
}

const std::vector<std::string>& LootTable::BoxNames() {
  static const std::vector<std::string> names = {"small", "medium", "large"};
  return names;
}

std::string LootTable::Parse(const std::string& text, const std::string& file, LootTable* out) {
  CataloguesReader r(file);
  json doc;
  if (!r.ParseDocument(text, &doc)) return r.error();
  LootTable data;
  auto readItem = [&](const json& e, const std::string& at, std::size_t k) {
    LootItem item;
    item.lootName = r.String(e, at, "lootName");
    item.lootObject = r.TemplateName(e, at, "lootObject", "loot/");
    // Cards are picked by the kind's number, so the list must keep the kinds' order.
    if (r.ok() && item.lootName != KindNames()[k]) {
      r.Fail(CataloguesReader::Join(at, "lootName"),
             "must be \"" + KindNames()[k] + "\" at this index");
    }
    data.lootItems.push_back(std::move(item));
  };
  r.ForEachEntry(doc, "", "lootItems", readItem, LOOT_KIND_COUNT, "one per kind of loot");
  auto readBox = [&](const json& e, const std::string& at, std::size_t s) {
    LootBoxOdds box;
    ReadBox(r, e, at, s, &box);
    data.lootBoxes.push_back(std::move(box));
  };
  r.ForEachEntry(doc, "", "lootBoxes", readBox, LOOT_BOX_SIZES, "one per box size");
  if (!r.ok()) return r.error();
  *out = std::move(data);
  return {};
}
