/*
 * Turns the JSON index of tank art into TankArt records and looks them up by kind and set. Shared
 * calls Load once, Load passes the file's text to Parse, and Parse builds each entry through
 * ReadTank. A fault inside an entry is thrown and caught per tank, so it costs that tank alone,
 * while a fault of the whole text comes back as a message that Load logs.
 */
#include "content/tank_art.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"
#include "platform/render/art_library.h"

namespace {

using nlohmann::json;

// Throws when an element is missing or not a number, which ReadTank relies on; elements after the
// second are ignored.
Vector2 Pair(const json& j) {
  return {j.at(0).get<float>(), j.at(1).get<float>()};
}

Vector2 PairOr(const json& j, const char* key, Vector2 fallback) {
  return j.contains(key) ? Pair(j.at(key)) : fallback;
}

std::vector<Vector2> Points(const json& j) {
  std::vector<Vector2> out;
  for (const auto& p : j) out.push_back(Pair(p));
  return out;
}

// "tanks/player/tank01_scout/gun.svg" -> "tanks/player/tank01_scout/gun", as ArtLibrary names it.
std::string ArtName(const std::string& file) {
  const std::string ext = ".svg";
  // The size test comes first, as the subtraction would wrap round for a name shorter than the
  // ending.
  if (file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0)
    return file.substr(0, file.size() - ext.size());
  return file;
}

// Reading with at() marks what an entry must have and throws without it; value(), contains() and
// PairOr mark what may be left out, and a default then stands.
TankArt ReadTank(const json& t, const std::string& kind) {
  TankArt a;
  a.set = t.at("set").get<std::string>();
  a.folder = "tanks/" + kind + "/" + a.set;
  a.sizeClass = t.value("sizeClass", std::string("light"));

  const json& body = t.at("body");
  a.bodySize = Pair(body.at("size"));
  a.bodyPivot = PairOr(body, "pivot", a.bodyPivot);
  a.hullPolygon = Points(body.at("hullPolygon"));
  if (body.contains("housingPolygon")) a.housingPolygon = Points(body.at("housingPolygon"));

  const json& tower = t.at("tower");
  a.towerSize = Pair(tower.at("size"));
  a.towerPivot = PairOr(tower, "pivot", a.towerPivot);
  a.towerOffset = Pair(tower.at("offset"));
  a.towerPolygon = Points(tower.at("polygon"));

  for (const auto& g : t.at("gun")) {
    TankArtGun gun;
    gun.file = ArtName(g.at("file").get<std::string>());
    gun.size = Pair(g.at("size"));
    gun.pivot = PairOr(g, "pivot", gun.pivot);
    gun.offset = Pair(g.at("offset"));
    gun.muzzles = Points(g.at("muzzles"));
    a.guns.push_back(std::move(gun));
  }
  if (a.guns.empty()) throw std::runtime_error("no gun");

  const json& wheel = t.at("wheel");
  a.wheelSize = Pair(wheel.at("size"));
  a.wheelRadius = wheel.at("radius").get<float>();
  a.tensRadius = wheel.value("tensRadius", 1.0f);
  for (const auto& w : wheel.at("positions")) {
    TankArtWheel tw;
    tw.pos = Pair(w.at("pos"));
    tw.trackType = w.value("trackType", std::string("bottom"));
    tw.trackAngle = w.value("trackAngle", 0.0f);
    a.wheels.push_back(tw);
  }
  // TankAssembler::Build takes its front and back wheel from the two ends of this list.
  if (a.wheels.size() < 2) throw std::runtime_error("fewer than two wheels");
  if (a.wheelRadius <= 0) throw std::runtime_error("wheel radius not positive");

  const json& track = t.at("track");
  a.trackTop = track.at("top").get<float>();
  a.trackBottom = track.at("bottom").get<float>();
  a.trackWidth = track.at("width").get<float>();
  if (track.contains("tile")) a.treadTileLength = track.at("tile").at(0).get<float>();

  // Optional as a whole, but once present it needs size and offset, or the whole tank is left out.
  if (t.contains("destroy")) {
    const json& d = t.at("destroy");
    a.hasDestroy = true;
    a.destroySize = Pair(d.at("size"));
    a.destroyPivot = PairOr(d, "pivot", a.destroyPivot);
    a.destroyOffset = Pair(d.at("offset"));
  }
  return a;
}

// Positive when o, a, b turn left with y up, zero when they lie on one line: (0,0), (1,0), (0,1)
// gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

Vector2 TankArtGun::MiddleMuzzle() const {
  // Without muzzles the barrel's far end serves: a length of 40 with pivot x 0.25 gives x = 30.
  if (muzzles.empty()) return {size.x * (1 - pivot.x), 0};
  // The art's own rule: of two barrels the second (lower) one counts as the middle.
  return muzzles[muzzles.size() / 2];
}

std::vector<Vector2> TankArt::HullOutline() const {
  // Monotone chain over the hull and housing corners.
  std::vector<Vector2> pts = hullPolygon;
  pts.insert(pts.end(), housingPolygon.begin(), housingPolygon.end());
  // The chain walks the points from left to right, and unique removes equal points only when they
  // are neighbours, so both need this sort.
  std::sort(pts.begin(), pts.end(),
            [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  std::vector<Vector2> hull(2 * pts.size());
  size_t k = 0;
  // Lower side, left to right. A corner that doesn't turn left is dropped, so points along a
  // straight edge go too.
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // Upper side, back from the last point but one. The bound in lower keeps this pass from popping
  // the finished lower side.
  for (size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The upper pass ends on the starting point again, so that repeat is cut off.
  hull.resize(k - 1);
  return hull;
}

int TankArt::ShotClipIndex() const {
  // Text other than "light" and "medium", unknown classes included, gives 2.
  if (sizeClass == "light") return 0;
  if (sizeClass == "medium") return 1;
  return 2;
}

std::string TankArtIndex::Parse(const std::string& text) {
  json index = json::parse(text, nullptr, false);
  if (index.is_discarded()) return "not valid JSON";
  if (!index.is_object() || !index.contains("tanks") || !index.at("tanks").is_object())
    return "no \"tanks\" object";
  for (const char* kind : {"player", "enemy"}) {
    const json& tanks = index.at("tanks").value(kind, json::array());
    if (!tanks.is_array()) continue;
    auto& out = std::string(kind) == "player" ? player_ : enemy_;
    for (size_t i = 0; i < tanks.size(); ++i) {
      try {
        out.push_back(ReadTank(tanks.at(i), kind));
      } catch (const std::exception& e) {
        Log::Warning("Tank art: tanks.", kind, "[", i, "]: ", e.what(), "; left out");
      }
    }
  }
  return "";
}

TankArtIndex TankArtIndex::Load(const std::string& path) {
  TankArtIndex index;
  std::ifstream in(path);
  if (!in) {
    Log::Warning("Tank art: ", path, " not readable");
    return index;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error = index.Parse(text.str());
  if (!error.empty()) Log::Warning("Tank art: ", path, ": ", error);
  return index;
}

const TankArtIndex& TankArtIndex::Shared() {
  // Built on the first call, so ArtLibrary's root has to be set by then; a later change has no
  // effect here.
  static const TankArtIndex index = Load(ArtLibrary::root() + "/index.json");
  return index;
}

const TankArt* TankArtIndex::Find(const std::string& kind, const std::string& set) const {
  // A kind other than "enemy" searches the player tanks. The first match wins, and the pointer
  // holds only while the index lives and nothing more is parsed into it.
  const auto& list = kind == "enemy" ? enemy_ : player_;
  for (const TankArt& a : list)
    if (a.set == set) return &a;
  return nullptr;
}
