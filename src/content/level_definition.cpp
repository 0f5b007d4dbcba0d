/*
 * Reads level files into LevelDefinition values, answers geometry questions about their ground,
 * and maps scene names to files. LoadByScene turns a scene name into a path, Load reads the text,
 * and Parse checks it section by section. The section readers share one CataloguesReader: after a
 * failed check the later sections are skipped, and the caller gets the message and no level. The
 * ground has to be read first, because spawn points and boss markers are checked against its
 * fences, height and extent. SceneName spells the names for parsing, validation and listing alike.
 */
#include "content/level_definition.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/store/asset_folder.h"
#include "state/catalogues.h"
#include "state/catalogues_reader.h"
#include "state/enemy_database.h"

using nlohmann::json;

namespace {

const std::vector<std::string>& Modes() {
  static const std::vector<std::string> modes = {"Story", "Arcade"};
  return modes;
}

// Changes just A to Z, whatever the locale, so folder names come out the same on every machine.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return s;
}

std::string SceneName(const std::string& mode, const std::string& location, int number) {
  if (mode == "Arcade") return "Arcade " + location;
  return "Story " + location + " " + std::to_string(number);
}

// A point written [x, y].
bool ReadPoint(CataloguesReader& r, const json& v, const std::string& field, Vector2* out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
    r.Fail(field, "must be a pair of numbers [x, y]");
    return false;
  }
  const Vector2 p{v[0].get<float>(), v[1].get<float>()};
  // A JSON number can be finite as a double and still overflow a float: 1e39 turns into infinity.
  // out is left untouched on failure.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    r.Fail(field, "is out of the 32-bit range");
    return false;
  }
  *out = p;
  return true;
}

// An optional text field: "" when absent.
std::string OptionalString(CataloguesReader& r, const json& obj, const char* key) {
  // An absent key is fine, but a null or a number is an error. Both cases return "", so the caller
  // has to look at r.ok() to tell them apart.
  if (!obj.contains(key)) return {};
  if (!obj[key].is_string()) {
    r.Fail(key, "must be text");
    return {};
  }
  return obj[key].get<std::string>();
}

void ReadGround(CataloguesReader& r, const json& doc, LevelGround* g) {
  const json* ground = r.Object(doc, "", "ground");
  if (!ground) return;
  const std::string where = "ground";
  const json* points = r.Array(*ground, where, "controlPoints");
  if (!points) return;
  const std::string pointsPath = where + ".controlPoints";
  if (points->size() < LevelGround::MIN_POINTS) {
    r.Fail(pointsPath, "must hold at least " + std::to_string(LevelGround::MIN_POINTS) + " points");
    return;
  }
  g->controlPoints.clear();
  g->controlPoints.reserve(points->size());
  for (std::size_t i = 0; i < points->size(); ++i) {
    Vector2 p;
    if (!ReadPoint(r, (*points)[i], CataloguesReader::At(pointsPath, i), &p)) return;
    // Equal x values fail too. HeightAt's binary search relies on points in order of x, so 0, 10,
    // 10 is refused at index 2.
    if (!g->controlPoints.empty() && !(p.x > g->controlPoints.back().x)) {
      r.Fail(CataloguesReader::At(pointsPath, i) + ".x",
             "must be greater than the x of the point before");
      return;
    }
    g->controlPoints.push_back(p);
  }
  g->bottomY = r.Float(*ground, where, "bottomY");
  float lowest = g->controlPoints.front().y;
  for (const Vector2& p : g->controlPoints) lowest = std::min(lowest, p.y);
  if (r.ok() && !(g->bottomY < lowest)) {
    r.Fail(where + ".bottomY",
           "must be below the lowest control point (" + CataloguesReader::Number(lowest) + ")");
  }
  g->tension = r.Float(*ground, where, "tension", CataloguesBound::Between(0, 1));
  g->samplesPerSegment =
      r.Int(*ground, where, "samplesPerSegment", CataloguesBound::Between(1, 64));
  g->profile = r.String(*ground, where, "profile");
}

void ReadBackdrop(CataloguesReader& r, const json& doc, LevelDefinition* level) {
  if (const json* sky = r.Object(doc, "", "sky")) {
    level->sky.art = r.String(*sky, "sky", "art");
    level->sky.tint = r.Colour(*sky, "sky", "tint");
  }
  const json* layers =
      r.Array(doc, "", "layers", LevelDefinition::LAYER_COUNT, "far, middle and near backdrop");
  if (!layers) return;
  level->layers.clear();
  // An error inside an entry ends the loop. The half-filled layer may still be pushed, but Parse
  // then discards the whole level.
  for (std::size_t i = 0; i < layers->size() && r.ok(); ++i) {
    const std::string where = CataloguesReader::At("layers", i);
    const json* e = r.Entry(*layers, "layers", i);
    if (!e) return;
    LevelParallaxLayer layer;
    layer.art = r.String(*e, where, "art");
    const std::string mulPath = where + ".parallaxEffectMultiplier";
    // Checked by hand because nlohmann's const operator[] requires the key to exist.
    if (!e->contains("parallaxEffectMultiplier")) {
      r.Fail(mulPath, "is missing");
      return;
    }
    if (!ReadPoint(r, (*e)["parallaxEffectMultiplier"], mulPath, &layer.parallaxEffectMultiplier)) {
      return;
    }
    const Vector2 m = layer.parallaxEffectMultiplier;
    if (!(m.x >= 0 && m.x <= 1 && m.y >= 0 && m.y <= 1)) {
      r.Fail(mulPath, "each share must be within 0..1");
      return;
    }
    layer.yOffset = r.Float(*e, where, "yOffset");
    layer.scale = r.Float(*e, where, "scale", CataloguesBound::Above(0));
    layer.sortingOrder = r.Int(*e, where, "sortingOrder");
    level->layers.push_back(layer);
  }
  if (const json* palette = r.Object(doc, "", "palette")) {
    level->palette.fog = r.Colour(*palette, "palette", "fog");
    level->palette.tint = r.Colour(*palette, "palette", "tint");
    level->palette.dust = r.Colour(*palette, "palette", "dust");
    level->palette.smoke = r.Colour(*palette, "palette", "smoke");
    level->palette.debris = r.Colour(*palette, "palette", "debris");
  }
}

void ReadSpawnPoints(CataloguesReader& r, const json& doc, std::size_t enemyTypes,
                     LevelDefinition* level) {
  if (!doc.contains("spawnPoints") || !doc["spawnPoints"].is_array()) {
    r.Fail("spawnPoints", doc.contains("spawnPoints") ? "must be a list" : "is missing");
    return;
  }
  const json& list = doc["spawnPoints"];
  if (level->arcade && !list.empty()) {
    r.Fail("spawnPoints", "must be empty in an arcade level (the arcade spawner places enemies)");
    return;
  }
  if (!level->arcade && list.empty()) {
    r.Fail("spawnPoints", "a story level needs at least one enemy");
    return;
  }
  // Both limits come from the ground, already read. With the first control point at x = 0 the
  // start fence is at 10, and a spawn at exactly 10 is refused.
  const float startX = level->StartFenceX();
  const float lastX = level->EndFenceX() - LevelDefinition::SPAWN_LANDING_OFFSET;
  level->spawnPoints.clear();
  for (std::size_t i = 0; i < list.size() && r.ok(); ++i) {
    const std::string where = CataloguesReader::At("spawnPoints", i);
    const json* e = r.Entry(list, "spawnPoints", i);
    if (!e) return;
    LevelSpawnPoint s;
    s.x = r.Float(*e, where, "x");
    s.y = r.Float(*e, where, "y");
    // The cast comes before the subtraction so that zero enemy types give -1 instead of wrapping
    // round to a huge unsigned bound.
    s.indexEnemy = r.Int(*e, where, "indexEnemy",
                         CataloguesBound::Between(0, static_cast<double>(enemyTypes) - 1));
    if (!r.ok()) return;
    if (!(s.x > startX && s.x < lastX)) {
      r.Fail(where + ".x",
             "must lie past the start fence (" + CataloguesReader::Number(startX) + ") and " +
                 CataloguesReader::Number(LevelDefinition::SPAWN_LANDING_OFFSET) +
                 " units before the end fence (below " + CataloguesReader::Number(lastX) + ")");
      return;
    }
    if (!level->spawnPoints.empty() && !(s.x > level->spawnPoints.back().x)) {
      r.Fail(where + ".x", "must be greater than the x of the spawn point before");
      return;
    }
    const float ground = level->HeightAt(s.x);
    if (!(s.y >= ground && s.y <= ground + LevelDefinition::SPAWN_MAX_HEIGHT)) {
      r.Fail(where + ".y", "must lie on or above the ground (" + CataloguesReader::Number(ground) +
                               ") by at most " +
                               CataloguesReader::Number(LevelDefinition::SPAWN_MAX_HEIGHT));
      return;
    }
    level->spawnPoints.push_back(s);
  }
}

void ReadBossMarkers(CataloguesReader& r, const json& doc, LevelDefinition* level) {
  if (!doc.contains("bossMarkers")) return;
  const json& list = doc["bossMarkers"];
  if (!list.is_array()) {
    r.Fail("bossMarkers", "must be a list");
    return;
  }
  const float firstX = level->ground.controlPoints.front().x;
  const float lastX = level->ground.controlPoints.back().x;
  level->bossMarkers.clear();
  for (std::size_t i = 0; i < list.size() && r.ok(); ++i) {
    const std::string where = CataloguesReader::At("bossMarkers", i);
    const json* e = r.Entry(list, "bossMarkers", i);
    if (!e) return;
    LevelBossMarker m;
    m.x = r.Float(*e, where, "x");
    m.width = r.Float(*e, where, "width", CataloguesBound::Above(0));
    m.height = r.Float(*e, where, "height", CataloguesBound::Above(0));
    if (!r.ok()) return;
    // x is the middle of the area: x = 50 with width 20 covers 40 to 60, and both edges may touch
    // the ground's ends. Markers may overlap, as they are not compared with each other.
    if (!(m.x - m.width / 2 >= firstX && m.x + m.width / 2 <= lastX)) {
      r.Fail(where + ".x", "the area must lie within the ground");
      return;
    }
    level->bossMarkers.push_back(m);
  }
}

// Cardinal spline through the points: tangents are `tension` times the neighbour difference,
// so 0.5 is the usual Catmull-Rom. The ends are extended by reflection.
std::vector<Vector2> SampleCardinal(const std::vector<Vector2>& pts, int samplesPerSegment,
                                    float tension) {
  if (pts.size() < 2) return pts;
  // Keeps the division by steps valid for a definition whose count did not pass the 1 to 64 check
  // in ReadGround.
  const int steps = std::max(1, samplesPerSegment);
  const std::size_t n = pts.size();
  // The index is signed so that -1 can ask for the point before the first. For (0, 0) and (10, 4)
  // that is (-10, -4), which with tension 0.5 gives the first point the tangent (10, 4), straight
  // along the segment.
  auto at = [&](long i) {
    if (i < 0) return pts[0] * 2.0f - pts[1];
    if (i >= static_cast<long>(n)) return pts[n - 1] * 2.0f - pts[n - 2];
    return pts[static_cast<std::size_t>(i)];
  };
  std::vector<Vector2> out;
  out.reserve((n - 1) * static_cast<std::size_t>(steps) + 1);
  for (std::size_t seg = 0; seg + 1 < n; ++seg) {
    const long i = static_cast<long>(seg);
    const Vector2 p1 = at(i), p2 = at(i + 1);
    const Vector2 m1 = (p2 - at(i - 1)) * tension, m2 = (at(i + 2) - p1) * tension;
    // Stops short of t = 1, because the next segment begins with that same point; the last point
    // is added after the loops. Four points at 8 steps give 3 x 8 + 1 = 25 samples, the reserved
    // size.
    for (int s = 0; s < steps; ++s) {
      const float t = static_cast<float>(s) / steps, t2 = t * t, t3 = t2 * t;
      // Cubic Hermite weights. At t = 0 only h00 is non-zero, so the curve passes through each
      // control point; at t = 0.5 h00 and h01 are 0.5, h10 is 0.125 and h11 is -0.125.
      const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
      const float h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
      out.push_back(p1 * h00 + m1 * h10 + p2 * h01 + m2 * h11);
    }
  }
  out.push_back(pts.back());
  return out;
}

}  // namespace

LevelLoadResult LevelDefinition::Load(const std::string& path, std::size_t enemyTypes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, path + ": cannot be read"};
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, enemyTypes);
}

LevelLoadResult LevelDefinition::Parse(const std::string& text, const std::string& file,
                                       std::size_t enemyTypes) {
  CataloguesReader r(file);
  json doc;
  if (!r.ParseDocument(text, &doc)) return {std::nullopt, r.error()};

  LevelDefinition level;
  level.name = r.String(doc, "", "name");
  level.mode = r.String(doc, "", "mode");
  if (r.ok()) r.OneOf("mode", level.mode, Modes());
  level.location = r.String(doc, "", "location");
  if (r.ok()) r.OneOf("location", level.location, Levels::Locations());
  level.arcade = r.Bool(doc, "", "arcade");
  if (r.ok() && level.arcade != (level.mode == "Arcade")) {
    r.Fail("arcade", "must be true exactly when mode is \"Arcade\"");
  }
  if (r.ok()) {
    // Arcade levels get 0, and a "number" in their file is not looked at.
    level.number =
        level.arcade ? 0
                     : r.Int(doc, "", "number", CataloguesBound::Between(1, Levels::STORY_LEVELS));
  }
  // The name is fixed by the other three fields, so it is checked once they are valid: Story,
  // Desert and 7 demand "Story Desert 7".
  if (r.ok() && level.name != SceneName(level.mode, level.location, level.number)) {
    r.Fail("name", "must be \"" + SceneName(level.mode, level.location, level.number) +
                       "\" for this mode, location and number");
  }
  if (r.ok()) ReadGround(r, doc, &level.ground);
  if (r.ok()) ReadBackdrop(r, doc, &level);
  if (r.ok()) ReadSpawnPoints(r, doc, enemyTypes, &level);
  if (r.ok()) ReadBossMarkers(r, doc, &level);
  if (r.ok()) level.music = OptionalString(r, doc, "music");
  if (r.ok()) level.ambience = OptionalString(r, doc, "ambience");
  if (!r.ok()) return {std::nullopt, r.error()};
  return {std::move(level), ""};
}

std::vector<Vector2> LevelDefinition::SurfacePoints() const {
  // Computed afresh on each call and not stored, so it follows changes to ground, but a caller in
  // a loop should keep the result.
  return SampleCardinal(ground.controlPoints, ground.samplesPerSegment, ground.tension);
}

float LevelDefinition::HeightAt(float x) const {
  const std::vector<Vector2> pts = SurfacePoints();
  if (pts.empty()) return 0;
  // Outside the ground the end heights apply. These two returns also ensure that upper_bound finds
  // neither the first point nor the end, so it - 1 is valid. Between (0, 2) and (4, 4), x = 1
  // gives 2 + 2 x 1 / 4 = 2.5.
  if (x <= pts.front().x) return pts.front().y;
  if (x >= pts.back().x) return pts.back().y;
  auto it = std::upper_bound(pts.begin(), pts.end(), x,
                             [](float v, const Vector2& p) { return v < p.x; });
  const Vector2 b = *it, a = *(it - 1);
  const float span = b.x - a.x;
  return span > 0 ? a.y + (b.y - a.y) * (x - a.x) / span : a.y;
}

float LevelDefinition::StartFenceX() const {
  return ground.controlPoints.empty() ? 0 : ground.controlPoints.front().x + 10;
}

float LevelDefinition::EndFenceX() const {
  const std::vector<Vector2> pts = SurfacePoints();
  // The fence is tied to the seventh sampled point from the end, so it shifts with
  // samplesPerSegment. Control points at x = 0, 20 and so on up to 200 give 80 - 30 = 50 with one
  // sample per segment and 140 - 30 = 110 with two. Fewer than seven points fall back to the last
  // one.
  if (pts.size() < 7) return pts.empty() ? 0 : pts.back().x - 30;
  return pts[pts.size() - 7].x - 30;
}

std::string LevelDefinition::BackProfileName(const std::string& location) {
  return "second" + location + "Platform";
}

const std::vector<std::string>& Levels::Locations() {
  // The spelling matters: these words appear in scene names and, in lower case, as folder names.
  // Their order sets that of BattleSceneNames.
  static const std::vector<std::string> locations = {"Field", "Desert", "Forest", "Jungle",
                                                     "Mountain"};
  return locations;
}

std::string Levels::Directory() {
  return AssetFolder::Root() + "/levels";
}

bool Levels::ParseSceneName(const std::string& sceneName, std::string* mode, std::string* location,
                            int* number) {
  // The output pointers may be null, and none is written unless the whole name is valid.
  std::istringstream in(sceneName);
  std::string m, loc, num, extra;
  in >> m >> loc;
  const auto& locs = Locations();
  if (std::find(locs.begin(), locs.end(), loc) == locs.end()) return false;
  int n = 0;
  if (m == "Arcade") {
    if (in >> extra) return false;
  } else if (m == "Story") {
    if (!(in >> num) || (in >> extra)) return false;
    // The length and digit checks come before stoi, which throws on text and on overflow; "07" and
    // "123" are refused here.
    if (num.empty() || num.size() > 2 || num[0] == '0') return false;
    for (char c : num) {
      if (c < '0' || c > '9') return false;
    }
    n = std::stoi(num);
    if (n < 1 || n > STORY_LEVELS) return false;
  } else {
    return false;
  }
  // Only the canonical spelling names a scene: single spaces, nothing around.
  if (SceneName(m, loc, n) != sceneName) return false;
  if (mode) *mode = m;
  if (location) *location = loc;
  if (number) *number = n;
  return true;
}

std::string Levels::Path(const std::string& sceneName) {
  return Path(Directory(), sceneName);
}

std::string Levels::Path(const std::string& dir, const std::string& sceneName) {
  std::string mode, location;
  int number = 0;
  // An invalid name gives an empty path, which LoadByScene reports as not a battle scene. "Story
  // Mountain 3" becomes mountain/story_3.json under dir.
  if (!ParseSceneName(sceneName, &mode, &location, &number)) return {};
  const std::string file =
      mode == "Arcade" ? std::string("arcade.json") : "story_" + std::to_string(number) + ".json";
  return dir + "/" + Lower(location) + "/" + file;
}

LevelLoadResult Levels::LoadByScene(const std::string& sceneName) {
  const Catalogues& shared = Catalogues::Shared();
  // The limit for enemy indices follows the shared catalogue once it is loaded; until then
  // ENEMY_TYPE_COUNT stands in.
  const std::size_t types = shared.loaded() ? shared.Enemy_DB.enemyTanks.size()
                                            : static_cast<std::size_t>(ENEMY_TYPE_COUNT);
  return LoadByScene(sceneName, types);
}

LevelLoadResult Levels::LoadByScene(const std::string& sceneName, std::size_t enemyTypes) {
  const std::string path = Path(sceneName);
  if (path.empty()) return {std::nullopt, "\"" + sceneName + "\" is not a battle scene"};
  LevelLoadResult result = LevelDefinition::Load(path, enemyTypes);
  // Parse proves that the name fits the file's own fields, not its place on disk. A copy of
  // story_3.json saved as story_4.json passes Parse and is refused here.
  if (result && result.level->name != sceneName) {
    return {std::nullopt, path + ": name: must be \"" + sceneName + "\" (the file's scene)"};
  }
  return result;
}

std::vector<std::string> Levels::BattleSceneNames() {
  std::vector<std::string> names;
  // Story scenes come first, grouped by location with numbers rising from 1, then one arcade scene
  // per location.
  for (const std::string& loc : Locations()) {
    for (int n = 1; n <= STORY_LEVELS; ++n) names.push_back(SceneName("Story", loc, n));
  }
  for (const std::string& loc : Locations()) names.push_back(SceneName("Arcade", loc, 0));
  return names;
}
