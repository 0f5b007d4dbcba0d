#pragma once
// The preferences store: ints, floats and strings by key in one JSON file
// (<config dir>/prefs.json), replaced atomically on Save.

#include <string>

class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Writes the file now (the game also saves at shutdown).
  static bool Save();
  /// Reads the file again (at start, and after the directory changed). An unreadable file is
  /// kept aside under a new name and the store starts empty.
  static void Load();
  static std::string FilePath();
};
