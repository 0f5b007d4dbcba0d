#pragma once
// ShopLootBoxes: the shop's loot box page. Small, medium and large boxes are bought with
// diamonds at the prices of the shop's price list. A bought box is counted and saved at the tap;
// its picture then flies to the header's box counter, which counts it in on arrival. A box the
// diamonds do not cover opens the not-enough window for diamonds.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/tween.h"

class Game_Database;
class Transform;
struct Shop_Database;

class ShopLootBoxes : public Component {
 public:
  // Children of a box, by position: its picture and its buy button, whose child 0 is the price.
  static constexpr int BOX_PICTURE = 0;
  static constexpr int BOX_BUTTON = 1;
  static constexpr int BUTTON_PRICE = 0;
  /// Seconds a bought box flies to the counter.
  static constexpr float FLIGHT_SECONDS = 0.7f;
  /// Canvas units of the flying picture.
  static constexpr float FLYING_SIZE = 150;

  /// The player record and the price list (the shared ones unless set otherwise).
  Game_Database* Game_DB = nullptr;
  const Shop_Database* Shop_DB = nullptr;

  /// One child per box, small, medium, large (see BOX_PICTURE, BOX_BUTTON).
  Ref<Transform> ShopLootBoxesContent;
  /// Where the flying box is made, and where it flies to (the header's box counter).
  Ref<Transform> canvas;
  Ref<Transform> lootBoxTarget;
  Ease easeType = Ease::InBack;

  /// The box buttons, 0 small, 1 medium, 2 large.
  void BuyLootBox(int index);
  /// Writes every box's price from the price list.
  void ShowPrices();
  /// Boxes bought whose flight has not ended.
  int boxesInFlight() const { return inFlight_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void AnimateLootBox(int index);
  void Arrived();

  int inFlight_ = 0;
  bool bound_ = false;
};
