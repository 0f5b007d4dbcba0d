#pragma once
// The ordered table of sorting layer names: renderers on a later layer draw over earlier ones.
// Starts with Background, Parallax, Ground, Default, Tanks, Effects, Foreground; the game adds
// its own layers by name, placed above or below a known one.

#include <string>
#include <vector>

class SortingLayers {
 public:
  /// Position of the layer in draw order, or -1 when no such layer is registered.
  static int IndexOf(const std::string& name);
  /// Adds a layer on top of all others; nothing happens when it exists.
  static void Add(const std::string& name);
  /// Adds a layer just above or below an existing one (on top when that one is unknown).
  static void AddAbove(const std::string& name, const std::string& existing);
  static void AddBelow(const std::string& name, const std::string& existing);
  static const std::vector<std::string>& names();
  /// Back to the starting table.
  static void Reset();
  /// Changes whenever the table does, so renderers can cache their layer index.
  static int version();
};
