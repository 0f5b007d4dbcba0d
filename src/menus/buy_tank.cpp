/*
 * Shows the price of the selected tank's next step and carries out the payment. A tank moves from
 * closed to opened for diamonds, then to purchased for coins, and the panel is drawn from those
 * two flags in the player record plus the prices in the catalogue. While enabled, the component
 * redraws on ScrollTanks::OnTankChanged, and the button calls OpenOrBuyTank, which picks the step.
 * A successful payment changes the record, tells the header and the roster, and saves.
 */
#include "menus/buy_tank.h"

#include "menus/dont_enought_coins.h"
#include "menus/header_ui.h"
#include "menus/localized_label.h"
#include "menus/scroll_tanks.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "sound/sound_manager.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "state/tank_data.h"

namespace {

void SetActive(Transform* t, int child, bool on) {
  // A missing transform or a child past the end is skipped; the index itself must not be negative.
  if (t && child < t->childCount()) t->GetChild(child)->gameObject()->SetActive(on);
}

}  // namespace

void BuyTank::Awake() {
  if (!Game_DB) Game_DB = &RecordAssets::Game();
  if (!Tank_DB) Tank_DB = &Catalogues::Shared().Tank_DB;
}

void BuyTank::OnEnable() {
  if (Button* b = buyTankButton.get()) b->onClick.AddListener([this] { OpenOrBuyTank(); });
  ScrollTanks::OnTankChanged.Add(this, &BuyTank::OpenBuyTankWindow);
}

void BuyTank::OnDisable() {
  // This clears the whole button, so a listener that another component added to it goes as well.
  if (Button* b = buyTankButton.get()) b->onClick.RemoveAllListeners();
  ScrollTanks::OnTankChanged.Remove(this);
}

TankItem* BuyTank::SelectedTank() const {
  if (!Game_DB || !Tank_DB) return nullptr;
  int i = Game_DB->selectedTank;
  // The record and the catalogue are matched by index, so the index must fit both lists.
  // SelectedData relies on this check and indexes the catalogue without one of its own.
  if (i < 0 || i >= static_cast<int>(Game_DB->tankItems.size()) ||
      i >= static_cast<int>(Tank_DB->tankDataItems.size()))
    return nullptr;
  return &Game_DB->tankItems[static_cast<size_t>(i)];
}

const TankDataItem* BuyTank::SelectedData() const {
  if (!SelectedTank()) return nullptr;
  return &Tank_DB->tankDataItems[static_cast<size_t>(Game_DB->selectedTank)];
}

void BuyTank::OpenBuyTankWindow() {
  GameObject* window = buyTankWindow.get();
  const TankItem* tank = SelectedTank();
  const TankDataItem* data = SelectedData();
  // Without a valid selection there is nothing to sell, so the panel hides just as it does for an
  // owned tank. Past this point data is not null either, since SelectedData fails only when
  // SelectedTank does.
  if (!tank || tank->isPurchased) {
    if (window) window->SetActive(false);
    return;
  }
  if (window) window->SetActive(true);
  bool closed = !tank->isOpened;
  if (LocalizedLabel* level = textTankDontOpen.get()) {
    // The argument first, so the line never shows a stale level.
    if (closed) level->entry.SetArgument("playerLevel", data->levelOpen);
    level->gameObject()->SetActive(closed);
  }
  if (GameObject* hint = textBuyHint.get()) hint->SetActive(!closed);
  if (Button* b = buyTankButton.get()) b->interactable = true;
  if (LocalizedLabel* label = textOpenOrBuyTank.get()) {
    const LocalizedString& which = closed ? localizeOpenTank : localizeBuyTank;
    label->gameObject()->SetActive(true);
    label->Bind(which.table(), which.key());
  }
  if (Text* price = textPriceTank.get()) {
    SetActive(price->transform(), 0, !closed);
    SetActive(price->transform(), 1, closed);
    price->text = std::to_string(closed ? data->openPrice : data->buyPrice);
    if (auto* box = dynamic_cast<RectTransform*>(price->transform())) {
      // The width is measured after the new text is set, and the layout is rebuilt at once so that
      // it uses this width.
      box->sizeDelta.x = price->preferredWidth();
      LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    }
  }
}

void BuyTank::OpenOrBuyTank() {
  const TankItem* tank = SelectedTank();
  if (!tank) return;
  if (!tank->isOpened)
    OpenTank();
  else if (!tank->isPurchased)
    PurchaseTank();
}

void BuyTank::OpenTank() {
  TankItem* tank = SelectedTank();
  const TankDataItem* data = SelectedData();
  if (!tank || tank->isOpened) return;
  // A balance equal to the price is enough: 50 diamonds open a tank that costs 50.
  if (Game_DB->diamonds >= static_cast<float>(data->openPrice)) {
    // The flag and the balance change before the events, so listeners that read the record see the
    // finished payment. The save comes after both changes and stores them together.
    tank->isOpened = true;
    Game_DB->MinusDisamonds(data->openPrice);
    HeaderUI::OnChangeValueHeaderUI();
    ScrollTanks::OnTankChanged();
    // The event above already redraws the panel while this component is enabled; the direct call
    // also covers a call made while it is disabled.
    OpenBuyTankWindow();
    SoundManager::PlaySound(SoundManager::Sound::diamondsGet, 1);
    GameDataManager::OnSaveData();
  } else {
    DontEnoughtCoins::OpenDontEnoughtCoinsWindow(DontEnoughtCoins::DIAMONDS);
  }
}

void BuyTank::PurchaseTank() {
  TankItem* tank = SelectedTank();
  const TankDataItem* data = SelectedData();
  // A closed tank cannot be bought directly. Testing isPurchased here also keeps a repeated call
  // from charging twice.
  if (!tank || !tank->isOpened || tank->isPurchased) return;
  if (Game_DB->coins >= static_cast<float>(data->buyPrice)) {
    tank->isPurchased = true;
    Game_DB->MinusCoins(data->buyPrice);
    HeaderUI::OnChangeValueHeaderUI();
    ScrollTanks::OnTankChanged();
    OpenBuyTankWindow();
    SoundManager::PlaySound(SoundManager::Sound::purchaseTank, 1);
    GameDataManager::OnSaveData();
  } else {
    DontEnoughtCoins::OpenDontEnoughtCoinsWindow(DontEnoughtCoins::COINS);
  }
}
