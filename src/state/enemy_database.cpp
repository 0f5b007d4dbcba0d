/*
 * Turns the text of the enemy catalogue into a list whose positions and names agree. Parse hands
 * each array entry to ReadEnemy, which fills one EnemyCharacteristic and finishes with ReadLook
 * for the nested look object. All of them report to the same CataloguesReader, so the first fault
 * in an entry ends the load. NAMES is the reference for the order: the two name functions read it
 * by index, and Parse compares entry i with its row i. The caller's database is replaced only
 * after the whole list has passed.
 */
#include "state/enemy_database.h"

#include <array>
#include <cstddef>

#include "state/catalogues_reader.h"
#include "state/tank_data.h"

using nlohmann::json;
using B = CataloguesBound;

namespace {

struct EnemyNames {
  const char* enumerator;
  const char* tankName;
};

// Rows are indexed by the IndexEnemy value, so their order must follow the enumeration. A row too
// many does not compile, but a row too few would leave null pointers at the end, from which no
// std::string may be built.
constexpr std::array<EnemyNames, ENEMY_TYPE_COUNT> NAMES = {{
    {"EnemyTank1", "Enemy Tank 1"},
    {"EnemyTank2", "Enemy Tank 2"},
    {"EnemyTank3", "Enemy Tank 3"},
    {"EnemyTank4", "Enemy Tank 4"},
    {"EnemyTank5", "Enemy Tank 5"},
    {"EnemyTank6", "Enemy Tank 6"},
    {"EnemyTank7", "Enemy Tank 7"},
    {"EnemyTank8", "Enemy Tank 8"},
    {"EnemyTank9", "Enemy Tank 9"},
    {"EnemyTank10", "Enemy Tank 10"},
    {"BossTank1", "Boss Tank 1"},
    {"BossTank2", "Boss Tank 2"},
    {"EnemyTank1Sand", "Enemy Tank 1 Sand"},
    {"EnemyTank3Sand", "Enemy Tank 3 Sand"},
    {"EnemyTank2Snow", "Enemy Tank 2 Snow"},
    {"EnemyTank10Snow", "Enemy Tank 10 Snow"},
    {"EnemyTank1Jungle", "Enemy Tank 1 Jungle"},
    {"EnemyTank4Jungle", "Enemy Tank 4 Jungle"},
    {"EnemyTank9Jungle", "Enemy Tank 9 Jungle"},
    {"EnemyTank1Mountain", "Enemy Tank 1 Mountain"},
    {"EnemyTank6Mountain", "Enemy Tank 6 Mountain"},
    {"EnemyTank10Mountain", "Enemy Tank 10 Mountain"},
    {"BossTank1Sand", "Boss Tank 1 Sand"},
    {"BossTank2Sand", "Boss Tank 2 Sand"},
    {"BossTank2Snow", "Boss Tank 2 Snow"},
    {"BossTank1Jungle", "Boss Tank 1 Jungle"},
    {"BossTank2Mountain", "Boss Tank 2 Mountain"},
    {"EnemyTankPvp1", "Enemy Tank Pvp 1"},
}};

// An IndexEnemy can be cast from any 32-bit number, so the value is tested before it indexes
// NAMES: 27 is the last one accepted, while 28 and -1 are refused.
bool InRange(IndexEnemy index) {
  const auto i = static_cast<std::int32_t>(index);
  return i >= 0 && i < ENEMY_TYPE_COUNT;
}

// The two "Enemy Tank 10" kinds are built with a second gun; every other kind has one.
bool HasTwoGuns(const std::string& name) {
  // Whole names are compared, not beginnings: "Enemy Tank 10 Mountain" counts as a tank with one
  // gun.
  return name == "Enemy Tank 10" || name == "Enemy Tank 10 Snow";
}

// Needs the name and the two shot flags already in *c, because the barrel and gun counts are
// checked against them. ReadEnemy therefore calls it last.
void ReadLook(CataloguesReader& r, const json& e, const std::string& where,
              EnemyCharacteristic* c) {
  const json* look = r.Object(e, where, "look");
  if (!look) return;
  const std::string at = CataloguesReader::Join(where, "look");
  EnemyLook& l = c->look;
  l.scheme = r.String(*look, at, "scheme");
  l.primaryColor = r.Colour(*look, at, "primaryColor");
  l.secondaryColor = r.Colour(*look, at, "secondaryColor");
  l.accentColor = r.Colour(*look, at, "accentColor");
  l.hullStyle = r.String(*look, at, "hullStyle");
  if (r.ok()) r.OneOf(CataloguesReader::Join(at, "hullStyle"), l.hullStyle, TankLook::HullStyles());
  l.barrelCount = r.Int(*look, at, "barrelCount", B::Between(1, 3));
  l.gunCount = r.Int(*look, at, "gunCount", B::Between(1, 2));
  l.artSet = r.String(*look, at, "artSet");
  if (!r.ok()) return;
  // The barrels drawn must match the shells fired. With isTripleShot set, shells is 3, and a
  // barrelCount of 1 is refused with "must be 3 for a tank that fires 3 shells".
  const int shells = c->isDoubleShoot ? 2 : (c->isTripleShot ? 3 : 1);
  if (l.barrelCount != shells) {
    r.Fail(CataloguesReader::Join(at, "barrelCount"),
           "must be " + std::to_string(shells) + " for a tank that fires " +
               std::to_string(shells) + (shells == 1 ? " shell" : " shells"));
  }
  const int guns = HasTwoGuns(c->name) ? 2 : 1;
  // The range check above allows 1 or 2 guns for every tank; this narrows it to the one count that
  // fits the name.
  if (r.ok() && l.gunCount != guns) {
    r.Fail(CataloguesReader::Join(at, "gunCount"),
           "must be " + std::to_string(guns) + " for \"" + c->name + "\"");
  }
}

void ReadEnemy(CataloguesReader& r, const json& e, const std::string& at, EnemyCharacteristic* c) {
  // A bad field does not stop the reads after it; they carry on with harmless values and the first
  // fault stays. Speeds, acceleration times, health and reload time must be above zero, while
  // damage, torques and shootDelay may be zero.
  c->name = r.String(e, at, "name");
  c->maxSpeed = r.Float(e, at, "maxSpeed", B::Above(0));
  c->timeAcceleration = r.Float(e, at, "timeAcceleration", B::Above(0));
  c->timeDeceleration = r.Float(e, at, "timeDeceleration", B::Above(0));
  c->health = r.Float(e, at, "health", B::Above(0));
  c->damage = r.Float(e, at, "damage", B::AtLeast(0));
  c->moveTorque = r.Float(e, at, "moveTorque", B::AtLeast(0));
  c->fireTorque = r.Float(e, at, "fireTorque", B::AtLeast(0));
  c->gunUpAng = r.Float(e, at, "gunUpAng", B::Between(0, 90));
  c->gunDownAng = r.Float(e, at, "gunDownAng", B::Between(0, 90));
  c->gunAngSpeed = r.Float(e, at, "gunAngSpeed", B::Above(0));
  c->timeReload = r.Float(e, at, "timeReload", B::Above(0));
  c->gunScatterPercent = r.Float(e, at, "gunScatterPercent", B::Between(0, 100));
  // The aim solves a ballistic arc with this speed: zero would have no solution.
  c->bulletSpeed = r.Float(e, at, "bulletSpeed", B::Above(0));
  c->shootDelay = r.Float(e, at, "shootDelay", B::AtLeast(0));
  c->isDoubleShoot = r.Bool(e, at, "isDoubleShoot");
  c->isTripleShot = r.Bool(e, at, "isTripleShot");
  // With both flags set, ReadLook would take the tank for a double shot and expect 2 barrels,
  // hiding the contradiction.
  if (r.ok() && c->isDoubleShoot && c->isTripleShot) {
    r.Fail(CataloguesReader::Join(at, "isTripleShot"), "must be false when isDoubleShoot is true");
  }
  c->enemyTemplate = r.TemplateName(e, at, "enemyTemplate", "enemy/");
  c->coins = r.Int(e, at, "coins", B::Amount());
  c->experience = r.Int(e, at, "experience", B::Amount());
  ReadLook(r, e, at, c);
}

}  // namespace

std::string EnemyTankName(IndexEnemy index) {
  return InRange(index) ? NAMES[static_cast<std::size_t>(index)].tankName : "";
}

std::string IndexEnemyName(IndexEnemy index) {
  return InRange(index) ? NAMES[static_cast<std::size_t>(index)].enumerator : "";
}

bool EnemyCharacteristic::IsBoss() const {
  // Searching backwards from position 0 can only match at the very start, which makes this a
  // prefix test.
  return name.rfind("Boss Tank", 0) == 0;
}

int Enemy_Database::FirstIndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < enemyTanks.size(); ++i) {
    if (enemyTanks[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int Enemy_Database::LastIndexOf(const std::string& name) const {
  // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0
  // without wrapping, and an empty list skips the loop.
  for (std::size_t i = enemyTanks.size(); i-- > 0;) {
    if (enemyTanks[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::string Enemy_Database::Parse(const std::string& text, const std::string& file,
                                  Enemy_Database* out) {
  CataloguesReader r(file);
  json doc;
  if (!r.ParseDocument(text, &doc)) return r.error();
  Enemy_Database data;
  auto read = [&](const json& e, const std::string& at, std::size_t i) {
    EnemyCharacteristic c;
    ReadEnemy(r, e, at, &c);
    if (!r.ok()) return;
    const std::string nameField = CataloguesReader::Join(at, "name");
    // A repeated name would let the driving part (first match) and the gun part (last match)
    // of one tank read two different entries.
    const int earlier = data.FirstIndexOf(c.name);
    // The list holds just the accepted entries before this one, so earlier is also the index in
    // the file. If entry 5 repeats the name of entry 2, the fault sits at enemyTanks[5].name and
    // points to enemyTanks[2]. Without this check the test below would still refuse the entry, but
    // with a less exact message.
    if (earlier >= 0) {
      r.Fail(nameField, "\"" + c.name + "\" is already used by " +
                            CataloguesReader::At("enemyTanks", static_cast<std::size_t>(earlier)));
      return;
    }
    // At i = 6 the name must be "Enemy Tank 7": indexes count from 0, the names from 1.
    const std::string expected = EnemyTankName(static_cast<IndexEnemy>(i));
    if (c.name != expected) {
      r.Fail(nameField, "must be \"" + expected + "\", the enemy type " +
                            IndexEnemyName(static_cast<IndexEnemy>(i)) + " at this index");
      return;
    }
    data.enemyTanks.push_back(std::move(c));
  };
  // The length is checked before the first entry is read, so i stays below ENEMY_TYPE_COUNT and
  // the expected name is never empty.
  r.ForEachEntry(doc, "", "enemyTanks", read, ENEMY_TYPE_COUNT, "one per enemy type");
  if (!r.ok()) return r.error();
  *out = std::move(data);
  return {};
}
