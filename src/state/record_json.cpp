/*
 * Turns the game and level records into JSON text and lays saved text back over existing records.
 * Writing runs from ToText through ToJson to Compact. Reading goes through Apply: the text is
 * parsed, must hold at least one known key, and is read by an Overlay into a copy that replaces
 * the record when no fault was noted. Missing keys keep the value already there, numbers out of
 * range are corrected with a warning, and a value of the wrong type rejects the whole text. Lists
 * are fitted to the length of the authored lists.
 */
#include "state/record_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <vector>

#include "platform/core/log.h"
#include "state/game_state.h"

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// ---- writing -------------------------------------------------------------------------------

ordered_json BoosterJson(const TankBooster& b) {
  // ordered_json keeps insertion order, so fields come out in the order written here. The keys
  // have to match those in ReadBooster, where an unknown name simply counts as missing.
  ordered_json o;
  o["name"] = b.name;
  o["isPurchased"] = b.isPurchased;
  o["upgradeLVL"] = b.upgradeLVL;
  return o;
}

ordered_json TankJson(const TankItem& t) {
  ordered_json o;
  o["name"] = t.name;
  o["isOpened"] = t.isOpened;
  o["isPurchased"] = t.isPurchased;
  o["unlockPower"] = t.unlockPower;
  o["unlockEngine"] = t.unlockEngine;
  o["unlockArmor"] = t.unlockArmor;
  o["selectedBooster"] = t.selectedBooster;
  // Set to an array explicitly: a default value is null, and a tank without boosters would be
  // written as null, which Records rejects on reading.
  ordered_json boosters = ordered_json::array();
  for (auto& b : t.tankBoosters) boosters.push_back(BoosterJson(b));
  o["tankBoosters"] = std::move(boosters);
  return o;
}

ordered_json LevelsJson(const std::vector<StoryLevel>& levels) {
  ordered_json a = ordered_json::array();
  for (auto& l : levels) {
    ordered_json o;
    o["name"] = l.name;
    o["opened"] = l.opened;
    o["passed"] = l.passed;
    o["stars"] = l.stars;
    a.push_back(std::move(o));
  }
  return a;
}

// Indent -1 puts the text on one line. The replace handler writes the Unicode replacement
// character for invalid UTF-8, where the default handler would throw.
std::string Compact(const ordered_json& j) {
  // Names come from the game and the file; never let a stray byte throw out of a save.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// ---- reading -------------------------------------------------------------------------------

// Reads fields over a value, keeping the first fault as "<field path>: <what is wrong>".
class Overlay {
 public:
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  void Fail(const std::string& path, const std::string& what) {
    if (error_.empty()) error_ = path + ": " + what;
  }

  // Join("tankItems[2]", "name") gives tankItems[2].name, while an empty where, used for the top
  // level, gives the bare key.
  static std::string Join(const std::string& where, const char* key) {
    return where.empty() ? std::string(key) : where + "." + key;
  }
  static std::string At(const std::string& where, size_t i) {
    return where + "[" + std::to_string(i) + "]";
  }

  // Null means the key is absent, which the scalar readers take as leaving the target as it is; a
  // JSON null is a present value and comes back as a pointer to it.
  static const json* Field(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }

  void String(const json& obj, const std::string& where, const char* key, std::string* out) {
    const json* v = Field(obj, key);
    if (!v) return;
    if (v->is_null()) {
      out->clear();  // an absent string is an empty one
    } else if (v->is_string()) {
      *out = v->get<std::string>();
    } else {
      Fail(Join(where, key), "not a string");
    }
  }

  void Bool(const json& obj, const std::string& where, const char* key, bool* out) {
    const json* v = Field(obj, key);
    if (!v) return;
    if (v->is_boolean())
      *out = v->get<bool>();
    else
      Fail(Join(where, key), "not true or false");
  }

  void Int(const json& obj, const std::string& where, const char* key, int* out, int min, int max) {
    const json* v = Field(obj, key);
    if (!v) return;
    // The value passes through a double so that the range check comes before the cast to int; a
    // double holds each int exactly. Both 3 and 3.0 are accepted, 3.5 is not.
    double d = 0;
    if (v->is_number_integer()) {
      if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        // Values beyond the signed 64-bit range become 1e300, which is above any int max and so is
        // clamped below.
        d = u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? 1e300
                                                                           : static_cast<double>(u);
      } else {
        d = static_cast<double>(v->get<int64_t>());
      }
    } else if (v->is_number_float() && std::isfinite(v->get<double>()) &&
               v->get<double>() == std::floor(v->get<double>())) {
      d = v->get<double>();
    } else {
      Fail(Join(where, key), "not a whole number");
      return;
    }
    // Clamping isn't a fault, so ok() stays true: stars 5 with the range 0 to 3 is stored as 3,
    // and -1 as 0.
    if (d < min || d > max) {
      // A number out of its range is brought to the nearest valid one; the rest of the file
      // is still good.
      int fixed = d < min ? min : max;
      Log::Warning("Save: ", Join(where, key), " = ", d, " is out of range; using ", fixed);
      *out = fixed;
      return;
    }
    *out = static_cast<int>(d);
  }

  // Currencies and experience: a number; negative or unreadable ones become 0, larger ones than
  // the game shows and counts with come down to MAX_AMOUNT (which a float holds exactly, so it
  // reads back as itself).
  void Amount(const json& obj, const std::string& where, const char* key, float* out) {
    const json* v = Field(obj, key);
    if (!v) return;
    if (!v->is_number()) {
      Fail(Join(where, key), "not a number");
      return;
    }
    double d = v->get<double>();
    double fixed = d;
    if (std::isnan(d) || d < 0) fixed = 0;
    if (d > RecordJson::MAX_AMOUNT) fixed = RecordJson::MAX_AMOUNT;
    if (fixed != d) {
      Log::Warning("Save: ", Join(where, key), " = ", d, " is not a valid amount; using ", fixed);
    }
    *out = static_cast<float>(fixed);
  }

  // An array of objects read over the record's entries. Each entry starts from the current
  // entry at its place, else the authored one, else a fresh one; then the array is completed
  // from the authored entries or cut to their number.
  template <class T, class ReadEntry>
  void Records(const json& obj, const std::string& where, const char* key,
               const std::vector<T>& authored, std::vector<T>* out, ReadEntry read) {
    const json* v = Field(obj, key);
    // A list whose key is missing from the text still gets fitted to the authored length.
    if (!v) {
      Complete(authored, out);
      return;
    }
    std::string path = Join(where, key);
    if (!v->is_array()) {
      Fail(path, "not an array");
      return;
    }
    std::vector<T> result;
    // Entries pair up by position, not by name. With five authored entries, a save of three has
    // them read and the last two added as authored, while from a save of seven the last two are
    // ignored unread. Inserting an authored entry in the middle would therefore shift older saves
    // onto the wrong entries.
    size_t n = std::min(v->size(), authored.size());
    result.reserve(authored.size());
    for (size_t i = 0; i < n; ++i) {
      const json& e = (*v)[i];
      if (!e.is_object()) {
        Fail(At(path, i), "not an object");
        return;
      }
      // Starting from a full entry lets a saved object name just some fields; the rest keep their
      // current or authored values.
      T entry = i < out->size() ? (*out)[i] : authored[i];
      read(e, At(path, i), authored[i], &entry);
      // Leaving before *out is assigned keeps a half-read list out of the record.
      if (!ok()) return;
      result.push_back(std::move(entry));
    }
    *out = std::move(result);
    // A save from before the catalogue grew gets the new entries as authored.
    Complete(authored, out);
  }

  template <class T>
  static void Complete(const std::vector<T>& authored, std::vector<T>* out) {
    if (out->size() > authored.size()) out->resize(authored.size());
    for (size_t i = out->size(); i < authored.size(); ++i) out->push_back(authored[i]);
  }

  void Cells(const json& obj, const std::string& where, const char* key,
             const std::vector<std::string>& authored, std::vector<std::string>* out) {
    const json* v = Field(obj, key);
    if (v) {
      std::string path = Join(where, key);
      if (!v->is_array()) {
        Fail(path, "not an array");
        return;
      }
      // Collected apart, so a bad cell leaves the current cells unchanged. A null cell means an
      // empty string, and items past BOOSTER_CELLS are skipped without a check. A saved list with
      // one cell keeps that one and takes the other two from the authored tank.
      std::vector<std::string> cells;
      for (size_t i = 0; i < v->size() && i < static_cast<size_t>(TankItem::BOOSTER_CELLS); ++i) {
        const json& e = (*v)[i];
        if (e.is_null()) {
          cells.emplace_back();
        } else if (e.is_string()) {
          cells.push_back(e.get<std::string>());
        } else {
          Fail(At(path, i), "not a string");
          return;
        }
      }
      *out = std::move(cells);
    }
    // A tank always has its three cells; missing ones take the authored cell.
    for (size_t i = out->size(); i < static_cast<size_t>(TankItem::BOOSTER_CELLS); ++i)
      out->push_back(i < authored.size() ? authored[i] : std::string());
    out->resize(TankItem::BOOSTER_CELLS);
  }

 private:
  std::string error_;
};

constexpr int INT_LIMIT = std::numeric_limits<int>::max();

// The unnamed parameter is the authored booster: Records passes one to its reader, but a booster
// has no nested list to complete from it.
void ReadBooster(Overlay& o, const json& e, const std::string& where, const TankBooster&,
                 TankBooster* b) {
  o.String(e, where, "name", &b->name);
  o.Bool(e, where, "isPurchased", &b->isPurchased);
  o.Int(e, where, "upgradeLVL", &b->upgradeLVL, 0, INT_LIMIT);
}

// authored is needed for the two lists, which are completed from this tank's own authored cells
// and boosters.
void ReadTank(Overlay& o, const json& e, const std::string& where, const TankItem& authored,
              TankItem* t) {
  o.String(e, where, "name", &t->name);
  o.Bool(e, where, "isOpened", &t->isOpened);
  o.Bool(e, where, "isPurchased", &t->isPurchased);
  o.Int(e, where, "unlockPower", &t->unlockPower, 0, INT_LIMIT);
  o.Int(e, where, "unlockEngine", &t->unlockEngine, 0, INT_LIMIT);
  o.Int(e, where, "unlockArmor", &t->unlockArmor, 0, INT_LIMIT);
  o.Cells(e, where, "selectedBooster", authored.selectedBooster, &t->selectedBooster);
  // The nested reader shares the same Overlay, so a fault here also stops the outer tank loop, and
  // its path reads like tankItems[0].tankBoosters[1].upgradeLVL.
  o.Records(e, where, "tankBoosters", authored.tankBoosters, &t->tankBoosters,
            [&o](const json& be, const std::string& bw, const TankBooster& ab, TankBooster* b) {
              ReadBooster(o, be, bw, ab, b);
            });
}

void ReadLevel(Overlay& o, const json& e, const std::string& where, const StoryLevel&,
               StoryLevel* l) {
  o.String(e, where, "name", &l->name);
  o.Bool(e, where, "opened", &l->opened);
  o.Bool(e, where, "passed", &l->passed);
  o.Int(e, where, "stars", &l->stars, 0, 3);
}

bool ParseObject(std::string_view text, json* out, std::string* error) {
  // Checked ahead of parsing, so an oversized text costs no parse time or memory.
  if (text.size() > RecordJson::MAX_TEXT) {
    if (error) *error = "record text too large";
    return false;
  }
  *out = json::parse(text.begin(), text.end(), nullptr, false);
  if (out->is_discarded()) {
    if (error) *error = "not valid JSON";
    return false;
  }
  if (!out->is_object()) {
    if (error) *error = "not a JSON object";
    return false;
  }
  return true;
}

// An object with none of the record's keys is not a save of it ({} or another file's text),
// though every key is optional on its own.
bool HoldsAnyOf(const json& obj, std::initializer_list<const char*> keys, std::string* error) {
  for (const char* key : keys)
    if (obj.contains(key)) return true;
  if (error) *error = "holds none of the record's fields";
  return false;
}

}  // namespace

namespace {
// A float written as the shortest decimal that reads back as the same float (0.1, not
// 0.10000000149011612): the JSON writer prints doubles, so hand it that decimal's double.
double ShortestFloat(float f) {
  // JSON has no infinity or NaN; the writer would print null, which Amount refuses as not a
  // number.
  if (!std::isfinite(f)) return 0;
  char buf[32];
  // Without a precision argument to_chars gives the shortest text that round-trips. It writes no
  // terminator, which strtod needs, so the last byte of buf is held back for it.
  auto res = std::to_chars(buf, buf + sizeof buf - 1, f);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}
}  // namespace

// Key names are the save format and have to match the reads in Apply; a renamed key would drop
// that value from older saves without a fault.
ordered_json RecordJson::ToJson(const Game_Database& r) {
  ordered_json o;
  o["version"] = r.version;
  o["adsDesactivate"] = r.adsDesactivate;
  o["selectedTank"] = r.selectedTank;
  o["coins"] = ShortestFloat(r.coins);
  o["diamonds"] = ShortestFloat(r.diamonds);
  o["playerLevel"] = r.playerLevel;
  o["experience"] = ShortestFloat(r.experience);
  o["experienceAdd"] = ShortestFloat(r.experienceAdd);
  o["smallLootBoxCount"] = r.smallLootBoxCount;
  o["mediumLootBoxCount"] = r.mediumLootBoxCount;
  o["largeLootBoxCount"] = r.largeLootBoxCount;
  o["lootBoxTrained"] = r.lootBoxTrained;
  o["boosterTrain"] = r.boosterTrain;
  ordered_json tanks = ordered_json::array();
  for (auto& t : r.tankItems) tanks.push_back(TankJson(t));
  o["tankItems"] = std::move(tanks);
  return o;
}

ordered_json RecordJson::ToJson(const Levels_Database& r) {
  ordered_json o;
  o["arcadeModeOpened"] = r.arcadeModeOpened;
  ordered_json locations = ordered_json::array();
  for (auto& l : r.locations) {
    ordered_json e;
    e["name"] = l.name;
    e["opened"] = l.opened;
    locations.push_back(std::move(e));
  }
  o["locations"] = std::move(locations);
  o["fieldLevels"] = LevelsJson(r.fieldLevels);
  o["desertLevels"] = LevelsJson(r.desertLevels);
  o["forestLevels"] = LevelsJson(r.forestLevels);
  o["jungleLevels"] = LevelsJson(r.jungleLevels);
  o["mountainLevels"] = LevelsJson(r.mountainLevels);
  return o;
}

std::string RecordJson::ToText(const Game_Database& r) {
  return Compact(ToJson(r));
}
std::string RecordJson::ToText(const Levels_Database& r) {
  return Compact(ToJson(r));
}

bool RecordJson::Apply(std::string_view text, const Game_Database& authored, Game_Database* record,
                       std::string* error) {
  json j;
  if (!ParseObject(text, &j, error)) return false;
  if (!HoldsAnyOf(j,
                  {"version", "adsDesactivate", "selectedTank", "coins", "diamonds", "playerLevel",
                   "experience", "experienceAdd", "smallLootBoxCount", "mediumLootBoxCount",
                   "largeLootBoxCount", "lootBoxTrained", "boosterTrain", "tankItems"},
                  error))
    return false;
  // Work on a copy of the current record: a fault in the last tank also discards coins already
  // read, and keys missing from the text keep their current values.
  Game_Database r = *record;
  Overlay o;
  o.String(j, "", "version", &r.version);
  o.Bool(j, "", "adsDesactivate", &r.adsDesactivate);
  // The upper limit depends on the tank list, which is read further down, so that check follows
  // after Records.
  o.Int(j, "", "selectedTank", &r.selectedTank, 0, INT_LIMIT);
  o.Amount(j, "", "coins", &r.coins);
  o.Amount(j, "", "diamonds", &r.diamonds);
  // Levels count from 1, since the level catalogue is indexed by playerLevel - 1.
  o.Int(j, "", "playerLevel", &r.playerLevel, 1, INT_LIMIT);
  o.Amount(j, "", "experience", &r.experience);
  o.Amount(j, "", "experienceAdd", &r.experienceAdd);
  o.Int(j, "", "smallLootBoxCount", &r.smallLootBoxCount, 0, INT_LIMIT);
  o.Int(j, "", "mediumLootBoxCount", &r.mediumLootBoxCount, 0, INT_LIMIT);
  o.Int(j, "", "largeLootBoxCount", &r.largeLootBoxCount, 0, INT_LIMIT);
  o.Bool(j, "", "lootBoxTrained", &r.lootBoxTrained);
  o.Int(j, "", "boosterTrain", &r.boosterTrain, 0, 2);
  o.Records(j, "", "tankItems", authored.tankItems, &r.tankItems,
            [&o](const json& e, const std::string& w, const TankItem& a, TankItem* t) {
              ReadTank(o, e, w, a, t);
            });
  // A tank dropped from the list since the save was written: back to the first tank, which
  // every player owns.
  if (r.selectedTank >= static_cast<int>(r.tankItems.size())) {
    Log::Warning("Save: selectedTank = ", r.selectedTank, " is beyond the tank list; using 0");
    r.selectedTank = 0;
  }
  // One check at the end is enough: readers leave their target alone on a fault, and Fail keeps
  // the first.
  if (!o.ok()) {
    if (error) *error = o.error();
    return false;
  }
  *record = std::move(r);
  return true;
}

bool RecordJson::Apply(std::string_view text, const Levels_Database& authored,
                       Levels_Database* record, std::string* error) {
  json j;
  if (!ParseObject(text, &j, error)) return false;
  if (!HoldsAnyOf(j,
                  {"arcadeModeOpened", "locations", "fieldLevels", "desertLevels", "forestLevels",
                   "jungleLevels", "mountainLevels"},
                  error))
    return false;
  Levels_Database r = *record;
  Overlay o;
  // Shared by the five level lists; it adapts ReadLevel, which takes the Overlay first, to the
  // signature Records calls.
  auto level = [&o](const json& e, const std::string& w, const StoryLevel& a, StoryLevel* l) {
    ReadLevel(o, e, w, a, l);
  };
  o.Bool(j, "", "arcadeModeOpened", &r.arcadeModeOpened);
  o.Records(j, "", "locations", authored.locations, &r.locations,
            [&o](const json& e, const std::string& w, const Locations&, Locations* l) {
              o.String(e, w, "name", &l->name);
              o.Bool(e, w, "opened", &l->opened);
            });
  // Each location's list is fitted to its own authored list, so if Field grows from 8 to 10
  // levels, older saves gain levels 9 and 10 as authored.
  o.Records(j, "", "fieldLevels", authored.fieldLevels, &r.fieldLevels, level);
  o.Records(j, "", "desertLevels", authored.desertLevels, &r.desertLevels, level);
  o.Records(j, "", "forestLevels", authored.forestLevels, &r.forestLevels, level);
  o.Records(j, "", "jungleLevels", authored.jungleLevels, &r.jungleLevels, level);
  o.Records(j, "", "mountainLevels", authored.mountainLevels, &r.mountainLevels, level);
  if (!o.ok()) {
    if (error) *error = o.error();
    return false;
  }
  *record = std::move(r);
  return true;
}
