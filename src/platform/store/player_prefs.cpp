/*
 * Keeps the preferences as one JSON object in memory, read from prefs.json at the first access.
 * Setters and deletes change memory alone; Save writes the whole object back. Getters return the
 * default for a missing key or a value of the wrong type.
 */
#include "platform/store/player_prefs.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/file_store.h"

namespace {
using nlohmann::json;

json& Store() {
  static json store = json::object();
  return store;
}
bool loaded = false;

void EnsureLoaded() {
  if (!loaded) PlayerPrefs::Load();
}
}  // namespace

std::string PlayerPrefs::FilePath() {
  return FileStore::ConfigDirectory() + "/prefs.json";
}

void PlayerPrefs::Load() {
  // Set first, so a missing or unreadable file counts as loaded too and later calls do not read
  // again over values set since.
  loaded = true;
  Store() = json::object();
  std::string path = FilePath();
  if (!FileStore::Exists(path)) return;
  auto text = FileStore::ReadAll(path);
  // The last argument turns exceptions off: bad text, including the empty string used when reading
  // failed, gives a discarded value.
  json parsed = json::parse(text.value_or(""), nullptr, false);
  if (!text || parsed.is_discarded() || !parsed.is_object()) {
    std::string kept = FileStore::KeepAside(path);
    Log::Warning("Preferences file ", path, " is unreadable; kept as ", kept,
                 "; starting with defaults");
    return;
  }
  // Only values the store can hold are taken; anything else is dropped with a line.
  for (auto& [k, v] : parsed.items()) {
    // Booleans, nulls, arrays and objects are left out, so the next Save drops them from the file
    // as well.
    if (v.is_number_integer() || v.is_number_float() || v.is_string())
      Store()[k] = v;
    else
      Log::Warning("Preference '", k, "' has an unsupported value; ignored");
  }
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  EnsureLoaded();
  auto it = Store().find(key);
  if (it == Store().end() || !it->is_number_integer()) return defaultValue;
  auto v = it->get<long long>();
  // A file may hold 3000000000, an integer too large for int; it gives the default instead of a
  // wrapped number.
  if (v < INT32_MIN || v > INT32_MAX) return defaultValue;
  return static_cast<int>(v);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  EnsureLoaded();
  auto it = Store().find(key);
  // Integers pass too, so a value stored by SetInt can be read here; GetInt does not accept a
  // stored float.
  if (it == Store().end() || !it->is_number()) return defaultValue;
  float f = it->get<float>();
  return std::isfinite(f) ? f : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  EnsureLoaded();
  auto it = Store().find(key);
  if (it == Store().end() || !it->is_string()) return defaultValue;
  return it->get<std::string>();
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  EnsureLoaded();
  Store()[key] = value;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  EnsureLoaded();
  // JSON has no NaN or infinity: they would be written as null, which Load rejects.
  Store()[key] = std::isfinite(value) ? value : 0.0f;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  EnsureLoaded();
  Store()[key] = value;
}

bool PlayerPrefs::HasKey(const std::string& key) {
  EnsureLoaded();
  return Store().contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  EnsureLoaded();
  Store().erase(key);
}

void PlayerPrefs::DeleteAll() {
  // Without loading first, the next getter would read the file and bring the deleted values back.
  EnsureLoaded();
  Store() = json::object();
}

bool PlayerPrefs::Save() {
  // Saving before any access would otherwise replace the file with an empty object.
  EnsureLoaded();
  std::string error;
  if (!FileStore::WriteAtomic(FilePath(), Store().dump(2) + "\n", &error)) {
    Log::Error("Preferences not saved: ", error);
    return false;
  }
  return true;
}
