#pragma once
// The daily reward calendar's event, declared with the game state so that GlobalManager can
// raise it without depending on the reward window. DailyRewards subscribes to it.

#include "platform/core/event.h"

struct DailyRewardsEvents {
  /// The network time has arrived and no menu window covers the screen: the reward window may
  /// open now.
  static inline Event<> OnTimeFromServerLoaded;
};
