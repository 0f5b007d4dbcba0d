/*
 * Keeps one live pair of game and level records for the whole process beside an authored pair,
 * both filled from the same JSON start file. Load reads the file, Parse builds the two records in
 * local variables, and the shared objects change after the entire text has passed. The accessors
 * trigger that load on first use, and ResetToAuthored copies the authored pair over the live one.
 * Faults travel as text: StartReader keeps the first one and hands out fallback values until its
 * ok() is checked.
 */
#include "state/record_assets.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "state/record_json.h"

#include "platform/core/log.h"
#include "platform/core/state_dump.h"
#include "platform/store/asset_folder.h"
#include "platform/store/file_store.h"

using nlohmann::json;

namespace {

// Constructed on the first call, so code that runs during static initialisation in another source
// file can't reach the record before it exists.
Game_Database& authoredGame() {
  static Game_Database r;
  return r;
}
Levels_Database& authoredLevels() {
  static Levels_Database r;
  return r;
}
Game_Database& liveGame() {
  static Game_Database r;
  return r;
}
Levels_Database& liveLevels() {
  static Levels_Database r;
  return r;
}

const char* const LOCATION_NAMES[Levels_Database::LOCATION_COUNT] = {"Field", "Desert", "Forest",
                                                                     "Jungle", "Mountain"};

// Reads the authored fields and keeps the first fault as "<file>: <field>: <why>".
class StartReader {
 public:
  explicit StartReader(std::string file) : file_(std::move(file)) {}
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // The first fault wins, so the message names the root field even when later reads fail because
  // of it.
  void Fail(const std::string& field, const std::string& why) {
    if (error_.empty()) error_ = file_ + ": " + field + ": " + why;
  }

  // The pointer leads into obj and lives as long as the parsed document. A null return has its
  // fault recorded already.
  const json* Get(const json& obj, const std::string& field, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      Fail(field, "missing");
      return nullptr;
    }
    return &*it;
  }
  std::string Text(const json& obj, const std::string& field, const char* key) {
    const json* v = Get(obj, field, key);
    if (v && !v->is_string()) Fail(field, "must be text");
    return v && v->is_string() ? v->get<std::string>() : std::string();
  }
  bool Flag(const json& obj, const std::string& field, const char* key) {
    const json* v = Get(obj, field, key);
    if (v && !v->is_boolean()) Fail(field, "must be true or false");
    return v && v->is_boolean() && v->get<bool>();
  }
  // On a fault the result is min, which keeps follow-up loops and casts in range until the caller
  // looks at ok(). A number written as 3.0 is refused too, because the parser stores it as a
  // float.
  int Whole(const json& obj, const std::string& field, const char* key, int min, int max) {
    const json* v = Get(obj, field, key);
    if (!v) return min;
    if (!v->is_number_integer()) {
      Fail(field, "must be a whole number");
      return min;
    }
    auto n = v->get<long long>();
    if (n < min || n > max) {
      Fail(field, "must be from " + std::to_string(min) + " to " + std::to_string(max));
      return min;
    }
    return static_cast<int>(n);
  }
  const json* List(const json& obj, const std::string& field, const char* key) {
    const json* v = Get(obj, field, key);
    if (v && !v->is_array()) {
      Fail(field, "must be a list");
      return nullptr;
    }
    return v;
  }
  const json* Entry(const json& list, const std::string& field, size_t i) {
    const json& e = list[i];
    if (!e.is_object()) {
      Fail(field, "must be an object");
      return nullptr;
    }
    return &e;
  }

 private:
  std::string file_;
  std::string error_;
};

// At("tanks", 2, "name") gives tanks[2].name, and without a key tanks[2].
std::string At(const char* list, size_t i, const char* key = nullptr) {
  std::string s = std::string(list) + "[" + std::to_string(i) + "]";
  return key ? s + "." + key : s;
}

}  // namespace

std::string RecordAssets::DefaultPath() {
  return AssetFolder::Root() + "/state/start_records.json";
}

bool RecordAssets::Parse(std::string_view text, const std::string& file, Game_Database* game,
                         Levels_Database* levels, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail(file + ": not a JSON object");

  StartReader r(file);
  Game_Database g;
  Levels_Database l;
  constexpr int BIG = 1000000000;

  g.version = r.Text(j, "version", "version");
  if (r.ok() && !RecordVersion::Parse(g.version))
    r.Fail("version", "must be two to four dot-separated numbers");
  g.assetName = r.Text(j, "gameAssetName", "gameAssetName");
  l.assetName = r.Text(j, "levelsAssetName", "levelsAssetName");
  if (r.ok() && (g.assetName.empty() || l.assetName.empty() || g.assetName == l.assetName))
    r.Fail("gameAssetName", "both asset names must be given and differ");
  g.coins = static_cast<float>(r.Whole(j, "coins", "coins", 0, BIG));
  g.diamonds = static_cast<float>(r.Whole(j, "diamonds", "diamonds", 0, BIG));

  // Read ahead of the tanks because every tank gets its own copy of this list, unpurchased and at
  // level 0. Order counts: MatchCatalogues compares by position.
  std::vector<std::string> boosters;
  if (const json* list = r.List(j, "boosters", "boosters")) {
    std::set<std::string> seen;
    for (size_t i = 0; i < list->size() && r.ok(); ++i) {
      const json& b = (*list)[i];
      if (!b.is_string() || b.get<std::string>().empty()) {
        r.Fail(At("boosters", i), "must be a booster name");
      } else if (!seen.insert(b.get<std::string>()).second) {
        r.Fail(At("boosters", i), "named twice");
      } else {
        boosters.push_back(b.get<std::string>());
      }
    }
  }

  if (const json* list = r.List(j, "tanks", "tanks")) {
    // The fault also stops the tankItems[0] test below from reading an empty vector.
    if (r.ok() && list->empty()) r.Fail("tanks", "must list at least one tank");
    for (size_t i = 0; i < list->size() && r.ok(); ++i) {
      const json* e = r.Entry(*list, At("tanks", i), i);
      if (!e) break;
      TankItem t;
      t.name = r.Text(*e, At("tanks", i, "name"), "name");
      t.isOpened = r.Flag(*e, At("tanks", i, "isOpened"), "isOpened");
      t.isPurchased = r.Flag(*e, At("tanks", i, "isPurchased"), "isPurchased");
      for (auto& b : boosters) t.tankBoosters.push_back(TankBooster{b, false, 0});
      g.tankItems.push_back(std::move(t));
    }
    // The hangar starts on tank 0, so a new player must own it.
    if (r.ok() && !(g.tankItems[0].isOpened && g.tankItems[0].isPurchased))
      r.Fail("tanks[0]", "the first tank must be opened and purchased");
  }

  l.arcadeModeOpened = r.Flag(j, "arcadeModeOpened", "arcadeModeOpened");
  // Needed before the locations, as it caps openedLevels and sets how many levels are created.
  int perLocation = r.Whole(j, "levelsPerLocation", "levelsPerLocation", 1, 1000);
  if (const json* list = r.List(j, "locations", "locations")) {
    // Besides reporting, this keeps i within LOCATION_NAMES: the loop doesn't start unless the
    // count is exact.
    if (r.ok() && list->size() != static_cast<size_t>(Levels_Database::LOCATION_COUNT))
      r.Fail("locations", "must list the 5 locations Field, Desert, Forest, Jungle, Mountain");
    for (size_t i = 0; i < list->size() && r.ok(); ++i) {
      const json* e = r.Entry(*list, At("locations", i), i);
      if (!e) break;
      Locations loc;
      loc.name = r.Text(*e, At("locations", i, "name"), "name");
      if (r.ok() && loc.name != LOCATION_NAMES[i])
        r.Fail(At("locations", i, "name"), std::string("must be ") + LOCATION_NAMES[i]);
      loc.opened = r.Flag(*e, At("locations", i, "opened"), "opened");
      int open = r.Whole(*e, At("locations", i, "openedLevels"), "openedLevels", 0, perLocation);
      std::vector<StoryLevel>* levelList = l.LevelsOf(static_cast<int>(i));
      // With levelsPerLocation 10 and openedLevels 3, Field gets Field 1 to Field 10, of which the
      // first three are open; none is passed and stars start at 0.
      for (int n = 0; n < perLocation; ++n)
        levelList->push_back(
            StoryLevel{loc.name + " " + std::to_string(n + 1), n < open, false, 0});
      l.locations.push_back(std::move(loc));
    }
    // ok() here proves that five locations were read with at least one level apiece, so index 0
    // exists in both lists.
    if (r.ok() && !(l.locations[0].opened && l.fieldLevels[0].opened))
      r.Fail("locations[0]", "Field and its first level must be open");
  }

  // Both outputs are written together after the last check, so a fault leaves the caller's records
  // alone.
  if (!r.ok()) return fail(r.error());
  *game = std::move(g);
  *levels = std::move(l);
  return true;
}

bool RecordAssets::Load(const std::string& path, std::string* error) {
  auto text = FileStore::ReadAll(path);
  if (!text) {
    if (error) *error = path + ": cannot be read";
    return false;
  }
  Game_Database g;
  Levels_Database l;
  if (!Parse(*text, path, &g, &l, error)) return false;
  // The copies come before the moves, which leave g and l without dependable contents. Assigning
  // into the existing objects keeps references from Game() and Levels() valid, though not
  // references to tanks or levels inside them.
  authoredGame() = g;
  authoredLevels() = l;
  liveGame() = std::move(g);
  liveLevels() = std::move(l);
  loaded_ = true;
  // --dump-state shows the live records as they stand at exit.
  StateDump::Register("player", [] { return json(RecordJson::ToJson(liveGame())); });
  StateDump::Register("levels", [] { return json(RecordJson::ToJson(liveLevels())); });
  return true;
}

void RecordAssets::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;  // one attempt: a broken install logs once, not on every access
  std::string error;
  // After a failed attempt the accessors return default-constructed records until an explicit Load
  // succeeds.
  if (!Load(DefaultPath(), &error)) Log::Error("Start records: ", error);
}

const Game_Database& RecordAssets::AuthoredGame() {
  EnsureLoaded();
  return authoredGame();
}
const Levels_Database& RecordAssets::AuthoredLevels() {
  EnsureLoaded();
  return authoredLevels();
}
Game_Database& RecordAssets::Game() {
  EnsureLoaded();
  return liveGame();
}
Levels_Database& RecordAssets::Levels() {
  EnsureLoaded();
  return liveLevels();
}

void RecordAssets::ResetToAuthored() {
  // Without this, a reset as the very first access would copy default-constructed records instead
  // of the start file's.
  EnsureLoaded();
  liveGame() = authoredGame();
  liveLevels() = authoredLevels();
}

std::string RecordAssets::MatchCatalogues(size_t tankCount,
                                          const std::vector<std::string>& boosters) {
  // Compares the authored records, so a player's progress or a loaded save has no effect on the
  // answer.
  const Game_Database& g = AuthoredGame();
  if (g.tankItems.size() != tankCount)
    return "start records list " + std::to_string(g.tankItems.size()) +
           " tanks, the tank catalogue " + std::to_string(tankCount);
  for (size_t i = 0; i < g.tankItems.size(); ++i) {
    const auto& tb = g.tankItems[i].tankBoosters;
    bool same = tb.size() == boosters.size();
    // The same flag stops the walk at the first difference and, when the sizes differ, before
    // boosters[k] could be read past its end.
    for (size_t k = 0; same && k < tb.size(); ++k) same = tb[k].name == boosters[k];
    if (!same)
      return "start records: tanks[" + std::to_string(i) +
             "] boosters differ from the booster catalogue";
  }
  return {};
}
