#include "menus/buy_tank.h"

#include <cmath>

#include "menus/header_ui.h"
#include "menus/localized_label.h"
#include "menus/scroll_tanks.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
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

constexpr Color SHORT_RED{0.86f, 0.16f, 0.12f, 1};

void SetActive(Transform* t, int child, bool on) {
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
  OpenDontEnoughtCoinsWindow.Add(this, &BuyTank::ShowShortfall);
}

void BuyTank::OnDisable() {
  if (Button* b = buyTankButton.get()) b->onClick.RemoveAllListeners();
  ScrollTanks::OnTankChanged.Remove(this);
  OpenDontEnoughtCoinsWindow.Remove(this);
  if (shake_) StopRoutine(shake_);
  shake_ = {};
}

TankItem* BuyTank::SelectedTank() const {
  if (!Game_DB || !Tank_DB) return nullptr;
  int i = Game_DB->selectedTank;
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
  HideShortfall();
  GameObject* window = buyTankWindow.get();
  const TankItem* tank = SelectedTank();
  const TankDataItem* data = SelectedData();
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
  if (Game_DB->diamonds >= static_cast<float>(data->openPrice)) {
    tank->isOpened = true;
    Game_DB->MinusDisamonds(data->openPrice);
    HeaderUI::OnChangeValueHeaderUI();
    ScrollTanks::OnTankChanged();
    OpenBuyTankWindow();
    SoundManager::PlaySound(SoundManager::Sound::diamondsGet, 1);
    GameDataManager::OnSaveData();
  } else {
    OpenDontEnoughtCoinsWindow("Diamonds");
  }
}

void BuyTank::PurchaseTank() {
  TankItem* tank = SelectedTank();
  const TankDataItem* data = SelectedData();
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
    OpenDontEnoughtCoinsWindow("Coins");
  }
}

void BuyTank::ShowShortfall(const std::string& currency) {
  const TankItem* tank = SelectedTank();
  const TankDataItem* data = SelectedData();
  if (!tank || tank->isPurchased) return;
  // Only the payment this panel asks for: a closed tank costs diamonds, an open one coins.
  bool diamonds = currency == "Diamonds";
  if (diamonds == tank->isOpened) return;
  float balance = diamonds ? Game_DB->diamonds : Game_DB->coins;
  int price = diamonds ? data->openPrice : data->buyPrice;
  int missing = static_cast<int>(std::ceil(static_cast<float>(price) - balance));
  if (missing <= 0) return;
  if (LocalizedLabel* line = textShortfall.get()) {
    line->entry.SetArgument(0, missing);
    line->Bind("hangar", diamonds ? "tank_short_of_diamonds" : "tank_short_of_coins");
    line->gameObject()->SetActive(true);
  }
  if (shake_) StopRoutine(shake_);
  shake_ = StartRoutine(Shake());
}

void BuyTank::HideShortfall() {
  if (LocalizedLabel* line = textShortfall.get()) line->gameObject()->SetActive(false);
  if (shake_) StopRoutine(shake_);
  shake_ = {};
  GameObject* window = buyTankWindow.get();
  auto* rt = window ? dynamic_cast<RectTransform*>(window->transform()) : nullptr;
  if (rt && homeKnown_) rt->anchoredPosition = home_;
  if (Text* price = textPriceTank.get()) price->color = Color::white();
}

Routine BuyTank::Shake() {
  GameObject* window = buyTankWindow.get();
  auto* rt = window ? dynamic_cast<RectTransform*>(window->transform()) : nullptr;
  if (!rt) co_return;
  if (!homeKnown_) {
    home_ = rt->anchoredPosition;
    homeKnown_ = true;
  }
  Text* price = textPriceTank.get();
  if (price) price->color = SHORT_RED;
  // A few quick, fading swings; the interface shakes on real time.
  for (float t = 0; t < SHAKE_SECONDS; t += Time::unscaledDeltaTime) {
    float fade = 1 - t / SHAKE_SECONDS;
    float swing = std::sin(t * 2 * PI * 9) * SHAKE_AMPLITUDE * fade;
    rt->anchoredPosition = {home_.x + swing, home_.y};
    co_await NextFrame{};
  }
  rt->anchoredPosition = home_;
  co_await WaitForSecondsRealtime(0.6f);
  if (Text* p = textPriceTank.get()) p->color = Color::white();
}
