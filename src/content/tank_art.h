#pragma once
// Measurements of one tank art set from assets/art/index.json: sizes, pivots and offsets of the
// body, turret, guns, wheels and track, in art pixels with y up and the origin at the body's
// pivot. Player and enemy tank templates are assembled from these.

#include <string>
#include <vector>

#include "platform/core/math.h"

struct TankArtGun {
  /// "tanks/player/tank05_twinfang/gun" (no extension).
  std::string file;
  Vector2 size;
  Vector2 pivot{0.5f, 0.5f};
  /// The gun pivot (breech) relative to the body pivot.
  Vector2 offset;
  /// Muzzles relative to the gun pivot, gun unrotated.
  std::vector<Vector2> muzzles;

  /// The middle barrel's muzzle (of two, the second), where the gun fires from.
  Vector2 MiddleMuzzle() const;
};

struct TankArtWheel {
  Vector2 pos;
  /// "left", "right", "top", "bottom", "two", "three" or "four".
  std::string trackType = "bottom";
  float trackAngle = 0;
};

struct TankArt {
  /// "tank01_scout".
  std::string set;
  /// Folder of the pictures under assets/art ("tanks/player/tank01_scout").
  std::string folder;
  /// "light", "medium", "heavy", "flagship" or "boss".
  std::string sizeClass = "light";

  Vector2 bodySize;
  Vector2 bodyPivot{0.5f, 0.5f};
  std::vector<Vector2> hullPolygon;
  std::vector<Vector2> housingPolygon;

  Vector2 towerSize;
  Vector2 towerPivot{0.5f, 0.5f};
  /// Turret pivot relative to the body pivot.
  Vector2 towerOffset;
  /// Relative to the turret pivot.
  std::vector<Vector2> towerPolygon;

  /// Front to back as drawn; most tanks have one.
  std::vector<TankArtGun> guns;

  Vector2 wheelSize;
  float wheelRadius = 0;
  /// Track loop radius around a wheel, in wheel radii.
  float tensRadius = 1;
  /// Front (+x) first.
  std::vector<TankArtWheel> wheels;

  /// Outer edges of the track loop in y.
  float trackTop = 0, trackBottom = 0;
  float trackWidth = 0;
  /// Pixels along the track per repeat of the tread picture.
  float treadTileLength = 64;

  bool hasDestroy = false;
  Vector2 destroySize;
  Vector2 destroyPivot{0.5f, 0.5f};
  Vector2 destroyOffset;

  /// Outline around the hull and its track housing (their convex hull), counter-clockwise.
  std::vector<Vector2> HullOutline() const;
  /// Index into GameAssets::gunShotClips: 0 light, 1 medium, 2 heavier.
  int ShotClipIndex() const;
};

class TankArtIndex {
 public:
  /// The art index of this build (assets/art/index.json under ArtLibrary::root()), read once.
  static const TankArtIndex& Shared();

  /// Reads an index file; a missing or broken file leaves it empty (logged).
  static TankArtIndex Load(const std::string& path);
  /// Reads the text of an index; "" when sound, else what is wrong. Broken entries are skipped
  /// with a log line and the rest kept.
  std::string Parse(const std::string& text);

  /// The set of that kind ("player" or "enemy"), or null.
  const TankArt* Find(const std::string& kind, const std::string& set) const;
  const std::vector<TankArt>& player() const { return player_; }
  const std::vector<TankArt>& enemy() const { return enemy_; }

 private:
  std::vector<TankArt> player_;
  std::vector<TankArt> enemy_;
};
