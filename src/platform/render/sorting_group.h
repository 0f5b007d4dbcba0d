#pragma once
// Makes every renderer below this object draw together, as one piece, at the group's layer and
// order; inside the group the renderers keep their own layer and order. A tank is one group, so
// a tank behind another never has its wheels poke through the one in front.

#include <cstdint>
#include <string>

#include "platform/core/component.h"

class SortingGroup : public Cloneable<SortingGroup> {
 public:
  SortingGroup();
  SortingGroup(const SortingGroup& o);

  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  int sortingLayerIndex() const;
  uint64_t creationIndex() const { return creation_; }

 private:
  uint64_t creation_;
};
