/*
 * Finds one tank set in the art index and copies its measurements, falling back to the built-in
 * ones. The values are gathered in a separate object that is returned only when complete, so a bad
 * field never yields a half-read set. The folder is set before anything can fail, so a default
 * cart still points at the requested set's pictures.
 */
#include "samples/demo_cart_art.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace {

// A missing element or a wrong type throws here, which the catch in Load turns into the default
// cart.
Vector2 ReadPair(const nlohmann::json& j) {
  return {j.at(0).get<float>(), j.at(1).get<float>()};
}

}  // namespace

DemoCartArt DemoCartArt::Load(const std::string& indexPath, const std::string& set) {
  DemoCartArt art;
  art.folder = "tanks/player/" + set;
  std::ifstream in(indexPath);
  if (!in) {
    Log::Warning("Demo cart: art index ", indexPath, " not readable; default cart");
    return art;
  }
  // The false turns parse exceptions off; broken text comes back as a discarded value, tested
  // next.
  nlohmann::json index = nlohmann::json::parse(in, nullptr, false);
  if (index.is_discarded() || !index.contains("tanks")) {
    Log::Warning("Demo cart: art index ", indexPath, " is not valid; default cart");
    return art;
  }
  try {
    for (const auto& t : index.at("tanks").at("player")) {
      if (t.value("set", "") != set) continue;
      DemoCartArt out;
      out.folder = art.folder;
      const auto& body = t.at("body");
      out.bodySize = ReadPair(body.at("size"));
      const auto& tower = t.at("tower");
      out.towerSize = ReadPair(tower.at("size"));
      out.towerOffset = ReadPair(tower.at("offset"));
      const auto& gun = t.at("gun").at(0);
      out.gunSize = ReadPair(gun.at("size"));
      out.gunPivot = ReadPair(gun.at("pivot"));
      out.gunOffset = ReadPair(gun.at("offset"));
      out.gunMuzzle = ReadPair(gun.at("muzzles").at(0));
      const auto& wheel = t.at("wheel");
      out.wheelRadius = wheel.at("radius").get<float>();
      out.tensRadius = wheel.value("tensRadius", 1.375f);
      out.wheels.clear();
      for (const auto& w : wheel.at("positions")) out.wheels.push_back(ReadPair(w.at("pos")));
      const auto& track = t.at("track");
      out.trackTop = track.at("top").get<float>();
      out.trackWidth = track.at("width").get<float>();
      out.treadTile = track.at("tile").at(0).get<float>();
      // Wrapping the track needs a front and a rear wheel.
      if (out.wheels.size() < 2) {
        Log::Warning("Demo cart: set ", set, " has fewer than two wheels; default cart");
        return art;
      }
      return out;
    }
  } catch (const nlohmann::json::exception& e) {
    Log::Warning("Demo cart: set ", set, " in ", indexPath, ": ", e.what(), "; default cart");
    return art;
  }
  // Reached when no entry has the wanted name.
  Log::Warning("Demo cart: no set ", set, " in ", indexPath, "; default cart");
  return art;
}
