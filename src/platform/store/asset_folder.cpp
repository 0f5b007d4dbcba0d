/*
 * Finds the game data by listing candidate folders in order and taking the first that exists and
 * holds the marker. The folder in use is a single string shared by the program. Find does not
 * change it: the caller passes its choice to Use, and Root returns it from then on.
 */
#include "platform/store/asset_folder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string& Current() {
  static std::string root = CR_ASSETS_DIR;
  return root;
}

// Paths compared after resolving links and "..", so a build folder reached through a symlink is
// still the build folder.
fs::path Resolved(const std::string& path) {
  std::error_code ec;
  // weakly_canonical resolves the part of the path that exists and keeps the rest, so a missing
  // folder is no error here.
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? fs::path(path).lexically_normal() : p;
}

bool HasMarker(const fs::path& dir, const std::string& marker) {
  std::error_code ec;
  // With an empty marker, being a directory is enough.
  return fs::is_directory(dir, ec) && (marker.empty() || fs::exists(dir / marker, ec));
}
}  // namespace

std::optional<AssetLocation> AssetFolder::Find(const AssetSearch& search, std::string* error) {
  std::vector<AssetLocation> places;
  if (!search.overrideDir.empty()) {
    places.push_back({AssetLocation::Source::Override, search.overrideDir});
  } else {
    fs::path programDir =
        search.executable.empty() ? fs::path() : Resolved(search.executable).parent_path();
    // The program must lie directly in the build folder: for buildBinaryDir /src/build,
    // /src/build/game matches and /src/build/tools/game does not.
    if (!search.buildDataDir.empty() && !programDir.empty() && !search.buildBinaryDir.empty() &&
        programDir == Resolved(search.buildBinaryDir))
      places.push_back({AssetLocation::Source::Build, search.buildDataDir});
    // A program in /opt/bin with "../share/game" gives /opt/share/game.
    if (!search.installRelative.empty() && !programDir.empty())
      places.push_back({AssetLocation::Source::Install,
                        (programDir / search.installRelative).lexically_normal().string()});
  }
  std::string looked;
  for (const AssetLocation& place : places) {
    if (HasMarker(place.dir, search.marker)) return place;
    if (!looked.empty()) looked += ", ";
    looked += place.dir + " (" + SourceName(place.source) + ")";
  }
  if (error) {
    if (places.empty())
      *error = "no place to look for the game data (the program's own path is unknown)";
    else
      *error = "no game data found (a folder holding " + search.marker + "/); looked in " + looked;
  }
  return std::nullopt;
}

const std::string& AssetFolder::Root() {
  return Current();
}

void AssetFolder::Use(const std::string& dir) {
  // Assigns to the same string, so references handed out by Root show the new folder.
  Current() = dir;
}

std::string AssetFolder::ExecutablePath(const std::string& fallback) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self.string();
  // A bare name was found on PATH, which says nothing about where the file is.
  if (fallback.find('/') == std::string::npos) return "";
  // A relative path is resolved against the current directory, so ask before the program changes
  // it.
  return Resolved(fallback).string();
}

const char* AssetFolder::SourceName(AssetLocation::Source source) {
  switch (source) {
    case AssetLocation::Source::Override:
      return "override";
    case AssetLocation::Source::Build:
      return "build tree";
    case AssetLocation::Source::Install:
      return "installed";
  }
  return "";
}
