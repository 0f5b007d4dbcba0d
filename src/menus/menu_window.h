#pragma once
// MenuWindow: a window the menu screens open over themselves (settings, shop, leaderboard). The
// header and other menu components reach these windows through this face only, so a window is
// replaced without touching its callers. Out of the box it shows its own object, in front of its
// siblings, and hides it.

#include <string>

#include "platform/core/component.h"

class MenuWindow : public Component {
 public:
  /// Shows the window on a page ("Coins", "Loot Boxes" for the shop; "" for its first page).
  virtual void Open(const std::string& page);
  virtual void Close();
  /// The window is shown.
  bool IsOpen() const;
};
