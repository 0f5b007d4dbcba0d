/*
 * Keeps a static list of enabled instances, so AnyActive can answer without searching the scenes.
 */
#include "platform/ui/navigation_off.h"

#include <algorithm>

bool NavigationOff::AnyActive() {
  for (NavigationOff* n : enabled_)
    if (n->alive() && n->isActiveAndEnabled()) return true;
  return false;
}

void NavigationOff::OnEnable() {
  enabled_.push_back(this);
}

void NavigationOff::OnDisable() {
  std::erase(enabled_, this);
}
