// Reading the tank art index: good sets are kept, a broken set is left out with a log line and
// the rest still read, and the hull outline wraps the hull and its track housing.

#include "content/tank_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/test_game.h"

namespace {

// One player set with the fields the assembly reads; "extra" is spliced into its object.
std::string Set(const std::string& name, const std::string& extra = "") {
  return R"({"set": ")" + name + R"(", "sizeClass": "medium",
    "body": {"size": [200, 80], "hullPolygon": [[-100, 0], [100, 0], [100, 40], [-100, 40]],
             "housingPolygon": [[-90, 0], [90, 0], [80, -30], [-80, -30]]},
    "tower": {"size": [100, 50], "offset": [0, 50], "polygon": [[-50, -25], [50, -25], [0, 25]]},
    "gun": [{"file": "tanks/player/x/gun.svg", "size": [120, 30], "pivot": [0, 0.5],
             "offset": [20, 50], "muzzles": [[110, 8], [110, -8]]}],
    "wheel": {"size": [40, 40], "radius": 20, "tensRadius": 1.5,
              "positions": [{"pos": [70, -60], "trackType": "right", "trackAngle": 80},
                            {"pos": [-70, -60], "trackType": "left", "trackAngle": -93}]},
    "track": {"top": -20, "bottom": -100, "width": 20, "tile": [64, 24]})" +
         extra + "}";
}

std::string Index(const std::string& players) {
  return R"({"tanks": {"player": [)" + players + R"(], "enemy": []}})";
}

TEST(TankArtIndex, ReadsEverySoundSetAndLeavesOutABrokenOne) {
  LogCapture log;
  TankArtIndex index;
  // The middle set has no wheel radius.
  std::string broken = Set("b");
  broken.replace(broken.find(R"("radius": 20, )"), 14, "");
  ASSERT_EQ(index.Parse(Index(Set("a") + "," + broken + "," + Set("c"))), "");
  ASSERT_EQ(index.player().size(), 2u);
  EXPECT_EQ(index.player()[0].set, "a");
  EXPECT_EQ(index.player()[1].set, "c");
  EXPECT_EQ(index.Find("player", "b"), nullptr);
  EXPECT_TRUE(log.Contains("tanks.player[1]"));

  const TankArt* a = index.Find("player", "a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->folder, "tanks/player/a");
  EXPECT_EQ(a->guns[0].file, "tanks/player/x/gun");
  EXPECT_EQ(a->ShotClipIndex(), 1);
  ASSERT_EQ(a->wheels.size(), 2u);
  EXPECT_EQ(a->wheels[1].trackType, "left");
  EXPECT_FLOAT_EQ(a->wheels[1].trackAngle, -93);
  // Of two barrels the second counts as the middle one.
  EXPECT_EQ(a->guns[0].MiddleMuzzle(), (Vector2{110, -8}));
}

TEST(TankArtIndex, ABrokenIndexReadsAsEmpty) {
  LogCapture log;
  const char* cases[] = {"", "{", "[1, 2]", R"({"tanks": 3})"};
  for (const char* text : cases) {
    TankArtIndex index;
    EXPECT_NE(index.Parse(text), "") << text;
    EXPECT_TRUE(index.player().empty()) << text;
  }
  TankArtIndex missing = TankArtIndex::Load("/nonexistent/index.json");
  EXPECT_TRUE(missing.player().empty());
  EXPECT_TRUE(log.Contains("not readable"));
}

TEST(TankArtIndex, HullOutlineWrapsHullAndHousing) {
  TankArtIndex index;
  ASSERT_EQ(index.Parse(Index(Set("a"))), "");
  std::vector<Vector2> outline = index.player()[0].HullOutline();
  // The four hull corners and the two lower housing corners; the housing's upper corners lie
  // on the hull's bottom edge, inside the outline.
  ASSERT_EQ(outline.size(), 6u);
  for (Vector2 p : {Vector2{-100, 0}, Vector2{100, 0}, Vector2{100, 40}, Vector2{-100, 40},
                    Vector2{80, -30}, Vector2{-80, -30}})
    EXPECT_NE(std::find(outline.begin(), outline.end(), p), outline.end()) << p.x << "," << p.y;
  // Counter-clockwise: positive signed area, 200 x 40 plus the trapezoid (200 + 160) / 2 x 30.
  float area = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    Vector2 p = outline[i], q = outline[(i + 1) % outline.size()];
    area += p.x * q.y - q.x * p.y;
  }
  EXPECT_FLOAT_EQ(area / 2, 200 * 40 + 180 * 30);
}

}  // namespace
