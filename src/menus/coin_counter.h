#pragma once
// CoinCounter: keeps a label on the player's coins, written again whenever the coins change.

#include "platform/core/component.h"
#include "platform/core/object.h"

class Game_Database;
class Text;

class CoinCounter : public Component {
 public:
  /// The player record (the shared live one unless set otherwise).
  Game_Database* Game_DB = nullptr;
  /// The label written; the Text on this object when empty.
  Ref<Text> label;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Write();
};
