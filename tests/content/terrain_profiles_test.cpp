/*
 * Checks how a platform name is turned into a spline profile for the terrain. A known name gives a
 * front or a back profile with its own fill and edge pictures and fixed sizes, while an unknown
 * one gives the field profile and leaves a log line.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/terrain_profiles.h"
#include "support/test_game.h"

TEST(TerrainProfiles, NamesPickTheLocationAndTheSide) {
  TestGame game;
  struct Case {
    const char* name;
    const char* expectedName;
    bool back;
  };
  // A "first" prefix is dropped, so firstDesertPlatform comes back as desertPlatform. A "second"
  // prefix stays in the name and picks the back pieces.
  const Case cases[] = {{"fieldPlatform", "fieldPlatform", false},
                        {"firstDesertPlatform", "desertPlatform", false},
                        {"forestPlatform", "forestPlatform", false},
                        {"secondJunglePlatform", "secondJunglePlatform", true},
                        {"secondMountainPlatform", "secondMountainPlatform", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(TerrainProfiles::Known(c.name));
    SplineProfile p = TerrainProfiles::ByName(c.name);
    EXPECT_EQ(p.name, c.expectedName);
    ASSERT_TRUE(p.fillSprite);
    ASSERT_TRUE(p.edgeSprite);
    // The back pieces are their own (darker) pictures.
    EXPECT_EQ(p.fillSprite->name.find("fill_back") != std::string::npos, c.back)
        << p.fillSprite->name;
    EXPECT_EQ(p.edgeSprite->name.find("edge_back") != std::string::npos, c.back)
        << p.edgeSprite->name;
    EXPECT_NEAR(p.edgeHeight, 0.96f, 1e-6f);
    EXPECT_NEAR(p.edgeOffset, 34.0f / 96.0f, 1e-6f);
    EXPECT_NEAR(p.fillTileSize.x, 2.56f, 1e-6f);
  }
  EXPECT_EQ(TerrainProfiles::Back("desert").name, "secondDesertPlatform");
}

TEST(TerrainProfiles, AnUnknownNameFallsBackToTheFieldWithALogLine) {
  TestGame game;
  LogCapture log;
  // Near misses count as unknown too: secondPlatform has no location, and field lacks the Platform
  // ending.
  for (const char* name : {"moonPlatform", "secondPlatform", "field", ""}) {
    EXPECT_FALSE(TerrainProfiles::Known(name)) << name;
    EXPECT_EQ(TerrainProfiles::ByName(name).name, "fieldPlatform") << name;
  }
  EXPECT_TRUE(log.Contains("moonPlatform"));
}
