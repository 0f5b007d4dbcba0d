/*
 * Gives a sorting group, copies included, a newly taken creation index and turns its layer name
 * into a draw position.
 */
#include "platform/render/sorting_group.h"

#include <algorithm>

#include "platform/render/renderer.h"
#include "platform/render/sorting_layers.h"

SortingGroup::SortingGroup() : creation_(Renderer::TakeCreationIndex()) {}

SortingGroup::SortingGroup(const SortingGroup& o)
    : Cloneable<SortingGroup>(o),
      sortingLayerName(o.sortingLayerName),
      sortingOrder(o.sortingOrder),
      creation_(Renderer::TakeCreationIndex()) {}

int SortingGroup::sortingLayerIndex() const {
  int i = SortingLayers::IndexOf(sortingLayerName);
  // An unregistered name falls back to Default's position, or to 0 without that layer.
  return i >= 0 ? i : std::max(0, SortingLayers::IndexOf("Default"));
}
