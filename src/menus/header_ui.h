#pragma once
// HeaderUI: the strip at the top of the menu screens. Components that change a balance, the
// player level or the loot-box count ask it to redraw through these events, so none of them
// holds a reference to it.

#include "platform/core/component.h"
#include "platform/core/event.h"

class HeaderUI : public Component {
 public:
  /// Coins, diamonds or the player level changed.
  static inline Event<> OnChangeValueHeaderUI;
  /// Loot boxes were won or bought.
  static inline Event<> OnChangeLootBoxHeaderUI;
  /// A full-screen window closed: the header's buttons work again.
  static inline Event<> OnHeaderButtonsActive;
  /// A full-screen window opened: the header's buttons stop working.
  static inline Event<> OnHeaderButtonsDesactive;
};
