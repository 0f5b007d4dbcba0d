/*
 * Shows the power, engine and armor levels of the selected tank and sells the next step of each.
 * The three follow one path: the catalogue entries become a list of bar fills and a list of
 * prices, Redraw shows them, and Upgrade buys a step. A tank's unlock value is a zero-based index
 * into these lists. A tank change redraws all three, while a purchase redraws its own, plays a
 * sound and saves.
 */
#include "menus/upgrade_tanks.h"

#include <algorithm>
#include <string>

#include "menus/dont_enought_coins.h"
#include "menus/header_ui.h"
#include "menus/scroll_tanks.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "sound/sound_manager.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "state/tank_data.h"

namespace {

// Keeps the catalogue order, so a bar's index is the level it belongs to.
template <class Item, class Value>
std::vector<float> Bars(const std::vector<Item>& items, Value value) {
  std::vector<float> bars;
  bars.reserve(items.size());
  for (const Item& item : items) bars.push_back(value(item));
  return bars;
}

// The price at index n is what the step to level n costs.
template <class Item>
std::vector<int> Prices(const std::vector<Item>& items) {
  std::vector<int> prices;
  prices.reserve(items.size());
  for (const Item& item : items) prices.push_back(item.price);
  return prices;
}

void Show(Image* image, bool on) {
  if (image) image->gameObject()->SetActive(on);
}

}  // namespace

// The damage is shifted by 20 before scaling, so a damage of 80 counts as 100 against maxPower.
float UpgradeTanks::PowerBar(const TankPowerItem& item) {
  return (item.gunDamage + 20) / maxPower;
}

// The scale starts at a speed of 200, which gives an empty bar.
float UpgradeTanks::EngineBar(const TankEngineItem& item) {
  return (item.maxSpeed - 200) / maxEngine;
}

float UpgradeTanks::ArmorBar(const TankArmorItem& item) {
  return (item.health + 20) / maxArmor;
}

void UpgradeTanks::Awake() {
  if (!Game_DB) Game_DB = &RecordAssets::Game();
  if (!Tank_DB) Tank_DB = &Catalogues::Shared().Tank_DB;
}

void UpgradeTanks::OnEnable() {
  // The value AddListener returns is kept for each button, so that OnDisable removes just these
  // handlers and leaves others on the button alone.
  if (Button* b = buttonPowerUpgrade.get())
    powerClick_ = b->onClick.AddListener([this] { UpgradePower(); });
  if (Button* b = buttonEngineUpgrade.get())
    engineClick_ = b->onClick.AddListener([this] { UpgradeEngine(); });
  if (Button* b = buttonArmorUpgrade.get())
    armorClick_ = b->onClick.AddListener([this] { UpgradeArmor(); });
  ScrollTanks::OnTankChanged.Add(this, [this] { RedrawAll(); });
}

void UpgradeTanks::OnDisable() {
  if (Button* b = buttonPowerUpgrade.get()) b->onClick.RemoveListener(powerClick_);
  if (Button* b = buttonEngineUpgrade.get()) b->onClick.RemoveListener(engineClick_);
  if (Button* b = buttonArmorUpgrade.get()) b->onClick.RemoveListener(armorClick_);
  ScrollTanks::OnTankChanged.Remove(this);
}

void UpgradeTanks::RedrawAll() {
  UpdatePowerStatus();
  UpdateEngineStatus();
  UpdateArmorStatus();
}

// The index is used on both the player's tanks and the catalogue, so it has to fit both lists.
// With 5 tanks in the record and 4 in the catalogue, index 4 gives -1.
int UpgradeTanks::SelectedIndex() const {
  if (!Game_DB || !Tank_DB) return -1;
  int i = Game_DB->selectedTank;
  bool known = i >= 0 && i < static_cast<int>(Game_DB->tankItems.size()) &&
               i < static_cast<int>(Tank_DB->tankDataItems.size());
  return known ? i : -1;
}

// Points into the player record itself, so a level changed through it is a change to the data that
// gets saved.
TankItem* UpgradeTanks::SelectedTank() const {
  int i = SelectedIndex();
  return i < 0 ? nullptr : &Game_DB->tankItems[static_cast<size_t>(i)];
}

void UpgradeTanks::UpdatePowerStatus() {
  int i = SelectedIndex();
  if (i < 0) return;
  const auto& items = Tank_DB->tankDataItems[static_cast<size_t>(i)].tankPowerItems;
  // Not null here, because SelectedIndex has just accepted the same index.
  TankItem* tank = SelectedTank();
  Redraw(tank, tank->unlockPower, Bars(items, PowerBar), Prices(items), "Max",
         {textPowerPrice, textPowerLevel, buttonPowerUpgrade, imagePower, imagePowerNext});
}

void UpgradeTanks::UpdateEngineStatus() {
  int i = SelectedIndex();
  if (i < 0) return;
  const auto& items = Tank_DB->tankDataItems[static_cast<size_t>(i)].tankEngineItems;
  TankItem* tank = SelectedTank();
  Redraw(tank, tank->unlockEngine, Bars(items, EngineBar), Prices(items), "MAX",
         {textEnginePrice, textEngineLevel, buttonEngineUpgrade, imageEngine, imageEngineNext});
}

void UpgradeTanks::UpdateArmorStatus() {
  int i = SelectedIndex();
  if (i < 0) return;
  const auto& items = Tank_DB->tankDataItems[static_cast<size_t>(i)].tankArmorItems;
  TankItem* tank = SelectedTank();
  Redraw(tank, tank->unlockArmor, Bars(items, ArmorBar), Prices(items), "MAX",
         {textArmorPrice, textArmorLevel, buttonArmorUpgrade, imageArmor, imageArmorNext});
}

// Draws one upgrade track. The prices must be as many as the bars, as both are read at the same
// index; the callers build them from one catalogue list.
void UpgradeTanks::Redraw(const TankItem* tank, int level, const std::vector<float>& bars,
                          const std::vector<int>& prices, const char* topText, TrackView view) {
  int count = static_cast<int>(bars.size());
  // A stored level beyond the catalogue shows as the catalogue's last entry.
  int shown = std::clamp(level, 0, std::max(count - 1, 0));
  // An empty catalogue list shows an empty bar, and canStep is then false, so nothing is read from
  // the lists.
  if (view.bar) view.bar->fillAmount = count > 0 ? bars[static_cast<size_t>(shown)] : 0;
  // Levels count from 0 in the record and from 1 on screen: a stored 0 is shown as 1.
  if (view.level) view.level->text = std::to_string(shown + 1) + "/" + std::to_string(LEVELS_SHOWN);
  // With five entries, level 3 can still step to 4, and level 4 is the top.
  bool canStep = tank->isPurchased && shown < count - 1;
  Show(view.next, canStep);
  // The second bar shows the fill the track would have after the purchase.
  if (canStep && view.next) view.next->fillAmount = bars[static_cast<size_t>(shown + 1)];
  if (view.button) view.button->interactable = canStep;
  if (view.price) {
    // Ownership is tested first, so an unowned tank shows dots even at its top level. An owned one
    // shows the next price or, at the top, topText.
    if (!tank->isPurchased)
      view.price->text = "...";
    else if (canStep)
      view.price->text = std::to_string(prices[static_cast<size_t>(shown + 1)]);
    else
      view.price->text = topText;
    if (auto* rt = dynamic_cast<RectTransform*>(view.price->transform()))
      rt->sizeDelta.x = view.price->preferredWidth();
    // The price text's first child, when it has one, is its coin mark.
    if (view.price->transform()->childCount() > 0)
      view.price->transform()->GetChild(0)->gameObject()->SetActive(canStep);
  }
}

// Returns true only when a step was bought; the callers redraw, play the sound and save on that
// alone. The list size becomes an int before 1 is subtracted, so an empty list gives -1 and the
// call is refused.
bool UpgradeTanks::Upgrade(TankItem* tank, int* level, const std::vector<int>& prices) {
  // The button is not pressable in these cases, but a call from elsewhere is checked all the same.
  if (!tank->isPurchased || *level < 0 || *level >= static_cast<int>(prices.size()) - 1)
    return false;
  // The price belongs to the level being reached: at level 2 with prices 0, 100, 200 and 400, the
  // step costs 400.
  int price = prices[static_cast<size_t>(*level + 1)];
  // Tested before anything changes, so a refused purchase leaves level and coins as they were.
  // Coins equal to the price suffice.
  if (Game_DB->coins < static_cast<float>(price)) {
    DontEnoughtCoins::OpenDontEnoughtCoinsWindow(DontEnoughtCoins::COINS);
    return false;
  }
  *level += 1;
  Game_DB->MinusCoins(price);
  HeaderUI::OnChangeValueHeaderUI();
  return true;
}

void UpgradeTanks::UpgradePower() {
  int i = SelectedIndex();
  if (i < 0) return;
  TankItem* tank = SelectedTank();
  // Upgrade gets the address of this track's level inside the player record and raises it there.
  if (!Upgrade(tank, &tank->unlockPower,
               Prices(Tank_DB->tankDataItems[static_cast<size_t>(i)].tankPowerItems)))
    return;
  // Redrawn after the level has risen, so the bar, the level text and the next price are the new
  // ones.
  UpdatePowerStatus();
  SoundManager::PlaySound(SoundManager::Sound::tankUpgrade, 0.4f);
  GameDataManager::OnSaveData();
}

void UpgradeTanks::UpgradeEngine() {
  int i = SelectedIndex();
  if (i < 0) return;
  TankItem* tank = SelectedTank();
  if (!Upgrade(tank, &tank->unlockEngine,
               Prices(Tank_DB->tankDataItems[static_cast<size_t>(i)].tankEngineItems)))
    return;
  UpdateEngineStatus();
  SoundManager::PlaySound(SoundManager::Sound::tankUpgrade, 0.4f);
  // Reached only after a paid step, with the new level and the charge both in the record.
  GameDataManager::OnSaveData();
}

void UpgradeTanks::UpgradeArmor() {
  int i = SelectedIndex();
  if (i < 0) return;
  TankItem* tank = SelectedTank();
  // The level field and the price list must be of the same track, or one track's step would be
  // sold at another's price.
  if (!Upgrade(tank, &tank->unlockArmor,
               Prices(Tank_DB->tankDataItems[static_cast<size_t>(i)].tankArmorItems)))
    return;
  UpdateArmorStatus();
  SoundManager::PlaySound(SoundManager::Sound::tankUpgrade, 0.4f);
  GameDataManager::OnSaveData();
}
