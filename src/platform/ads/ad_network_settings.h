#pragma once
// How the stand-in ad network behaves: fill rate, latency and forced failures. Read from the
// environment variable CANNON_RIDGE_ADS, else from the preference "adNetwork", as a list such
// as "fill=0.5,latency=2,fail=load" (fail takes load, display or close, joined by '+').

#include <cstdint>
#include <string>

struct AdNetworkSettings {
  static constexpr const char* ENV_VARIABLE = "CANNON_RIDGE_ADS";
  static constexpr const char* PREF_KEY = "adNetwork";

  /// Share of load requests that get an advert, 0..1.
  double fillRate = 1.0;
  /// Seconds of the engine's real-time clock from a load request to its answer.
  double latency = 0.5;
  /// Every load fails (as an error, not as no fill).
  bool failLoads = false;
  /// Every show fails after the advert was loaded.
  bool failDisplays = false;
  /// Rewarded videos close before they pay.
  bool closeEarly = false;
  /// Seed of the network's own draws (fill), apart from the game's Random.
  uint32_t seed = 1;

  /// Reads a settings text over the defaults; returns false (and keeps what was read so far)
  /// at the first entry it does not know, with the entry in *error.
  static bool Parse(const std::string& text, AdNetworkSettings* out, std::string* error);
  /// The environment variable when set, else the preference, else the defaults.
  static AdNetworkSettings FromEnvironment();
  std::string ToString() const;
};
