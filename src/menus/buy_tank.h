#pragma once
// BuyTank: the purchase panel under the roster. It shows what the selected tank still needs (a
// closed tank: the level it opens at and its diamond price; an open one: its coin price; an
// owned one: nothing) and takes the payment. A player short of the price gets the not-enough
// window for that currency, and nothing is spent.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/text/localized_string.h"

class Button;
class Game_Database;
class GameObject;
class LocalizedLabel;
class Text;
struct Tank_Data;
struct TankDataItem;
struct TankItem;

class BuyTank : public Component {
 public:
  /// The player record and the catalogue (the shared ones unless set otherwise).
  Game_Database* Game_DB = nullptr;
  const Tank_Data* Tank_DB = nullptr;

  /// The panel.
  Ref<GameObject> buyTankWindow;
  /// The price; its first child is the coin mark, its second the diamond mark.
  Ref<Text> textPriceTank;
  /// "Opens at level N" (the argument playerLevel).
  Ref<LocalizedLabel> textTankDontOpen;
  /// The action label: localizeOpenTank or localizeBuyTank.
  Ref<LocalizedLabel> textOpenOrBuyTank;
  Ref<Button> buyTankButton;
  LocalizedString localizeOpenTank{"hangar", "open_tank"};
  LocalizedString localizeBuyTank{"hangar", "buy_tank"};
  /// Shown instead of the level line while the tank is open but not bought (may be empty).
  Ref<GameObject> textBuyHint;

  /// Draws the panel for the selected tank.
  void OpenBuyTankWindow();
  /// The panel's button: opens a closed tank, buys an open one, does nothing for an owned one.
  void OpenOrBuyTank();
  /// Opens the selected tank for its diamond price.
  void OpenTank();
  /// Buys the selected (open) tank for its coin price.
  void PurchaseTank();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  TankItem* SelectedTank() const;
  const TankDataItem* SelectedData() const;
};
