#pragma once
// MenuVideoRewards: pays the coins and diamonds videos (placements 4 and 5) in a menu scene that
// has no hangar, where the not-enough window can still start them. The hangar pays these itself,
// so a scene holds one payer or the other, never both. The reward goes into the record and is
// saved the moment the video pays out; the header then counts it in over half a second.

#include "platform/core/component.h"
#include "platform/core/routine.h"

class Game_Database;

class MenuVideoRewards : public Component {
 public:
  /// Steps and length of the header's count-up.
  static constexpr int COIN_STEPS = 30;
  static constexpr int DIAMOND_STEPS = 10;
  static constexpr float COUNT_SECONDS = 0.5f;

  /// The player record (the shared live one unless set otherwise).
  Game_Database* Game_DB = nullptr;

  /// Credits and saves the reward of a paid-out video of placement 4 or 5; other placements
  /// belong to other screens.
  void RewardReceived(int placement);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine CountIn(bool diamonds, float amount);
};
