#pragma once
// A coin or diamond balance on a battle panel: shows the player's balance rounded to the
// nearest whole number (halves to the even neighbour) each time it changes, less the part a
// count-up has still to show.

#include "platform/core/component.h"
#include "platform/core/object.h"

class Game_Database;
class Text;

class BalanceCounter : public Component {
 public:
  enum class Currency { Coins, Diamonds };

  Currency currency = Currency::Coins;
  Ref<Text> label;
  /// The player record (the shared live one unless set otherwise).
  Game_Database* Game_DB = nullptr;
  /// Already on the balance, still to be counted up on this label.
  float pending = 0;

  void OnEnable() override;
  void OnDisable() override;

  /// Writes the balance less pending into the label.
  void Refresh();
  /// The value Refresh writes.
  long long Shown() const;
};
