#pragma once
// Shop: the shop window of the menus. Two pages behind two tabs: the coins page, where diamonds
// are exchanged for coins (ShopCoins), and the loot box page, where boxes are bought with
// diamonds (ShopLootBoxes). The header's shop buttons and the not-enough window open it on a
// page; closing it lets the offers that wait for a quiet screen (the daily reward) show.

#include <string>

#include "menus/menu_window.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class Button;
class GameObject;
class ShopCoins;
class Transform;

class Shop : public Component {
 public:
  /// Page names OpenShopWindow takes.
  static constexpr const char* PAGE_COINS = "Coins";
  static constexpr const char* PAGE_LOOT_BOXES = "Loot Boxes";
  static constexpr float CLICK_VOLUME = 0.3f;

  /// The window and its two pages.
  Ref<GameObject> uiShopWindow;
  Ref<GameObject> uiShopCoins, uiShopLootBoxes;
  /// The tab buttons; child 1 of each is its "selected" marker.
  Ref<Button> buttonCoins, buttonLootBoxes;
  /// The window frame: the chosen tab is drawn over it, the other under it.
  Ref<Transform> imageWindowShop;
  /// Told when its page shows.
  Ref<ShopCoins> shopCoins;

  /// Opens the window on "Coins" or "Loot Boxes"; any other value keeps the page shown last.
  void OpenShopWindow(const std::string& value);
  /// The tabs: a click, then the page.
  void OpenShopCoins();
  void OpenShopLootBoxes();
  /// The close button: a sound, then CloseShopWindow.
  void Close();
  /// Hides the window without a sound.
  void CloseShopWindow();
  bool IsOpen() const;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  /// Shows one page and puts its tab in front of the frame.
  void SelectPage(bool coins);
};

/// The shop as the header opens and closes it; it sits on the window's object.
class ShopMenuWindow : public MenuWindow {
 public:
  Ref<Shop> shop;

  /// OpenShopWindow(page).
  void Open(const std::string& page) override;
  /// CloseShopWindow().
  void Close() override;
};
