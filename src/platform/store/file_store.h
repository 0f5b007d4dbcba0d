#pragma once
// Files the game owns: the data directory, atomic replacement and keeping bad files aside.

#include <optional>
#include <string>

class FileStore {
 public:
  /// The data directory: --data-dir when given, else $XDG_DATA_HOME/cannon-ridge
  /// (~/.local/share/cannon-ridge). Created on first use.
  static const std::string& DataDirectory();
  /// The config directory for preferences: the data directory when --data-dir was given,
  /// else $XDG_CONFIG_HOME/cannon-ridge (~/.config/cannon-ridge).
  static const std::string& ConfigDirectory();
  /// Points both directories at dir (the --data-dir option; tests).
  static void SetOverride(const std::string& dir);
  static void ClearOverride();

  static bool Exists(const std::string& path);
  static std::optional<std::string> ReadAll(const std::string& path);
  /// Writes a sibling file, flushes it to disk and renames it over path, so that a crash or a
  /// full disk never leaves half a file. On failure the old file is untouched, *error says why.
  static bool WriteAtomic(const std::string& path, const std::string& bytes,
                          std::string* error = nullptr);
  /// Renames a file that could not be read to "<path>.bad-<stamp>" and returns the new name
  /// (empty when the rename failed).
  static std::string KeepAside(const std::string& path);
  static bool MakeDirectories(const std::string& dir);
};
