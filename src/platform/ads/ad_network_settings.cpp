/*
 * Turns a comma-separated settings text into fill rate, latency, seed and forced failures, and
 * back into text for the log. FromEnvironment picks the source and passes it to Parse, which
 * checks each entry and writes it straight into the result, so entries before a bad one stay in
 * force.
 */
#include "platform/ads/ad_network_settings.h"

#include <cstdlib>
#include <sstream>

#include "platform/core/log.h"
#include "platform/store/player_prefs.h"

namespace {

bool ParseNumber(const std::string& text, double lo, double hi, double* out) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // Empty text needs its own test because strtod stops at its end without an error. Trailing
  // characters, as in "0.5s", are refused, and the negated range test also turns away NaN.
  if (text.empty() || !end || *end != '\0' || !(v >= lo && v <= hi)) return false;
  *out = v;
  return true;
}

// Modes only switch flags on. In "load+xyz" the load flag stays set although the entry is refused.
bool ParseFailures(const std::string& text, AdNetworkSettings* s) {
  std::stringstream in(text);
  std::string mode;
  while (std::getline(in, mode, '+')) {
    if (mode == "load")
      s->failLoads = true;
    else if (mode == "display")
      s->failDisplays = true;
    else if (mode == "close")
      s->closeEarly = true;
    else if (mode != "none")
      return false;
  }
  return true;
}

}  // namespace

bool AdNetworkSettings::Parse(const std::string& text, AdNetworkSettings* out, std::string* error) {
  std::stringstream in(text);
  std::string entry;
  while (std::getline(in, entry, ',')) {
    if (entry.empty()) continue;
    size_t eq = entry.find('=');
    std::string key = entry.substr(0, eq);
    std::string value = eq == std::string::npos ? "" : entry.substr(eq + 1);
    double number = 0;
    bool ok = false;
    if (key == "fill") {
      ok = ParseNumber(value, 0, 1, &number);
      if (ok) out->fillRate = number;
    } else if (key == "latency") {
      ok = ParseNumber(value, 0, 3600, &number);
      if (ok) out->latency = number;
    } else if (key == "seed") {
      ok = ParseNumber(value, 0, 4294967295.0, &number);
      // The upper limit is the largest uint32_t, so the cast cannot overflow; a fraction is cut
      // off, 7.9 becoming 7.
      if (ok) out->seed = static_cast<uint32_t>(number);
    } else if (key == "fail") {
      ok = ParseFailures(value, out);
    }
    if (!ok) {
      if (error) *error = entry;
      return false;
    }
  }
  return true;
}

AdNetworkSettings AdNetworkSettings::FromEnvironment() {
  AdNetworkSettings s;
  std::string text;
  const char* env = std::getenv(ENV_VARIABLE);
  if (env && *env)
    text = env;
  else
    text = PlayerPrefs::GetString(PREF_KEY, "");
  std::string error;
  if (!Parse(text, &s, &error))
    Log::Warning("Ad network: setting '", error, "' not understood; the rest keeps its defaults");
  return s;
}

std::string AdNetworkSettings::ToString() const {
  std::ostringstream out;
  out << "fill=" << fillRate << ",latency=" << latency;
  std::string fails;
  if (failLoads) fails += "+load";
  if (failDisplays) fails += "+display";
  if (closeEarly) fails += "+close";
  // Each mode was added with a leading plus, so "+load+close" loses its first character.
  if (!fails.empty()) out << ",fail=" << fails.substr(1);
  return out.str();
}
