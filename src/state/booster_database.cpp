/*
 * Turns the text of the booster catalogue into checked records. Parse walks the entries through
 * the reader, ReadBooster fills one entry, and the reader holds the error that decides the
 * outcome. Names gives the expected order, so an entry is accepted only at its own index. The
 * caller's object is written only when no check failed.
 */
#include "state/booster_database.h"

#include <cstddef>

#include "state/catalogues_reader.h"

using nlohmann::json;
using B = CataloguesBound;

namespace {

// The strength's ceiling per booster: a reload cut of 100 % would fire without pause, a heal
// above 100 % of maximum health means nothing.
CataloguesBound PercentBound(const std::string& name) {
  // 100 itself is ruled out for Fast Reload and allowed for Repair Kit.
  if (name == BoosterNames::FAST_RELOAD) return {0, 100, true, true};
  if (name == BoosterNames::REPAIR_KIT) return {0, 100, true, false};
  if (name == BoosterNames::SHIELD) return B::AtLeast(0);
  return B::Above(0);
}

void ReadBooster(CataloguesReader& r, const json& e, const std::string& at, BoosterItem* b) {
  b->name = r.String(e, at, "name");
  b->image = r.String(e, at, "image");
  b->LocalizeBoosterName = r.String(e, at, "LocalizeBoosterName");
  b->LocalizeBoosterDescription = r.String(e, at, "LocalizeBoosterDescription");
  b->withTimer = r.Bool(e, at, "withTimer");
  // Relies on name and withTimer being read already: they choose the bounds for percent and timer.
  auto readLevel = [&](const json& u, const std::string& uat, std::size_t n) {
    Upgrade level;
    // A timed booster with no time would end the moment it starts.
    level.timer = r.Float(u, uat, "timer", b->withTimer ? B::Above(0) : B::AtLeast(0));
    level.percent = r.Float(u, uat, "percent", PercentBound(b->name));
    // Each call adds one level at its end, so back() is still level n - 1 here. Equal values pass:
    // 10, 10, 15 is accepted, while 10, 8 fails at level 1. After an earlier error nothing is
    // compared.
    if (r.ok() && n > 0) {
      // Paying for a level must never make the booster weaker.
      const Upgrade& prev = b->upgrade.back();
      if (level.timer < prev.timer) {
        r.Fail(CataloguesReader::Join(uat, "timer"),
               "must be >= " + CataloguesReader::Number(prev.timer) + ", the value of level " +
                   std::to_string(n - 1));
      } else if (level.percent < prev.percent) {
        r.Fail(CataloguesReader::Join(uat, "percent"),
               "must be >= " + CataloguesReader::Number(prev.percent) + ", the value of level " +
                   std::to_string(n - 1));
      }
    }
    b->upgrade.push_back(level);
  };
  r.ForEachEntry(e, at, "upgrade", readLevel, BOOSTER_UPGRADE_LEVELS);
}

}  // namespace

const std::vector<std::string>& BoosterItem::Names() {
  static const std::vector<std::string> names = {
      BoosterNames::SHIELD, BoosterNames::REPAIR_KIT, BoosterNames::FAST_RELOAD,
      BoosterNames::POWER_INCREASE, BoosterNames::AIR_STRIKE};
  return names;
}

int Booster_Database::IndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < boosterItems.size(); ++i) {
    if (boosterItems[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> Booster_Database::BoosterNames() const {
  std::vector<std::string> names;
  names.reserve(boosterItems.size());
  for (const BoosterItem& b : boosterItems) names.push_back(b.name);
  return names;
}

std::string Booster_Database::Parse(const std::string& text, const std::string& file,
                                    Booster_Database* out) {
  CataloguesReader r(file);
  json doc;
  if (!r.ParseDocument(text, &doc)) return r.error();
  Booster_Database data;
  const std::vector<std::string>& names = BoosterItem::Names();
  auto read = [&](const json& e, const std::string& at, std::size_t i) {
    BoosterItem b;
    ReadBooster(r, e, at, &b);
    // A half-read entry is not checked further, since its name may not have been read.
    if (!r.ok()) return;
    const std::string nameField = CataloguesReader::Join(at, "name");
    // b is not in data yet, so a hit is an earlier entry. Testing this before the position makes a
    // second "Shield" at index 1 count as a repeat rather than a misplaced booster.
    const int earlier = data.IndexOf(b.name);
    if (earlier >= 0) {
      r.Fail(nameField,
             "\"" + b.name + "\" is already used by " +
                 CataloguesReader::At("boosterItems", static_cast<std::size_t>(earlier)));
    } else if (b.name != names[i]) {
      // The saved records keep the boosters by position in this order.
      r.Fail(nameField, "must be \"" + names[i] + "\" at this index");
    }
    data.boosterItems.push_back(std::move(b));
  };
  // read indexes names by i, so the count passed here has to match names.
  r.ForEachEntry(doc, "", "boosterItems", read, names.size(), "one per booster the battle knows");
  if (!r.ok()) return r.error();
  *out = std::move(data);
  return {};
}
