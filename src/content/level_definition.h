#pragma once
// A battle level as authored in assets/levels/<location>/: the ground line, the backdrop, the
// palette and where the enemies wait. Plain data with defaults, read and checked once by
// LevelDefinition::Load and handed to the battle scene builder, which turns it into objects.
//
//   LevelLoadResult r = Levels::LoadByScene("Story Desert 3");
//   if (!r) -> log r.error ("<file>: <field>: <what is wrong>") and refuse the scene
//
// World units throughout. The ground object stands at the world origin, so the ground points
// are world positions.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

/// The playable ground: a smooth curve through the control points, filled down to bottomY.
struct LevelGround {
  /// Surface control points, left to right, x strictly increasing; at least MIN_POINTS.
  std::vector<Vector2> controlPoints;
  /// World y the fill reaches down to (the shape is closed at the bottom there).
  float bottomY = -20;
  /// Curve tension of the spline through the points, 0..1 (0.5: the usual Catmull-Rom curve).
  float tension = 0.5f;
  /// Curve samples between two control points; the surface polyline and collider use them.
  int samplesPerSegment = 8;
  /// The location's front ground profile ("fieldPlatform"); the decorative copy behind it uses
  /// BackProfileName(location).
  std::string profile;

  static constexpr std::size_t MIN_POINTS = 20;
};

/// The picture fixed to the screen behind everything.
struct LevelSky {
  std::string art;  ///< path under assets/art/
  std::string tint = "#ffffff";
};

/// One backdrop layer that follows the camera by a share of its motion.
struct LevelParallaxLayer {
  std::string art;  ///< path under assets/art/; the picture repeats along x
  /// Share of the camera's motion copied per axis, each in 0..1 (1 fixed on screen).
  Vector2 parallaxEffectMultiplier{0.5f, 0.5f};
  /// World y of the layer's centre line relative to the ground start height.
  float yOffset = 0;
  /// Uniform scale of the picture.
  float scale = 1;
  /// Drawing order on the backdrop layer; lower is further back.
  int sortingOrder = 0;
};

/// The location's colours, "#rrggbb".
struct LevelPalette {
  std::string fog = "#ffffff";
  std::string tint = "#ffffff";
  std::string dust = "#c8b48c";
  std::string smoke = "#6e6e6e";
  std::string debris = "#5a4a3a";
};

/// A story spawn point: brings its enemy when the camera first reaches it.
struct LevelSpawnPoint {
  float x = 0;
  float y = 0;
  /// Index into the enemy catalogue (the IndexEnemy value).
  int indexEnemy = 0;
};

/// A trigger area that announces a boss when the player drives into it.
struct LevelBossMarker {
  /// World x of the area's centre; the area is centred on the ground height there.
  float x = 0;
  float width = 10;
  float height = 14;
};

struct LevelLoadResult;

struct LevelDefinition {
  /// The battle scene name: "Story <Location> <n>" or "Arcade <Location>".
  std::string name;
  /// "Story" or "Arcade".
  std::string mode = "Story";
  /// One of Field, Desert, Forest, Jungle, Mountain.
  std::string location = "Field";
  /// Story level number 1..10; 0 for arcade.
  int number = 1;
  LevelGround ground;
  LevelSky sky;
  /// Far, middle and near backdrop layers, in that order.
  std::vector<LevelParallaxLayer> layers;
  LevelPalette palette;
  /// Story enemies in order along the ground; they all sit under one parent, so their count is
  /// the level's enemy count. Empty in arcade levels (the arcade spawner places its own).
  std::vector<LevelSpawnPoint> spawnPoints;
  std::vector<LevelBossMarker> bossMarkers;
  /// Optional music and ambience names; empty when the level has none.
  std::string music;
  std::string ambience;
  bool arcade = false;

  static constexpr std::size_t LAYER_COUNT = 3;
  /// Enemies land this far right of their spawn point.
  static constexpr float SPAWN_LANDING_OFFSET = 7;
  /// A spawn point must stand within this height of the ground to be seen by the camera.
  static constexpr float SPAWN_MAX_HEIGHT = 7;

  /// Reads and checks a level file. enemyTypes is the size of the enemy catalogue; every
  /// indexEnemy must be below it.
  static LevelLoadResult Load(const std::string& path, std::size_t enemyTypes);
  /// The same checks on text already read; file names the source in messages.
  static LevelLoadResult Parse(const std::string& text, const std::string& file,
                               std::size_t enemyTypes);

  /// The ground surface as a polyline (the curve sampled like the ground's collider).
  std::vector<Vector2> SurfacePoints() const;
  /// Ground height at x, linear between surface samples; the nearest end outside.
  float HeightAt(float x) const;
  /// x where the start fence stands: the first surface point + 10.
  float StartFenceX() const;
  /// x where the end fence stands: 30 units before the seventh-last surface point.
  float EndFenceX() const;

  /// "second<Location>Platform", the decorative copy's profile.
  static std::string BackProfileName(const std::string& location);
};

/// What LevelDefinition::Load gives back: the level, or the first fault found.
struct LevelLoadResult {
  std::optional<LevelDefinition> level;
  /// "<file>: <field>: <what is wrong>" when the file was refused; "" otherwise.
  std::string error;
  explicit operator bool() const { return level.has_value(); }
};

/// Where the battle levels live and how scene names map to them.
class Levels {
 public:
  static constexpr int STORY_LEVELS = 10;

  /// Field, Desert, Forest, Jungle, Mountain in story order.
  static const std::vector<std::string>& Locations();
  /// The authored levels folder of this build (assets/levels).
  static std::string Directory();
  /// The file of a battle scene: "<dir>/<location>/story_<n>.json" or "<dir>/<location>/
  /// arcade.json" with the location in lower case; "" when the name is not a battle scene.
  static std::string Path(const std::string& sceneName);
  static std::string Path(const std::string& dir, const std::string& sceneName);
  /// Loads the scene's level and checks its name matches. Enemy indexes are checked against
  /// the shared enemy catalogue when it is loaded, else against the enemy enumeration.
  static LevelLoadResult LoadByScene(const std::string& sceneName);
  static LevelLoadResult LoadByScene(const std::string& sceneName, std::size_t enemyTypes);
  /// Every battle scene: the ten story levels of each location in order, then the arcades.
  static std::vector<std::string> BattleSceneNames();

  /// Splits a battle scene name; false when it is not one. number is 0 for arcade.
  static bool ParseSceneName(const std::string& sceneName, std::string* mode, std::string* location,
                             int* number);
};
