#pragma once
// Measurements of one player tank art set, read from assets/art/index.json: where the turret,
// gun, wheels and track sit relative to the hull, in art pixels (y up, origin at the hull's
// centre). The demo cart is assembled from these.
#include <string>
#include <vector>

#include "platform/core/math.h"

struct DemoCartArt {
  /// Folder of the set under assets/art ("tanks/player/tank03_cobalt").
  std::string folder;
  Vector2 bodySize{266, 84};
  Vector2 towerSize{114, 64};
  Vector2 towerOffset{-16.4f, 54.6f};
  Vector2 gunSize{128, 30};
  Vector2 gunPivot{0.0312f, 0.5f};
  Vector2 gunOffset{24.9f, 50.7f};
  /// Muzzle relative to the gun's pivot, gun unrotated.
  Vector2 gunMuzzle{120, 0};
  float wheelRadius = 24;
  /// Track loop radius around a wheel, in wheel radii.
  float tensRadius = 1.375f;
  /// Front (+x) first.
  std::vector<Vector2> wheels{{75.8f, -75.8f}, {24.6f, -83}, {-26.6f, -83}, {-77.8f, -75.8f}};
  float trackTop = -32.8f;
  float trackWidth = 20;
  /// Pixels along the track per repeat of the tread picture.
  float treadTile = 64;

  /// The set from the art index; on a missing file or field logs it and keeps the defaults
  /// above (which describe the first player set), so the demo always has a cart.
  static DemoCartArt Load(const std::string& indexPath, const std::string& set);
};
