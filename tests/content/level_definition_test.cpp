/*
 * Checks level loading first on a small level built in memory, then on the game's own level files.
 * The first group starts from Fixture, which is known to load, changes what the test is about and
 * sends it through ParseFixture, so a refusal comes from that change. The second group goes
 * through the battle scenes, loads them with LoadScene and measures ground, bosses and enemy
 * health. Enemies supplies the names and health for this, and its size is the limit LoadScene
 * passes for enemy indexes.
 */
#include "content/level_definition.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "platform/render/spline_shape.h"
#include "support/test_game.h"

using nlohmann::json;

namespace {

// The number of enemy types given to the loader for the fixture, so valid indexes run from 0 to
// 27. It is written out here to keep those tests off the real catalogue, and a later test asserts
// that the catalogue has the same size.
constexpr std::size_t TYPES = 28;

// The real enemy catalogue, read straight from the file so these tests do not lean on its
// loader: names and health by index.
struct EnemyRow {
  std::string name;
  float health = 0;
};

// Reads the catalogue on the first call and returns the same list afterwards. Parsing is told not
// to throw: a missing or malformed file gives an empty list, which the size check against TYPES
// then reports.
const std::vector<EnemyRow>& Enemies() {
  static const std::vector<EnemyRow> rows = [] {
    std::ifstream in(std::string(CR_ASSETS_DIR) + "/catalogues/enemies.json");
    json doc = json::parse(in, nullptr, false);
    std::vector<EnemyRow> out;
    if (doc.is_discarded()) return out;
    for (const json& e : doc["enemyTanks"]) {
      out.push_back({e["name"].get<std::string>(), e["health"].get<float>()});
    }
    return out;
  }();
  return rows;
}

// rfind with position 0 can match at the start of the name and nowhere else. at() throws for an
// index outside the catalogue.
bool IsBoss(int index) {
  return Enemies().at(index).name.rfind("Boss", 0) == 0;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
// function like this. After a failed load the caller goes on with a default LevelDefinition.
LevelDefinition LoadScene(const std::string& scene) {
  LevelLoadResult r = Levels::LoadByScene(scene, Enemies().size());
  EXPECT_TRUE(r) << r.error;
  return r ? *r.level : LevelDefinition{};
}

// Takes the slope of each segment that overlaps the range, so one that crosses an edge counts in
// full and one that merely touches it is skipped. Climbs and drops count alike: 1 up or down over
// 2 across gives about 26.6 degrees. The points must run from left to right, and fewer than two
// points give 0.
float SteepestDegrees(const std::vector<Vector2>& pts, float fromX, float toX) {
  float worst = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const Vector2 a = pts[i - 1], b = pts[i];
    if (b.x <= fromX || a.x >= toX) continue;
    worst = std::max(worst, std::atan2(std::fabs(b.y - a.y), b.x - a.x) * Rad2Deg);
  }
  return worst;
}

// A small good level: flat ground from -20 to 100 every 5 units, two enemies and a marker.
json Fixture() {
  json points = json::array();
  // Point i lies at x = -20 + 5 * i, so the indexes used by the tests read as places: point 5 is
  // at x = 5, point 8 at x = 20 and point 24 at the right end, x = 100.
  for (int i = 0; i <= 24; ++i) points.push_back({-20 + 5 * i, 0});
  json layer = {{"art", "terrain/field/far.svg"},
                {"parallaxEffectMultiplier", {0.9, 0.9}},
                {"yOffset", 4},
                {"scale", 2},
                {"sortingOrder", -30}};
  return {{"name", "Story Field 2"},
          {"mode", "Story"},
          {"location", "Field"},
          {"number", 2},
          {"arcade", false},
          {"ground",
           {{"profile", "fieldPlatform"},
            {"tension", 0.5},
            {"samplesPerSegment", 8},
            {"bottomY", -15},
            {"controlPoints", points}}},
          {"sky", {{"art", "terrain/field/sky.svg"}, {"tint", "#ffffff"}}},
          {"layers", {layer, layer, layer}},
          {"palette",
           {{"fog", "#dff3ff"},
            {"tint", "#ffffff"},
            {"dust", "#c9b07a"},
            {"smoke", "#707070"},
            {"debris", "#5b4a32"}}},
          {"spawnPoints",
           {{{"x", 30}, {"y", 1}, {"indexEnemy", 0}}, {{"x", 50}, {"y", 1}, {"indexEnemy", 10}}}},
          {"bossMarkers", {{{"x", 40}, {"width", 10}, {"height", 14}}}},
          {"music", "battleField"}};
}

LevelLoadResult ParseFixture(const json& doc) {
  return LevelDefinition::Parse(doc.dump(), "fixture.json", TYPES);
}

}  // namespace

TEST(LevelDefinition, ReadsEveryFieldOfAGoodFile) {
  TempDir dir;
  {
    // The inner block closes the stream, and so flushes it, before Load opens the file.
    std::ofstream out(dir.file("story_2.json"));
    out << Fixture().dump();
  }
  LevelLoadResult r = LevelDefinition::Load(dir.file("story_2.json"), TYPES);
  ASSERT_TRUE(r) << r.error;
  const LevelDefinition& l = *r.level;
  EXPECT_EQ(l.name, "Story Field 2");
  EXPECT_EQ(l.number, 2);
  EXPECT_FALSE(l.arcade);
  ASSERT_EQ(l.ground.controlPoints.size(), 25u);
  EXPECT_EQ(l.ground.controlPoints.back(), Vector2(100, 0));
  EXPECT_EQ(l.ground.profile, "fieldPlatform");
  EXPECT_FLOAT_EQ(l.ground.bottomY, -15);
  ASSERT_EQ(l.layers.size(), 3u);
  EXPECT_EQ(l.layers[2].parallaxEffectMultiplier, Vector2(0.9f, 0.9f));
  EXPECT_EQ(l.layers[0].sortingOrder, -30);
  EXPECT_EQ(l.palette.debris, "#5b4a32");
  ASSERT_EQ(l.spawnPoints.size(), 2u);
  EXPECT_EQ(l.spawnPoints[1].indexEnemy, 10);
  ASSERT_EQ(l.bossMarkers.size(), 1u);
  EXPECT_FLOAT_EQ(l.bossMarkers[0].width, 10);
  EXPECT_EQ(l.music, "battleField");
  EXPECT_EQ(l.ambience, "");
  EXPECT_EQ(LevelDefinition::BackProfileName(l.location), "secondFieldPlatform");
}

TEST(LevelDefinition, FencesStandWhereTheBattleExpectsThem) {
  LevelLoadResult r = ParseFixture(Fixture());
  ASSERT_TRUE(r) << r.error;
  // Flat ground, 5 units between points, 8 samples each: samples 0.625 apart, so the seventh-
  // last sample is 6 * 0.625 short of x = 100, and the end fence 30 before that.
  EXPECT_FLOAT_EQ(r.level->StartFenceX(), -10);
  EXPECT_FLOAT_EQ(r.level->EndFenceX(), 100 - 3.75f - 30);
  EXPECT_EQ(r.level->SurfacePoints().size(), 24u * 8 + 1);
}

TEST(LevelDefinition, HeightFollowsTheCurveForAnyTension) {
  // Points on the line y = x / 2: whatever the tension, the curve stays on that line.
  for (float tension : {0.5f, 0.2f, 1.0f}) {
    json doc = Fixture();
    for (json& p : doc["ground"]["controlPoints"]) p[1] = p[0].get<float>() / 2;
    doc["ground"]["tension"] = tension;
    doc["ground"]["bottomY"] = -30;
    // The ground under the spawn points is now at 15 and 25, so both are lifted to stay 1 above
    // it; left at 1 they would be refused as under the ground.
    doc["spawnPoints"][0]["y"] = 16;
    doc["spawnPoints"][1]["y"] = 26;
    LevelLoadResult r = ParseFixture(doc);
    ASSERT_TRUE(r) << r.error;
    for (float x : {-20.0f, -3.3f, 0.0f, 41.7f, 99.0f}) {
      EXPECT_NEAR(r.level->HeightAt(x), x / 2, 1e-3) << "tension " << tension << " x " << x;
    }
    EXPECT_FLOAT_EQ(r.level->HeightAt(-50), -10);  // outside: the nearest end
    EXPECT_FLOAT_EQ(r.level->HeightAt(150), 50);
  }
}

TEST(LevelDefinition, TensionShapesTheCurveBetweenPoints) {
  // One bump of height 4 at point 8 (x = 20) on flat ground. Halfway to the next point the
  // Hermite weights are 1/2, 1/2, 1/8, -1/8 and the far tangent is tension * (0 - 4) in y, so
  // y = 2 + tension / 2 (the usual Catmull-Rom, 0.5, gives the known (9 * 4) / 16 = 2.25).
  for (float tension : {0.0f, 0.5f, 1.0f}) {
    json doc = Fixture();
    doc["ground"]["controlPoints"][8][1] = 4;
    doc["ground"]["tension"] = tension;
    LevelLoadResult r = ParseFixture(doc);
    ASSERT_TRUE(r) << r.error;
    // Eight samples per segment put control point k at index 8 * k, so point 8 is sample 64 and
    // sample 68 is halfway to point 9.
    const std::vector<Vector2> pts = r.level->SurfacePoints();
    ASSERT_EQ(pts.size(), 24u * 8 + 1);
    EXPECT_EQ(pts[8 * 8], Vector2(20, 4));  // the curve passes through its points
    // The x tangents at both ends are equal and their weights 1/8 and -1/8 cancel, so x stays at
    // the midpoint for each tension. In y the results are 2, 2.25 and 2.5.
    EXPECT_NEAR(pts[8 * 8 + 4].x, 22.5f, 1e-4) << tension;
    EXPECT_NEAR(pts[8 * 8 + 4].y, 2 + tension / 2, 1e-4) << tension;
  }
}

TEST(LevelDefinition, RefusesBrokenFilesNamingTheField) {
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    std::string field;  // the message starts with "fixture.json: <field>: "
  };
  // Several edits land exactly on a limit. Point 5 moved to x = 0 repeats point 4, a bottom of 0
  // equals the ground height, a spawn at x = -10 is on the start fence and one at x = 30 repeats
  // the first: each is refused, so these comparisons are strict. A spawn at x = 60 is short of the
  // end fence at 66.25 and is refused all the same, as the landing place counts. A boss area at x
  // = 97 with width 10 reaches 102, past the ground's end at 100.
  const std::vector<Case> cases = {
      {"x repeats", [](json& d) { d["ground"]["controlPoints"][5][0] = 0; },
       "ground.controlPoints[5].x"},
      {"x goes back", [](json& d) { d["ground"]["controlPoints"][24][0] = 90; },
       "ground.controlPoints[24].x"},
      {"too few points",
       [](json& d) {
         auto& p = d["ground"]["controlPoints"];
         // Leaves 19 points, the last at x = 70. That would also move the end fence to 36.25, left
         // of the spawn at x = 50, but the message must name the control points, so the ground has
         // to be checked before the spawn points.
         p.erase(p.begin() + 19, p.end());
       },
       "ground.controlPoints"},
      {"point not a pair",
       [](json& d) {
         d["ground"]["controlPoints"][3] = {1, 2, 3};
       },
       "ground.controlPoints[3]"},
      {"point beyond float range", [](json& d) { d["ground"]["controlPoints"][24][0] = 1e39; },
       "ground.controlPoints[24]"},
      {"fill above ground", [](json& d) { d["ground"]["bottomY"] = 0; }, "ground.bottomY"},
      {"tension above 1", [](json& d) { d["ground"]["tension"] = 1.5; }, "ground.tension"},
      {"no samples", [](json& d) { d["ground"]["samplesPerSegment"] = 0; },
       "ground.samplesPerSegment"},
      {"no ground", [](json& d) { d.erase("ground"); }, "ground"},
      {"spawn before start fence", [](json& d) { d["spawnPoints"][0]["x"] = -10; },
       "spawnPoints[0].x"},
      {"spawn past the ground", [](json& d) { d["spawnPoints"][1]["x"] = 120; },
       "spawnPoints[1].x"},
      {"enemy would land past the end fence", [](json& d) { d["spawnPoints"][1]["x"] = 60; },
       "spawnPoints[1].x"},
      {"spawns out of order", [](json& d) { d["spawnPoints"][1]["x"] = 30; }, "spawnPoints[1].x"},
      {"spawn under the ground", [](json& d) { d["spawnPoints"][0]["y"] = -1; },
       "spawnPoints[0].y"},
      {"spawn out of view above", [](json& d) { d["spawnPoints"][0]["y"] = 7.5; },
       "spawnPoints[0].y"},
      {"enemy index past the catalogue", [](json& d) { d["spawnPoints"][1]["indexEnemy"] = 28; },
       "spawnPoints[1].indexEnemy"},
      {"negative enemy index", [](json& d) { d["spawnPoints"][0]["indexEnemy"] = -1; },
       "spawnPoints[0].indexEnemy"},
      {"story without enemies", [](json& d) { d["spawnPoints"] = json::array(); }, "spawnPoints"},
      {"multiplier above 1",
       [](json& d) {
         d["layers"][1]["parallaxEffectMultiplier"] = {1.2, 0.5};
       },
       "layers[1].parallaxEffectMultiplier"},
      {"negative multiplier",
       [](json& d) {
         d["layers"][2]["parallaxEffectMultiplier"] = {0.5, -0.1};
       },
       "layers[2].parallaxEffectMultiplier"},
      {"two layers", [](json& d) { d["layers"].erase(0); }, "layers"},
      {"zero scale", [](json& d) { d["layers"][0]["scale"] = 0; }, "layers[0].scale"},
      {"unknown location",
       [](json& d) {
         d["location"] = "Moon";
         // The name follows the location, otherwise it would be wrong as well and the loader could
         // blame it first.
         d["name"] = "Story Moon 2";
       },
       "location"},
      {"unknown mode", [](json& d) { d["mode"] = "Versus"; }, "mode"},
      {"name of another level", [](json& d) { d["name"] = "Story Field 3"; }, "name"},
      {"number past ten", [](json& d) { d["number"] = 11; }, "number"},
      {"arcade flag on a story", [](json& d) { d["arcade"] = true; }, "arcade"},
      {"arcade with spawn points",
       [](json& d) {
         // Mode, flag and name change together, so that they agree and the blame falls on the
         // spawn points.
         d["mode"] = "Arcade";
         d["arcade"] = true;
         d["name"] = "Arcade Field";
       },
       "spawnPoints"},
      {"bad colour", [](json& d) { d["palette"]["fog"] = "blue"; }, "palette.fog"},
      {"bad sky tint", [](json& d) { d["sky"]["tint"] = "#12345"; }, "sky.tint"},
      {"flat boss area", [](json& d) { d["bossMarkers"][0]["height"] = 0; },
       "bossMarkers[0].height"},
      {"boss area off the ground", [](json& d) { d["bossMarkers"][0]["x"] = 97; },
       "bossMarkers[0].x"},
      {"music not text", [](json& d) { d["music"] = 3; }, "music"},
  };
  for (const Case& c : cases) {
    json doc = Fixture();
    c.edit(doc);
    LevelLoadResult r = ParseFixture(doc);
    EXPECT_FALSE(r) << c.what;
    // Compares the start of the message. The colon after the field matters: without it an error
    // about ground.bottomY would also satisfy the case that expects ground.
    EXPECT_EQ(r.error.rfind("fixture.json: " + c.field + ": ", 0), 0u) << c.what << ": " << r.error;
  }
}

TEST(LevelDefinition, RefusesUnreadableFiles) {
  TempDir dir;
  LevelLoadResult missing = LevelDefinition::Load(dir.file("none.json"), TYPES);
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.error, dir.file("none.json") + ": cannot be read");
  EXPECT_EQ(LevelDefinition::Parse("{\"name\": ", "broken.json", TYPES).error,
            "broken.json: is not valid JSON");
  EXPECT_EQ(LevelDefinition::Parse("[1, 2]", "list.json", TYPES).error,
            "list.json: must hold a JSON object");
}

TEST(Levels, SceneNamesMapToTheirFiles) {
  const std::string dir = "/levels";
  struct Case {
    std::string scene, path;
  };
  // Matching is exact. Numbers run from 1 to 10 without a leading zero, case and spacing must fit,
  // and an arcade scene takes no number. An empty path is the answer for a name that is no battle
  // scene, and the folder is the location in lower case.
  const std::vector<Case> cases = {
      {"Story Field 1", "/levels/field/story_1.json"},
      {"Story Desert 3", "/levels/desert/story_3.json"},
      {"Story Mountain 10", "/levels/mountain/story_10.json"},
      {"Arcade Forest", "/levels/forest/arcade.json"},
      {"Arcade Jungle", "/levels/jungle/arcade.json"},
      // Not battle scenes.
      {"Story Field 0", ""},
      {"Story Field 11", ""},
      {"Story Field 01", ""},
      {"Story field 1", ""},
      {"Story  Field 1", ""},
      {"Story Field 1 ", ""},
      {"Story Field", ""},
      {"Arcade Field 1", ""},
      {"Arcade Moon", ""},
      {"MainMenu", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Levels::Path(dir, c.scene), c.path) << c.scene;
  EXPECT_EQ(Levels::Path("Arcade Desert"), Levels::Directory() + "/desert/arcade.json");

  // Without a catalogue size, the shared catalogue's (or the enumeration's) is used.
  EXPECT_TRUE(Levels::LoadByScene("Story Jungle 7"));

  LevelLoadResult notScene = Levels::LoadByScene("Hangar", TYPES);
  EXPECT_FALSE(notScene);
  EXPECT_EQ(notScene.error, "\"Hangar\" is not a battle scene");
}

TEST(Levels, EveryBattleSceneHasAGoodFileAndNothingElseIsThere) {
  ASSERT_EQ(Enemies().size(), TYPES);
  const std::vector<std::string> scenes = Levels::BattleSceneNames();
  // Five locations with ten story levels and one arcade scene each make 55. Index 10 is the second
  // location's first level, so the ten levels of the first stand together before it.
  ASSERT_EQ(scenes.size(), 55u);
  EXPECT_EQ(scenes.front(), "Story Field 1");
  EXPECT_EQ(scenes[10], "Story Desert 1");
  EXPECT_EQ(scenes.back(), "Arcade Mountain");
  std::set<std::string> expected;
  for (const std::string& scene : scenes) {
    expected.insert(Levels::Path(scene));
    const LevelDefinition level = LoadScene(scene);
    EXPECT_EQ(level.name, scene);
    EXPECT_EQ(level.arcade, scene.rfind("Arcade", 0) == 0) << scene;
    for (const LevelSpawnPoint& s : level.spawnPoints) {
      ASSERT_GE(s.indexEnemy, 0) << scene;
      ASSERT_LT(s.indexEnemy, static_cast<int>(Enemies().size())) << scene;
    }
    for (const LevelParallaxLayer& layer : level.layers) {
      EXPECT_TRUE(std::filesystem::exists(std::string(CR_ASSETS_DIR) + "/art/" + layer.art))
          << scene << ": " << layer.art;
    }
    EXPECT_TRUE(std::filesystem::exists(std::string(CR_ASSETS_DIR) + "/art/" + level.sky.art));
  }
  // A stray or misnamed file would never be played.
  std::set<std::string> found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(Levels::Directory())) {
    if (e.is_regular_file()) found.insert(e.path().string());
  }
  // Comparing whole sets reports missing files as well as stray ones. The strings can match
  // because Levels::Path and the directory walk both start from Levels::Directory().
  EXPECT_EQ(found, expected);
}

TEST(Levels, AuthoredGroundIsDrivable) {
  for (const std::string& scene : Levels::BattleSceneNames()) {
    const LevelDefinition level = LoadScene(scene);
    // Check the curve the renderer draws, not our own sampling of it; the two must agree.
    const std::vector<Vector2> drawn =
        SampleCatmullRom(level.ground.controlPoints, level.ground.samplesPerSegment);
    // The renderer's sampler is called without a tension, while SurfacePoints uses the level's
    // own, so a level whose tension bends the ground away from the drawn curve fails here.
    const std::vector<Vector2> ours = level.SurfacePoints();
    ASSERT_EQ(drawn.size(), ours.size()) << scene;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      ASSERT_NEAR(drawn[i].y, ours[i].y, 1e-3) << scene << " sample " << i;
    }
    EXPECT_LE(SteepestDegrees(drawn, -1e9f, 1e9f), 30.0f) << scene;
    // The player spawns near x = 0 and the start fence stands at -10: that stretch is level.
    EXPECT_LE(SteepestDegrees(drawn, -10, 25), 5.0f) << scene;
    EXPECT_NEAR(level.HeightAt(0), 0, 0.5f) << scene;
    const float length = level.ground.controlPoints.back().x - level.ground.controlPoints[0].x;
    if (level.arcade) {
      EXPECT_GE(length, 1000) << scene;
    } else {
      EXPECT_GE(length, 170) << scene;
      EXPECT_LE(length, 420) << scene;
    }
  }
  // Story levels grow longer from the first field to the last mountain.
  const auto length = [](const std::string& scene) {
    const LevelDefinition l = LoadScene(scene);
    return l.ground.controlPoints.back().x - l.ground.controlPoints[0].x;
  };
  // Checks both ends of the story and one step between locations, not each level against the next,
  // so a single level may be shorter than the one before.
  EXPECT_LT(length("Story Field 1"), 200);
  EXPECT_GT(length("Story Mountain 10"), 380);
  EXPECT_LT(length("Story Field 10"), length("Story Jungle 1"));
}

TEST(Levels, BossesCloseLevelsFiveAndTen) {
  for (const std::string& location : Levels::Locations()) {
    for (int n = 1; n <= Levels::STORY_LEVELS; ++n) {
      const std::string scene = "Story " + location + " " + std::to_string(n);
      const LevelDefinition level = LoadScene(scene);
      ASSERT_FALSE(level.spawnPoints.empty()) << scene;
      int bosses = 0;
      for (const LevelSpawnPoint& s : level.spawnPoints) bosses += IsBoss(s.indexEnemy);
      if (n == 5 || n == 10) {
        EXPECT_EQ(bosses, 1) << scene;
        EXPECT_TRUE(IsBoss(level.spawnPoints.back().indexEnemy)) << scene;
        ASSERT_EQ(level.bossMarkers.size(), 1u) << scene;
        // The area is centred on x. With the fixture's numbers, x = 40 and width 10, it spans 35
        // to 45. The right edge must lie left of the boss's spawn point, and the left edge less
        // than 30 before the spawn point ahead of the boss's.
        const LevelBossMarker& m = level.bossMarkers[0];
        // The player meets the marker area before the boss's spawn point.
        EXPECT_LT(m.x + m.width / 2, level.spawnPoints.back().x) << scene;
        EXPECT_GT(m.x - m.width / 2, level.spawnPoints[level.spawnPoints.size() - 2].x - 30)
            << scene;
      } else {
        EXPECT_EQ(bosses, 0) << scene;
        EXPECT_TRUE(level.bossMarkers.empty()) << scene;
      }
    }
  }
}

TEST(Levels, DifficultyRisesThroughTheStory) {
  // Mean health of the regular enemies and their number, per level.
  const auto measure = [](const std::string& scene) {
    const LevelDefinition level = LoadScene(scene);
    float health = 0;
    int regular = 0;
    for (const LevelSpawnPoint& s : level.spawnPoints) {
      if (IsBoss(s.indexEnemy)) continue;
      health += Enemies().at(s.indexEnemy).health;
      ++regular;
    }
    // Bosses are left out of the mean but stay in the count. Regular enemies with 100, 100 and 130
    // health plus a boss give 110 and 4, and a level with no regular enemy gives 0 instead of
    // dividing by zero.
    return std::pair<float, std::size_t>{regular ? health / regular : 0, level.spawnPoints.size()};
  };
  // The first battle: two or three of the basic tank.
  const LevelDefinition first = LoadScene("Story Field 1");
  EXPECT_GE(first.spawnPoints.size(), 2u);
  EXPECT_LE(first.spawnPoints.size(), 3u);
  for (const LevelSpawnPoint& s : first.spawnPoints) {
    EXPECT_EQ(Enemies().at(s.indexEnemy).name, "Enemy Tank 1");
  }
  float lastStart = 0, lastMean = 0;
  for (const std::string& location : Levels::Locations()) {
    const auto [startHealth, startCount] = measure("Story " + location + " 1");
    const auto [endHealth, endCount] = measure("Story " + location + " 10");
    EXPECT_GT(endHealth, startHealth) << location;
    EXPECT_GT(endCount, startCount) << location;
    float mean = 0;
    for (int n = 1; n <= Levels::STORY_LEVELS; ++n) {
      // A mean of level means: dividing each by the number of levels gives a level with few
      // enemies the same weight as a crowded one.
      mean += measure("Story " + location + " " + std::to_string(n)).first / Levels::STORY_LEVELS;
    }
    // Each location is harder than the one before on the whole; its first levels stay within
    // reach of the starting tank, so they may open no harder than the last location did.
    EXPECT_GE(startHealth, lastStart) << location;
    EXPECT_GT(mean, lastMean) << location;
    lastStart = startHealth;
    lastMean = mean;
  }
}
