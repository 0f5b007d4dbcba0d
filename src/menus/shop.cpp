/*
 * Shows and hides the shop window and switches it between the coins and loot box pages. Tab
 * clicks, the OpenShop event and ShopMenuWindow lead into OpenShopWindow or SelectPage, and
 * SelectPage sets pages, tabs and markers together. The isShopWindowOpened flag in GlobalManager
 * is set on opening and cleared on closing or when an open shop is disabled. Listeners live from
 * OnEnable to OnDisable.
 */
#include "menus/shop.h"

#include "menus/dont_enought_coins.h"
#include "menus/scroll_boosters.h"
#include "menus/shop_coins.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "sound/sound_manager.h"
#include "state/global_manager.h"

namespace {

void Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void ShowMarker(Button* tab, bool on) {
  // The marker is child 1, so a tab with fewer than two children has none to switch.
  Transform* t = tab ? tab->transform() : nullptr;
  if (t && t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(on);
}

}  // namespace

void Shop::OnEnable() {
  DontEnoughtCoins::OpenShop.Add(this, &Shop::OpenShopWindow);
  if (Button* b = buttonCoins.get()) b->onClick.AddListener([this] { OpenShopCoins(); });
  if (Button* b = buttonLootBoxes.get()) b->onClick.AddListener([this] { OpenShopLootBoxes(); });
}

void Shop::OnDisable() {
  DontEnoughtCoins::OpenShop.Remove(this);
  if (Button* b = buttonCoins.get()) b->onClick.RemoveAllListeners();
  if (Button* b = buttonLootBoxes.get()) b->onClick.RemoveAllListeners();
  // A shop that goes with its scene must not keep the menus thinking it is open.
  GlobalManager* global = GlobalManager::Instance.get();
  if (global && IsOpen()) global->isShopWindowOpened = false;
}

void Shop::Start() {
  // The coins page is the one shown until a page is asked for.
  SelectPage(true);
  // A window hidden from the start still goes through CloseShopWindow, which clears the flag and
  // runs the check for open windows. One that is already open is left open.
  if (!IsOpen()) CloseShopWindow();
}

bool Shop::IsOpen() const {
  GameObject* window = uiShopWindow.get();
  return window && window->activeSelf();
}

void Shop::OpenShopWindow(const std::string& value) {
  if (GlobalManager* global = GlobalManager::Instance.get()) global->isShopWindowOpened = true;
  ScrollBoosters::OnCloseBoosterWindow();
  if (GameObject* window = uiShopWindow.get()) {
    window->transform()->SetAsLastSibling();
    window->SetActive(true);
  }
  // Any other value matches neither branch, so pages and tabs keep their state.
  if (value == PAGE_COINS)
    SelectPage(true);
  else if (value == PAGE_LOOT_BOXES)
    SelectPage(false);
}

void Shop::OpenShopCoins() {
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, CLICK_VOLUME);
  SelectPage(true);
}

void Shop::OpenShopLootBoxes() {
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, CLICK_VOLUME);
  SelectPage(false);
}

void Shop::SelectPage(bool coins) {
  Show(uiShopCoins.get(), coins);
  Show(uiShopLootBoxes.get(), !coins);
  Button* chosen = (coins ? buttonCoins : buttonLootBoxes).get();
  Button* other = (coins ? buttonLootBoxes : buttonCoins).get();
  // With tabs and frame under one parent, choosing coins turns the order coins, frame, loot boxes
  // into loot boxes, frame, coins. Swapping the two calls would leave the frame over the chosen
  // tab.
  if (Transform* frame = imageWindowShop.get()) {
    // The other tab under the frame, the chosen one over it, so it joins the frame.
    frame->SetAsLastSibling();
    if (chosen) chosen->transform()->SetAsLastSibling();
  }
  ShowMarker(chosen, true);
  ShowMarker(other, false);
  if (coins)
    if (ShopCoins* page = shopCoins.get()) page->ShowPackAmounts();
}

void Shop::Close() {
  SoundManager::PlaySound(SoundManager::Sound::buttonClickExit, CLICK_VOLUME);
  CloseShopWindow();
}

void Shop::CloseShopWindow() {
  GlobalManager* global = GlobalManager::Instance.get();
  // Cleared before CheckForOpenedWindows runs, so the flag no longer reports the shop as open by
  // then.
  if (global) global->isShopWindowOpened = false;
  if (global) global->CheckForOpenedWindows();
  Show(uiShopWindow.get(), false);
}

void ShopMenuWindow::Open(const std::string& page) {
  if (Shop* s = shop.get()) s->OpenShopWindow(page);
}

void ShopMenuWindow::Close() {
  if (Shop* s = shop.get()) s->CloseShopWindow();
}
