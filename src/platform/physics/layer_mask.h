#pragma once
// Named physics layers (0..31) and bit masks of them. GameObject::layer holds the index.
// Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"; the game
// registers its own ("Ground", "Player", "Enemy", "Bullet", ...) when it starts.

#include <initializer_list>
#include <string>
#include <string_view>

struct LayerMask {
  int value = 0;

  static constexpr int LAYER_COUNT = 32;

  /// Registers name at index, or at the first free index from 8 when index is -1; a name already
  /// registered keeps its index. Returns the index, or -1 (with a log line) when none is free.
  static int Register(const std::string& name, int index = -1);
  /// -1 for a name that is not registered.
  static int NameToLayer(std::string_view name);
  /// Empty for an index without a name.
  static std::string LayerToName(int layer);
  /// Bit mask of the named layers; unknown names are left out with a log line.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <class... A>
  static int GetMask(const A&... names) {
    return GetMask({std::string_view(names)...});
  }
  bool Contains(int layer) const {
    return layer >= 0 && layer < LAYER_COUNT && (static_cast<unsigned>(value) >> layer) & 1u;
  }
};
