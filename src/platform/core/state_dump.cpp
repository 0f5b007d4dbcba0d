#include "platform/core/state_dump.h"

#include <map>

namespace {
std::map<std::string, std::function<nlohmann::json()>>& Providers() {
  static std::map<std::string, std::function<nlohmann::json()>> p;
  return p;
}
}  // namespace

void StateDump::Register(const std::string& section, std::function<nlohmann::json()> provider) {
  Providers()[section] = std::move(provider);
}

void StateDump::Unregister(const std::string& section) {
  Providers().erase(section);
}

nlohmann::json StateDump::Collect() {
  nlohmann::json out = nlohmann::json::object();
  for (auto& [name, fn] : Providers()) out[name] = fn();
  return out;
}
