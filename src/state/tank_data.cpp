/*
 * Reads the tank roster from JSON and checks it as it goes. Parse hands each entry to ReadTank,
 * which fills the plain fields and passes the nested tables and the look to their own readers; all
 * of them report faults to the same CataloguesReader. Within a table each level is compared with
 * the level before, and Parse then compares each whole tank with those already accepted. The
 * finished roster reaches *out only when no fault was reported.
 */
#include "state/tank_data.h"

#include <cstddef>
#include <string>

#include "state/catalogues_reader.h"

using nlohmann::json;
using B = CataloguesBound;

namespace {

// Matches the largest shell count ReadLook can ask for, that of a triple shot.
constexpr int MAX_BARRELS = 3;

// Upgrade prices: entry 0 is never paid; every later level costs more than the one before.
void CheckPriceRises(CataloguesReader& r, const std::string& field, int price, int previous,
                     std::size_t n) {
  // Level 1 is held against zero and not against entry 0, whose price is not part of the
  // progression. Prices 500, 100, 250 pass: 100 is above 0 and 250 is above 100. With 500, 100,
  // 100 the last one fails.
  if (n == 1 && price <= 0) r.Fail(field, "must be > 0");
  if (n >= 2 && price <= previous) {
    r.Fail(field, "must be > " + std::to_string(previous) + ", the price of level " +
                      std::to_string(n - 1));
  }
}

// A stat that an upgrade must not make worse.
void CheckNotWorse(CataloguesReader& r, const std::string& field, float value, float previous,
                   bool higherIsBetter) {
  // Equal values pass, so an upgrade may leave a stat alone. With higherIsBetter false, a reload
  // time going from 2.0 to 1.5 is accepted and one going from 2.0 to 2.5 is a fault.
  if (higherIsBetter ? value < previous : value > previous) {
    r.Fail(field, std::string("must be ") + (higherIsBetter ? ">= " : "<= ") +
                      CataloguesReader::Number(previous) + ", the value of the level before");
  }
}

// Reads one tank's power table, appending to out level by level; out must start empty, since its
// last element is taken as the previous level.
void ReadPower(CataloguesReader& r, const json& tank, const std::string& where,
               std::vector<TankPowerItem>* out) {
  auto read = [&](const json& e, const std::string& at, std::size_t n) {
    TankPowerItem p;
    p.price = r.Int(e, at, "price", B::Amount());
    p.gunDamage = r.Float(e, at, "gunDamage", B::Above(0));
    p.gunReloadTime = r.Float(e, at, "gunReloadTime", B::Above(0));
    p.gunScatterPercent = r.Float(e, at, "gunScatterPercent", B::Between(0, 100));
    // Level 0 has nothing before it, and after a fault the values just read may not be real ones,
    // so comparing them would only add misleading faults.
    if (r.ok() && n > 0) {
      const TankPowerItem& prev = out->back();
      CheckPriceRises(r, CataloguesReader::Join(at, "price"), p.price, prev.price, n);
      CheckNotWorse(r, CataloguesReader::Join(at, "gunDamage"), p.gunDamage, prev.gunDamage, true);
      CheckNotWorse(r, CataloguesReader::Join(at, "gunReloadTime"), p.gunReloadTime,
                    prev.gunReloadTime, false);
      // Higher is better here despite the name, because the value is an accuracy: by the
      // half-angle formula of TankPowerItem, 80 gives 2 degrees and 90 gives 1 degree.
      CheckNotWorse(r, CataloguesReader::Join(at, "gunScatterPercent"), p.gunScatterPercent,
                    prev.gunScatterPercent, true);
    }
    out->push_back(p);
  };
  r.ForEachEntry(tank, where, "tankPowerItems", read, TANK_UPGRADE_LEVELS);
}

// Works like ReadPower on the engine table. Top speed may not fall and timeAccel may not grow from
// level to level; timeDecel only has to be above zero and is free to change either way.
void ReadEngine(CataloguesReader& r, const json& tank, const std::string& where,
                std::vector<TankEngineItem>* out) {
  auto read = [&](const json& e, const std::string& at, std::size_t n) {
    TankEngineItem p;
    p.price = r.Int(e, at, "price", B::Amount());
    p.maxSpeed = r.Float(e, at, "maxSpeed", B::Above(0));
    // Both times divide the top speed into a ramp per second.
    p.timeAccel = r.Float(e, at, "timeAccel", B::Above(0));
    p.timeDecel = r.Float(e, at, "timeDecel", B::Above(0));
    if (r.ok() && n > 0) {
      const TankEngineItem& prev = out->back();
      CheckPriceRises(r, CataloguesReader::Join(at, "price"), p.price, prev.price, n);
      CheckNotWorse(r, CataloguesReader::Join(at, "maxSpeed"), p.maxSpeed, prev.maxSpeed, true);
      CheckNotWorse(r, CataloguesReader::Join(at, "timeAccel"), p.timeAccel, prev.timeAccel, false);
    }
    out->push_back(p);
  };
  r.ForEachEntry(tank, where, "tankEngineItems", read, TANK_UPGRADE_LEVELS);
}

// The armour table follows the same scheme, with health as the one stat that may not drop.
void ReadArmor(CataloguesReader& r, const json& tank, const std::string& where,
               std::vector<TankArmorItem>* out) {
  auto read = [&](const json& e, const std::string& at, std::size_t n) {
    TankArmorItem p;
    p.price = r.Int(e, at, "price", B::Amount());
    p.health = r.Float(e, at, "health", B::Above(0));
    if (r.ok() && n > 0) {
      const TankArmorItem& prev = out->back();
      CheckPriceRises(r, CataloguesReader::Join(at, "price"), p.price, prev.price, n);
      CheckNotWorse(r, CataloguesReader::Join(at, "health"), p.health, prev.health, true);
    }
    out->push_back(p);
  };
  r.ForEachEntry(tank, where, "tankArmorItems", read, TANK_UPGRADE_LEVELS);
}

// Neither the boosters nor their levels are given an expected count here, unlike the three upgrade
// tables. The price of buying a booster is only checked for its bound; the rising rule applies to
// its levels.
void ReadBoosters(CataloguesReader& r, const json& tank, const std::string& where,
                  std::vector<TankBoosterData>* out) {
  auto read = [&](const json& e, const std::string& at, std::size_t) {
    TankBoosterData b;
    b.name = r.String(e, at, "name");
    b.price = r.Int(e, at, "price", B::Amount());
    // Captures b by reference and appends to it, so the level list is complete before b is moved
    // into out below.
    auto readLevel = [&](const json& u, const std::string& uat, std::size_t n) {
      UpgradeBooster level;
      level.price = r.Int(u, uat, "price", B::Amount());
      if (r.ok() && n > 0) {
        CheckPriceRises(r, CataloguesReader::Join(uat, "price"), level.price,
                        b.upgradeBoosters.back().price, n);
      }
      b.upgradeBoosters.push_back(level);
    };
    r.ForEachEntry(e, at, "upgradeBoosters", readLevel);
    out->push_back(std::move(b));
  };
  r.ForEachEntry(tank, where, "tankBoosterDatas", read);
}

// Needs the two shot flags of t already set, because the barrel count is checked against them.
void ReadLook(CataloguesReader& r, const json& tank, const std::string& where, TankDataItem* t) {
  const json* look = r.Object(tank, where, "look");
  if (!look) return;
  const std::string at = CataloguesReader::Join(where, "look");
  TankLook& l = t->look;
  l.scheme = r.String(*look, at, "scheme");
  l.primaryColor = r.Colour(*look, at, "primaryColor");
  l.secondaryColor = r.Colour(*look, at, "secondaryColor");
  l.accentColor = r.Colour(*look, at, "accentColor");
  l.hullStyle = r.String(*look, at, "hullStyle");
  // Skipped after an earlier fault, so that a style that could not be read is not also reported as
  // unknown.
  if (r.ok()) r.OneOf(CataloguesReader::Join(at, "hullStyle"), l.hullStyle, TankLook::HullStyles());
  l.barrelCount = r.Int(*look, at, "barrelCount", B::Between(1, MAX_BARRELS));
  l.artSet = r.String(*look, at, "artSet");
  // The picture must show as many barrels as the gun fires shells.
  const int shells = t->isDoubleShot ? 2 : (t->isTripleShot ? 3 : 1);
  if (r.ok() && l.barrelCount != shells) {
    r.Fail(CataloguesReader::Join(at, "barrelCount"),
           "must be " + std::to_string(shells) + " for a tank that fires " +
               std::to_string(shells) + (shells == 1 ? " shell" : " shells"));
  }
}

// The order matters at the end: ReadLook uses isDoubleShot and isTripleShot, so it has to come
// after they are read. The readers are called even after a fault, and guard their own comparisons
// with r.ok().
void ReadTank(CataloguesReader& r, const json& e, const std::string& at, TankDataItem* t) {
  t->name = r.String(e, at, "name");
  t->openPrice = r.Int(e, at, "openPrice", B::Amount());
  t->buyPrice = r.Int(e, at, "buyPrice", B::Amount());
  t->levelOpen = r.Int(e, at, "levelOpen", B::AtLeast(1));
  t->tankTemplate = r.TemplateName(e, at, "tankTemplate", "tank/");
  t->hangarTankTemplate = r.TemplateName(e, at, "hangarTankTemplate", "hangar/");
  t->localizeTankName = r.String(e, at, "localizeTankName");
  t->moveTorque = r.Float(e, at, "moveTorque", B::AtLeast(0));
  t->fireTorque = r.Float(e, at, "fireTorque", B::AtLeast(0));
  t->gunUpAng = r.Float(e, at, "gunUpAng", B::Between(0, 90));
  t->gunDownAng = r.Float(e, at, "gunDownAng", B::Between(0, 90));
  t->gunAngSpeed = r.Float(e, at, "gunAngSpeed", B::Above(0));
  t->bulletSpeed = r.Float(e, at, "bulletSpeed", B::Above(0));
  t->isDoubleShot = r.Bool(e, at, "isDoubleShot");
  t->isTripleShot = r.Bool(e, at, "isTripleShot");
  if (r.ok() && t->isDoubleShot && t->isTripleShot) {
    // The gun would silently fire two; make the author pick one.
    r.Fail(CataloguesReader::Join(at, "isTripleShot"), "must be false when isDoubleShot is true");
  }
  ReadPower(r, e, at, &t->tankPowerItems);
  ReadEngine(r, e, at, &t->tankEngineItems);
  ReadArmor(r, e, at, &t->tankArmorItems);
  ReadBoosters(r, e, at, &t->tankBoosterDatas);
  ReadLook(r, e, at, t);
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Adding a style here makes ReadLook accept it.
const std::vector<std::string>& TankLook::HullStyles() {
  static const std::vector<std::string> styles = {"light", "medium", "heavy", "flagship", "boss"};
  return styles;
}

std::string Tank_Data::Parse(const std::string& text, const std::string& file, Tank_Data* out) {
  CataloguesReader r(file);
  json doc;
  if (!r.ParseDocument(text, &doc)) return r.error();
  Tank_Data data;
  auto read = [&](const json& e, const std::string& at, std::size_t i) {
    TankDataItem t;
    ReadTank(r, e, at, &t);
    if (!r.ok()) return;
    // Compares with every tank stored so far, which makes the second of two equal names the one
    // reported, together with the place of the first.
    for (std::size_t k = 0; k < data.tankDataItems.size(); ++k) {
      if (data.tankDataItems[k].name == t.name) {
        r.Fail(CataloguesReader::Join(at, "name"),
               "\"" + t.name + "\" is already used by " + CataloguesReader::At("tankDataItems", k));
      }
    }
    // The chain reports at most one ordering fault per tank. Prices must rise strictly, while
    // levelOpen may repeat: levels 1, 3, 3 are fine, but 1, 3, 2 fails at the third tank.
    if (r.ok() && i > 0) {
      // The roster is ordered from the starter to the flagship: each tank costs more to open
      // and to buy than the one before it, and opens at the same player level or later.
      const TankDataItem& prev = data.tankDataItems.back();
      if (t.openPrice <= prev.openPrice) {
        r.Fail(
            CataloguesReader::Join(at, "openPrice"),
            "must be > " + std::to_string(prev.openPrice) + ", the open price of the tank before");
      } else if (t.buyPrice <= prev.buyPrice) {
        r.Fail(CataloguesReader::Join(at, "buyPrice"),
               "must be > " + std::to_string(prev.buyPrice) + ", the buy price of the tank before");
      } else if (t.levelOpen < prev.levelOpen) {
        r.Fail(CataloguesReader::Join(at, "levelOpen"),
               "must be >= " + std::to_string(prev.levelOpen) + ", the level of the tank before");
      }
    }
    // Comes last because t is emptied by the move, and because growing the vector could invalidate
    // a reference such as prev.
    data.tankDataItems.push_back(std::move(t));
  };
  // No expected count is passed, so tanks can be added to the roster without a change here.
  r.ForEachEntry(doc, "", "tankDataItems", read);
  if (!r.ok()) return r.error();
  *out = std::move(data);
  return {};
}
