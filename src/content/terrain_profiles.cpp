/*
 * Builds the SplineProfile of a battle location's ground, in a front and a back look. Front and
 * Back pass a folder, a look and a profile name to Make, which fetches the fill and edge pictures
 * and sets a plain colour for one that is missing. ByName goes the other way: Parse splits a
 * profile name into location and look, and the result is built through Front or Back. Matching
 * ignores letter case and accepts just the locations that Levels::Locations() lists.
 */
#include "content/terrain_profiles.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "content/level_definition.h"
#include "platform/core/log.h"
#include "platform/render/art_library.h"

namespace {

std::string Lower(std::string s) {
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Fallback colours keep a missing picture readable: earth below, a lighter rim on top.
SplineProfile Make(const std::string& location, bool back, const std::string& name) {
  std::string folder = "terrain/" + Lower(location) + "/";
  SplineProfile p;
  p.name = name;
  p.fillSprite =
      ArtLibrary::GetSprite(folder + (back ? "fill_back" : "fill"), TerrainProfiles::FILL_TILE);
  p.fillTileSize = {TerrainProfiles::FILL_TILE, TerrainProfiles::FILL_TILE};
  p.edgeSprite = ArtLibrary::GetSprite(folder + (back ? "edge_back" : "edge"),
                                       TerrainProfiles::EDGE_ART_HEIGHT / 100);
  p.edgeHeight = TerrainProfiles::EDGE_ART_HEIGHT / 100;
  // A fraction of the strip's height, unlike edgeHeight: 34 / 96 is about 0.354, while the height
  // is 96 / 100 = 0.96.
  p.edgeOffset = TerrainProfiles::EDGE_SURFACE / TerrainProfiles::EDGE_ART_HEIGHT;
  if (!p.fillSprite) p.fillColor = back ? Color(0.35f, 0.27f, 0.2f) : Color(0.5f, 0.38f, 0.26f);
  if (!p.edgeSprite) p.edgeColor = back ? Color(0.3f, 0.5f, 0.25f) : Color(0.4f, 0.7f, 0.3f);
  return p;
}

struct Parsed {
  std::string location;
  bool back = false;
};

// "secondFieldPlatform" is lowered, loses "platform", then "second" marks it as back and leaves
// "field", which matches the listed "Field". A name without a prefix counts as front.
std::optional<Parsed> Parse(const std::string& name) {
  std::string n = Lower(name);
  const std::string suffix = "platform";
  // The size test comes first so that the subtraction cannot wrap below zero; it also turns away a
  // bare "platform", which names no location.
  if (n.size() <= suffix.size() || n.compare(n.size() - suffix.size(), suffix.size(), suffix) != 0)
    return std::nullopt;
  n.erase(n.size() - suffix.size());
  bool back = false;
  if (n.rfind("second", 0) == 0) {
    back = true;
    n.erase(0, 6);
  } else if (n.rfind("first", 0) == 0) {
    n.erase(0, 5);
  }
  for (const std::string& loc : Levels::Locations()) {
    if (Lower(loc) == n) return Parsed{loc, back};
  }
  return std::nullopt;
}

// "desert" -> "Desert"; an unknown name stays as it is.
std::string Canonical(const std::string& location) {
  for (const std::string& loc : Levels::Locations()) {
    if (Lower(loc) == Lower(location)) return loc;
  }
  return location;
}

}  // namespace

SplineProfile TerrainProfiles::Front(const std::string& location) {
  return Make(location, false, Lower(location) + "Platform");
}

SplineProfile TerrainProfiles::Back(const std::string& location) {
  // The name is built from the listed spelling, so "desert" and "Desert" give the same back
  // profile name.
  return Make(location, true, LevelDefinition::BackProfileName(Canonical(location)));
}

bool TerrainProfiles::Known(const std::string& name) {
  return Parse(name).has_value();
}

SplineProfile TerrainProfiles::ByName(const std::string& name) {
  std::optional<Parsed> parsed = Parse(name);
  if (!parsed) {
    Log::Warning("Unknown ground profile '", name, "'; using the field ground");
    return Front("Field");
  }
  return parsed->back ? Back(parsed->location) : Front(parsed->location);
}
