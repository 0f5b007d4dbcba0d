/*
 * Keeps one program-wide ordered list of layer names, in which a name's position is its index.
 * Insertions and resets shift positions and raise a version number, so an index cached under an
 * older version can be told to be stale.
 */
#include "platform/render/sorting_layers.h"

#include <algorithm>

namespace {
std::vector<std::string> StartingTable() {
  return {"Background", "Parallax", "Ground", "Default", "Tanks", "Effects", "Foreground"};
}
std::vector<std::string>& Table() {
  // Built on first use, so a call from another file's static initialiser finds it filled.
  static std::vector<std::string> t = StartingTable();
  return t;
}
int tableVersion = 1;

void InsertAt(const std::string& name, size_t at) {
  // A known name keeps its place, and the version stays as it was.
  if (SortingLayers::IndexOf(name) >= 0) return;
  auto& t = Table();
  t.insert(t.begin() + static_cast<std::ptrdiff_t>(std::min(at, t.size())), name);
  ++tableVersion;
}
}  // namespace

int SortingLayers::IndexOf(const std::string& name) {
  auto& t = Table();
  auto it = std::find(t.begin(), t.end(), name);
  return it == t.end() ? -1 : static_cast<int>(it - t.begin());
}

void SortingLayers::Add(const std::string& name) {
  InsertAt(name, Table().size());
}

void SortingLayers::AddAbove(const std::string& name, const std::string& existing) {
  int i = IndexOf(existing);
  InsertAt(name, i < 0 ? Table().size() : static_cast<size_t>(i) + 1);
}

void SortingLayers::AddBelow(const std::string& name, const std::string& existing) {
  int i = IndexOf(existing);
  // Below Default at 3, the new layer takes 3 and Default moves to 4.
  InsertAt(name, i < 0 ? Table().size() : static_cast<size_t>(i));
}

const std::vector<std::string>& SortingLayers::names() {
  return Table();
}

void SortingLayers::Reset() {
  Table() = StartingTable();
  ++tableVersion;
}

int SortingLayers::version() {
  return tableVersion;
}
