#pragma once
// The ground looks of the five battle locations: the playable front ground ("fieldPlatform",
// also known as "firstFieldPlatform") and the darker decorative copy behind it
// ("secondFieldPlatform"), drawn from assets/art/terrain/<location>/.

#include <string>

#include "platform/render/spline_shape.h"

class TerrainProfiles {
 public:
  /// The front profile of a location ("Field", "Desert", ...; any letter case).
  static SplineProfile Front(const std::string& location);
  /// The back profile of a location, named "second<Location>Platform".
  static SplineProfile Back(const std::string& location);
  /// A profile by its name: "<location>Platform", "first<Location>Platform" or
  /// "second<Location>Platform". An unknown name logs and gives the Field front profile.
  static SplineProfile ByName(const std::string& name);
  /// Whether ByName knows the name.
  static bool Known(const std::string& name);

  /// Edge strip art: 96 px high with the surface line 34 px below its top.
  static constexpr float EDGE_ART_HEIGHT = 96;
  static constexpr float EDGE_SURFACE = 34;
  /// World units of one fill tile.
  static constexpr float FILL_TILE = 2.56f;
};
