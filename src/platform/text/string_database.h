#pragma once
// The string tables of every interface language, read from a folder of JSON files.
//
// Folder layout:
//   locales.json               {"locales": [{"code": "en", "name": "English", "nativeName":
//                               "English"}, {"code": "ru", ...}]}  -- English first
//   <table>.<code>.json        {"play": "Play", "coins_count": "{0:N0} coins", ...}
// A table is one screen or area of the game ("menus", "battle", ...), each with one file per
// language. Keys are stable snake_case identifiers.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text/locale.h"

class StringDatabase {
 public:
  /// The built-in list used when locales.json is missing or unusable: English, then Russian.
  static std::vector<Locale> DefaultLocales();

  /// Reads the folder. Files are outside input for the loader: a broken file is logged by name
  /// (and field) and skipped, so that lookups fall back to English or to the key itself.
  /// Returns false when anything had to be skipped.
  bool Load(const std::string& folder);
  void Clear();

  const std::vector<Locale>& locales() const { return locales_; }
  /// The entry, or nullptr when the language's table has no such key.
  const std::string* Find(const std::string& code, const std::string& table,
                          const std::string& key) const;
  /// Keys of one table in one language (any order).
  std::vector<std::string> Keys(const std::string& code, const std::string& table) const;
  /// Names of all tables of one language (sorted).
  std::vector<std::string> Tables(const std::string& code) const;

 private:
  bool LoadLocales(const std::string& path);
  bool LoadTable(const std::string& path, const std::string& code, const std::string& table);

  using Table = std::unordered_map<std::string, std::string>;
  std::vector<Locale> locales_ = DefaultLocales();
  // code -> table -> key -> text
  std::unordered_map<std::string, std::unordered_map<std::string, Table>> tables_;
};
