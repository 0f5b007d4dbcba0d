#pragma once
// Children by position, for objects whose parts are laid out in a fixed order (a shop item's
// price is child 1, a day cell's claim button child 4): none when the position is not there.

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

inline Transform* ChildAt(Transform* parent, int index) {
  return parent && index >= 0 && index < parent->childCount() ? parent->GetChild(index) : nullptr;
}

/// The component T on the child at index, or none.
template <class T>
T* ChildComponent(Transform* parent, int index) {
  Transform* child = ChildAt(parent, index);
  return child ? child->gameObject()->GetComponent<T>() : nullptr;
}
