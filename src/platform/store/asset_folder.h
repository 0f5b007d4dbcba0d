#pragma once
// Where the authored data lives (catalogues, art, levels, locales, sound recipes). The program
// picks the folder once at start from a list of places; everything that reads data asks Root().

#include <optional>
#include <string>
#include <vector>

/// The places to look, in order. The caller names them; this layer knows no folder names.
struct AssetSearch {
  /// An explicit choice (an environment variable): when set it is the only place looked at.
  std::string overrideDir;
  /// The running program's path (ExecutablePath()).
  std::string executable;
  /// The build folder the program was built in and the data folder it reads there: used when
  /// the program runs from that build folder.
  std::string buildBinaryDir;
  std::string buildDataDir;
  /// The installed data folder, relative to the program's own folder ("../share/<name>"), so an
  /// install in any prefix works from any current directory.
  std::string installRelative;
  /// A path inside the folder that a data folder must have ("catalogues").
  std::string marker;
};

struct AssetLocation {
  enum class Source { Override, Build, Install };
  Source source = Source::Build;
  std::string dir;
};

class AssetFolder {
 public:
  /// The first place of the search holding the marker; empty with *error naming every place
  /// looked at when none does.
  static std::optional<AssetLocation> Find(const AssetSearch& search, std::string* error);
  /// The data folder in use: the one given to Use(), else the folder compiled in.
  static const std::string& Root();
  static void Use(const std::string& dir);
  /// The running program's own file (/proc/self/exe), or the path it was started by (argv[0])
  /// when that cannot be read and the path names a folder; empty when neither tells.
  static std::string ExecutablePath(const std::string& fallback = "");
  static const char* SourceName(AssetLocation::Source source);
};
