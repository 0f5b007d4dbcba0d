/*
 * Keeps one shared table of 32 names in which a name's position is its layer index, and turns
 * names into indices and bit masks. The table is filled with the built-in names on first use. A
 * mask holds indices, not names, and is worked out when GetMask is called, so a layer has to be
 * registered before a mask names it.
 */
#include "platform/physics/layer_mask.h"

#include <array>

#include "platform/core/log.h"

namespace {
std::array<std::string, LayerMask::LAYER_COUNT>& Names() {
  static std::array<std::string, LayerMask::LAYER_COUNT> names = [] {
    std::array<std::string, LayerMask::LAYER_COUNT> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int LayerMask::Register(const std::string& name, int index) {
  if (name.empty()) return -1;
  auto& names = Names();
  // Comes before the index checks: Register("Water", 9) returns 4.
  if (int existing = NameToLayer(name); existing >= 0) return existing;
  if (index >= 0) {
    if (index >= LAYER_COUNT) {
      Log::Warning("Physics layer '", name, "' asks for index ", index, ", beyond the last");
      return -1;
    }
    if (!names[index].empty())
      Log::Warning("Physics layer ", index, " renamed from '", names[index], "' to '", name, "'");
    names[index] = name;
    return index;
  }
  // Indices 3, 6 and 7 are given out only on request.
  for (int i = 8; i < LAYER_COUNT; ++i)
    if (names[i].empty()) {
      names[i] = name;
      return i;
    }
  Log::Warning("No free physics layer for '", name, "'");
  return -1;
}

int LayerMask::NameToLayer(std::string_view name) {
  auto& names = Names();
  for (int i = 0; i < LAYER_COUNT; ++i)
    if (!names[i].empty() && names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= LAYER_COUNT) return {};
  return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    if (layer < 0) {
      Log::Warning("Unknown physics layer '", n, "' left out of a mask");
      continue;
    }
    // Layers 0 and 4 give 1 | 16 = 17; the unsigned 1 lets layer 31 reach the top bit.
    mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}
