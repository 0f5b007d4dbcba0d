#pragma once
// ScrollTanks: the hangar's tank roster. It commits the selected tank on its first frame and
// tells the hangar's panels through OnTankChanged whenever the selected tank or its state
// changes.

#include "platform/core/component.h"
#include "platform/core/event.h"

class Game_Database;

class ScrollTanks : public Component {
 public:
  /// Raised whenever the selected tank changes or its state changes (bought, opened).
  static inline Event<> OnTankChanged;

  /// The player record (the shared live one unless set otherwise).
  Game_Database* Game_DB = nullptr;
  /// A selection is waiting to be committed; the stored one is, on the first frame.
  bool testBool = true;

  void Awake() override;
  void Update() override;
};
