/*
 * Reads a folder of JSON files into memory as language, then table, then key. Load first resets to
 * the built-in languages, then reads the language list, then the table files whose language is on
 * that list. Bad entries are logged and skipped so that the rest stays usable, and the bool
 * results tell the caller that something was wrong. Lookups search the one language asked for;
 * falling back to English is left to the caller.
 */
#include "platform/text/string_database.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/file_store.h"

namespace fs = std::filesystem;

std::vector<Locale> StringDatabase::DefaultLocales() {
  return {{"en", "English", "English"}, {"ru", "Russian", "Русский"}};
}

// Restores the default languages instead of leaving the list empty, so index 0 remains valid after
// a clear or a failed load.
void StringDatabase::Clear() {
  locales_ = DefaultLocales();
  tables_.clear();
}

bool StringDatabase::LoadLocales(const std::string& path) {
  std::optional<std::string> text = FileStore::ReadAll(path);
  if (!text) {
    Log::Warning("Locales: ", path, " is missing; using English and Russian");
    return false;
  }
  // The last argument turns parse exceptions off; bad JSON comes back as a discarded value, which
  // is tested next.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("locales") ||
      !doc["locales"].is_array()) {
    Log::Error("Locales: ", path, ": field 'locales' must be a list; using English and Russian");
    return false;
  }
  // Built on the side and moved into locales_ at the end, so each early return leaves the previous
  // list whole.
  std::vector<Locale> list;
  for (size_t i = 0; i < doc["locales"].size(); ++i) {
    const nlohmann::json& e = doc["locales"][i];
    if (!e.is_object() || !e.contains("code") || !e["code"].is_string() ||
        e["code"].get<std::string>().empty()) {
      Log::Error("Locales: ", path, ": locales[", i, "].code must be a text; entry skipped");
      continue;
    }
    Locale l;
    l.code = e["code"].get<std::string>();
    l.name = e.value("name", l.code);
    // Names fall back in a chain: an entry with just the code "de" gets "de" as both name and
    // native name.
    l.nativeName = e.value("nativeName", l.name);
    // The first entry with a code wins.
    if (std::any_of(list.begin(), list.end(), [&](const Locale& o) { return o.code == l.code; })) {
      Log::Error("Locales: ", path, ": locales[", i, "].code '", l.code, "' is listed twice");
      continue;
    }
    list.push_back(std::move(l));
  }
  // Saved language choices are indexes into this list: English must stay first.
  if (list.empty() || list[0].code != "en") {
    Log::Error("Locales: ", path, ": the first locale must be 'en'; using English and Russian");
    return false;
  }
  locales_ = std::move(list);
  return true;
}

bool StringDatabase::LoadTable(const std::string& path, const std::string& code,
                               const std::string& table) {
  std::optional<std::string> text = FileStore::ReadAll(path);
  if (!text) {
    Log::Error("Strings: cannot read ", path);
    return false;
  }
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Strings: ", path, " is not a JSON object; table '", table, "' of '", code,
               "' falls back to English");
    return false;
  }
  bool ok = true;
  // Created before the fields are read, so a file holding an empty object still gives a known
  // table with no keys.
  Table& t = tables_[code][table];
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (!it.value().is_string()) {
      Log::Error("Strings: ", path, ": field '", it.key(), "' must be a text; skipped");
      // A bad field makes the result false, but the good fields around it are kept.
      ok = false;
      continue;
    }
    t[it.key()] = it.value().get<std::string>();
  }
  return ok;
}

bool StringDatabase::Load(const std::string& folder) {
  Clear();
  bool ok = LoadLocales(folder + "/locales.json");
  // The error-code overloads are used so that a missing or unreadable folder does not throw.
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    Log::Error("Strings: folder ", folder, " not found; texts show their keys");
    return false;
  }
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());  // same order, same log, on every machine
  for (const fs::path& p : files) {
    std::string stem = p.stem().string();  // "menus.en"
    if (p.filename() == "locales.json") continue;
    // The last dot separates the language, so table names may contain dots: "menus.main.en" gives
    // table "menus.main" and code "en". Stems such as "menus", ".en" and "menus." lack one of the
    // two parts.
    size_t dot = stem.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == stem.size()) {
      Log::Warning("Strings: ", p.string(), " is not named <table>.<language>.json; ignored");
      continue;
    }
    std::string code = stem.substr(dot + 1);
    std::string table = stem.substr(0, dot);
    if (std::none_of(locales_.begin(), locales_.end(),
                     [&](const Locale& l) { return l.code == code; })) {
      Log::Warning("Strings: ", p.string(), " is for unlisted language '", code, "'; ignored");
      continue;
    }
    // LoadTable stands on the left so that it still runs after an earlier failure; the other way
    // round, && would skip the remaining tables.
    ok = LoadTable(p.string(), code, table) && ok;
  }
  return ok;
}

// Uses find at each level because indexing would create empty tables for unknown names. The
// pointer leads into the stored tables, so it must not be kept across Clear or Load.
const std::string* StringDatabase::Find(const std::string& code, const std::string& table,
                                        const std::string& key) const {
  auto l = tables_.find(code);
  if (l == tables_.end()) return nullptr;
  auto t = l->second.find(table);
  if (t == l->second.end()) return nullptr;
  auto e = t->second.find(key);
  return e == t->second.end() ? nullptr : &e->second;
}

// Keys come in the container's own order, while Tables sorts its names. An unknown language or
// table gives an empty list.
std::vector<std::string> StringDatabase::Keys(const std::string& code,
                                              const std::string& table) const {
  std::vector<std::string> out;
  auto l = tables_.find(code);
  if (l == tables_.end()) return out;
  auto t = l->second.find(table);
  if (t == l->second.end()) return out;
  for (auto& [k, v] : t->second) out.push_back(k);
  return out;
}

std::vector<std::string> StringDatabase::Tables(const std::string& code) const {
  std::vector<std::string> out;
  auto l = tables_.find(code);
  if (l == tables_.end()) return out;
  for (auto& [name, t] : l->second) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}
