#pragma once
// Named JSON sections that --dump-state writes at exit (player record, level record, battle
// counters); each module registers the section it owns.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class StateDump {
 public:
  static void Register(const std::string& section, std::function<nlohmann::json()> provider);
  static void Unregister(const std::string& section);
  static nlohmann::json Collect();
};
