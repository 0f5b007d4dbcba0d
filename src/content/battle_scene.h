#pragma once
// Battle scenes: "Story <Location> <1..10>" and "Arcade <Location>", each built from its level
// file. A battle scene holds the camera rig, the sky and three backdrop layers, the ground with
// its decorative copy, the enemy spawn points and boss areas (empty marked objects for the enemy
// work to fill), the battle controller and the long-lived holders it needs.

#include <functional>
#include <string>
#include <vector>

struct LevelDefinition;

/// Registers the scene patterns of every battle and the battle templates ("battle/fence",
/// "battle/wheel_point", "battle/track_point").
void RegisterBattleScenes();

class BattleScene {
 public:
  /// Builds the battle named sceneName into the scene under construction. A level file that
  /// cannot be read is logged and the scene is left with a camera only. Returns whether the
  /// level was built.
  static bool Build(const std::string& sceneName);
  /// The level of the battle built last; null when none was.
  static const LevelDefinition* CurrentLevel();
  /// Steps that draw the pictures of the battle's sky, backdrop and ground into the art
  /// library's cache, one step a frame or all at once, so that Build finds them ready. The
  /// player's tank and the HUD are drawn at every battle and stay cached between them. Empty
  /// when the level file cannot be read.
  static std::vector<std::function<void()>> ArtPreparation(const std::string& sceneName);

  // Names of the scene's objects the other battle work looks for.
  static constexpr const char* CAMERA_RIG = "Camera Rig";
  static constexpr const char* MAIN_CAMERA = "Main Camera";
  static constexpr const char* SKY = "Sky";
  static constexpr const char* GROUND = "Ground";
  static constexpr const char* GAME_MANAGER = "GameManager";
  /// Parent of the story spawn points (level order) or of the arcade spawner.
  static constexpr const char* SPAWN_POINTS = "Spawn Points";
  /// Parent of the boss marker areas.
  static constexpr const char* BOSS_AREAS = "Boss Areas";
  /// The backdrop layers, far to near; each is also its sorting layer's name.
  static constexpr const char* LAYER_NAMES[3] = {"Parallax Far", "Parallax Mid", "Parallax Near"};

  /// A wheel point (carries a Wheel) and a track point (an empty marker), for TrackMain.
  static constexpr const char* WHEEL_POINT_TEMPLATE = "battle/wheel_point";
  static constexpr const char* TRACK_POINT_TEMPLATE = "battle/track_point";

  /// Orthographic half height of the battle camera, world units.
  static constexpr float CAMERA_SIZE = 7;
  /// World units of sky above and below the camera centre (a margin over CAMERA_SIZE).
  static constexpr float SKY_HALF_HEIGHT = 8;
  /// The widest window shape the backdrop layers are built to cover (width / height); a wider
  /// window at build time gets copies enough for its own width.
  static constexpr float WIDEST_ASPECT = 32.0f / 9;
  /// Depth of the band under each backdrop layer, in the layer's own units.
  static constexpr float LAYER_BASE_DEPTH = 20;
  /// Backdrop pictures are drawn 100 pixels per world unit at scale 1.
  static constexpr float BACKDROP_PPU = 100;
};
