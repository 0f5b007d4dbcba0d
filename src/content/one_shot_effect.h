#pragma once
// Removes an effect once it has played out: when none of the particle systems on its object
// or below is playing any more (every burst fired and every particle gone).

#include "platform/core/component.h"

class OneShotEffect : public Cloneable<OneShotEffect> {
 public:
  void Update() override;
};
