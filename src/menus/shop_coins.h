#pragma once
// ShopCoins: the shop's coins page. Three packs exchange diamonds for coins; each pack shows the
// coins it gives and its price in diamonds, both read from the shop's price list, the same
// entries a purchase charges and pays. A pack the diamonds do not cover does nothing.

#include "platform/core/component.h"
#include "platform/core/object.h"

class Game_Database;
class Transform;
struct Shop_Database;

class ShopCoins : public Component {
 public:
  // Children of a pack, by position.
  static constexpr int PACK_AMOUNT = 1;
  static constexpr int PACK_BUTTON = 3;
  /// Child of a pack's buy button holding its price.
  static constexpr int BUTTON_PRICE = 0;

  /// The player record and the price list (the shared ones unless set otherwise).
  Game_Database* Game_DB = nullptr;
  const Shop_Database* Shop_DB = nullptr;

  /// One child per pack, in pack order (see PACK_AMOUNT, PACK_BUTTON).
  Ref<Transform> ShopCoinsContent;

  /// The pack buttons, 1 to 3: the coins for the diamonds when they suffice; otherwise, or for
  /// another number, nothing.
  void BuyCoins(int pack);
  /// Writes every pack's coins and price from the price list and makes its button work.
  void ShowPackAmounts();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  bool bound_ = false;
};
