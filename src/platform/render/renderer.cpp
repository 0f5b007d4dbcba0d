/*
 * Keeps the list of living renderers, which constructors join and the destructor leaves, and gives
 * out the rising numbers that settle draw order ties. It also turns layer names into cached
 * positions.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/sorting_layers.h"

namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> all;
  return all;
}
uint64_t nextCreation = 1;
}  // namespace

Renderer::Renderer() : creation_(nextCreation++) {
  Registry().push_back(this);
}

// A copy takes its own creation number and list entry; its visibility and layer cache start
// afresh.
Renderer::Renderer(const Renderer& o)
    : Component(o),
      sortingLayerName(o.sortingLayerName),
      sortingOrder(o.sortingOrder),
      creation_(nextCreation++) {
  Registry().push_back(this);
}

Renderer::~Renderer() {
  auto& r = Registry();
  // Swap-remove: the draw order comes from sorting, not from this list.
  auto it = std::find(r.begin(), r.end(), this);
  if (it != r.end()) {
    *it = r.back();
    r.pop_back();
  }
}

const std::vector<Renderer*>& Renderer::all() {
  return Registry();
}

uint64_t Renderer::TakeCreationIndex() {
  return nextCreation++;
}

int Renderer::sortingLayerIndex() const {
  // The lookup, and so the warning, is repeated only when the name or the layer table's version
  // changes.
  if (cachedVersion_ != SortingLayers::version() || cachedName_ != sortingLayerName) {
    cachedName_ = sortingLayerName;
    cachedVersion_ = SortingLayers::version();
    cachedIndex_ = SortingLayers::IndexOf(sortingLayerName);
    if (cachedIndex_ < 0) {
      Log::Warning("Unknown sorting layer '", sortingLayerName, "' on ",
                   gameObject() ? gameObject()->name : name, "; drawn as Default");
      cachedIndex_ = std::max(0, SortingLayers::IndexOf("Default"));
    }
  }
  return cachedIndex_;
}
