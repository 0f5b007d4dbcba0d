/*
 * Runs the booster window on the selected tank's own record: opening builds the cards, and buying,
 * upgrading and placing write to the record, redraw through OnUpdateBoosterStatus and then save.
 * Picking a card only moves selectedBooster and redraws. That one index serves the cards, the
 * tank's tankBoosters and the catalogue's tankBoosterDatas, so the three must keep the same order.
 * Filling a slot takes two steps, ChooseBooster and then ChooseCellBooster, and a status update in
 * between cancels the first.
 */
#include "menus/scroll_boosters.h"

#include <algorithm>
#include <string>

#include "menus/dont_enought_coins.h"
#include "menus/header_ui.h"
#include "menus/localized_label.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/button_extension.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "sound/sound_manager.h"
#include "state/booster_database.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"
#include "state/tank_data.h"

namespace {

constexpr float SOUND_VOLUME = 0.3f;
constexpr Vector2 ICON_SIZE{96, 96};
constexpr const char* TABLE = "boosters";

// The size an icon is made for: the image's own box, or ICON_SIZE when there is no image or no
// rect to ask.
Vector2 DrawnSize(const Image* image) {
  const RectTransform* rt = image ? image->rectTransform() : nullptr;
  return rt ? rt->sizeDelta : ICON_SIZE;
}

void Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void Show(const Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// Stored levels count from 0 and shown ones from 1, with negative values taken as 0: -1 and 0 both
// show as 1, and 4 shows as 5.
int ShownLevel(const TankBooster& booster) {
  return std::max(booster.upgradeLVL, 0) + 1;
}

/// Writes a price (or "MAX") into a price text, fits its box to the text, and shows the
/// currency mark (the text's first child) only with a price.
void SetPrice(Text* price, const std::string& text, bool withMark) {
  if (!price) return;
  price->text = text;
  if (auto* rt = dynamic_cast<RectTransform*>(price->transform()))
    rt->sizeDelta.x = price->preferredWidth();
  if (price->transform()->childCount() > 0)
    price->transform()->GetChild(0)->gameObject()->SetActive(withMark);
}

}  // namespace

void ScrollBoosters::Awake() {
  if (!Game_DB) Game_DB = &RecordAssets::Game();
  if (!Tank_DB) Tank_DB = &Catalogues::Shared().Tank_DB;
  if (!Booster_DB) Booster_DB = &Catalogues::Shared().Booster_DB;
}

void ScrollBoosters::OnEnable() {
  OnOpenBoosterWindow.Add(this, &ScrollBoosters::OpenBoosterWindow);
  OnCloseBoosterWindow.Add(this, &ScrollBoosters::CloseBoosterWindow);
  OnUpdateBoosterStatus.Add(this, &ScrollBoosters::UpdateBoosterStatus);
  // Keeps each listener's id with its button, so that OnDisable can take off exactly the listeners
  // added here. A button that is not set is skipped.
  auto attach = [this](Button* b, void (ScrollBoosters::*handler)()) {
    if (b) clicks_.push_back({b, b->onClick.AddListener([this, handler] { (this->*handler)(); })});
  };
  attach(buttonCloseWindow.get(), &ScrollBoosters::Close);
  attach(buttonBuyBooster.get(), &ScrollBoosters::BuyBooster);
  attach(buttonUpgradeBooster.get(), &ScrollBoosters::UpgradeBooster);
  attach(buttonChooseBooster.get(), &ScrollBoosters::ChooseBooster);
  for (int slot = 0; slot < TankItem::BOOSTER_CELLS; ++slot)
    ButtonExtension::AddEventListener(CellButton(slot), slot,
                                      [this](int s) { ChooseCellBooster(s); });
}

void ScrollBoosters::OnDisable() {
  OnOpenBoosterWindow.Remove(this);
  OnCloseBoosterWindow.Remove(this);
  OnUpdateBoosterStatus.Remove(this);
  for (Click& c : clicks_)
    if (Button* b = c.button.get()) b->onClick.RemoveListener(c.id);
  clicks_.clear();
  // No ids are kept for the slot cells, so all listeners on them are cleared, including any added
  // by other code.
  for (int slot = 0; slot < TankItem::BOOSTER_CELLS; ++slot)
    if (Button* b = CellButton(slot)) b->onClick.RemoveAllListeners();
}

// Puts the window into its closed state whatever the scene had switched on.
void ScrollBoosters::Start() {
  CloseBoosterWindow();
}

bool ScrollBoosters::windowOpen() const {
  return open_;
}

// The slot number is also the position among the children of boosterCellButtonsParent and in the
// tank's selectedBooster, so the three buttons must be assigned in that same order.
Button* ScrollBoosters::CellButton(int slot) const {
  switch (slot) {
    case 0:
      return buttonFirstCell.get();
    case 1:
      return buttonSecondCell.get();
    case 2:
      return buttonThirdCell.get();
    default:
      return nullptr;
  }
}

// Points into the tank's own list, so writing through it changes the player record. Null when
// there is no selected tank or the index is outside its boosters.
TankBooster* ScrollBoosters::SelectedRecord() const {
  TankItem* tank = Booster::SelectedTank(Game_DB);
  if (!tank || selectedBooster < 0 ||
      selectedBooster >= static_cast<int>(tank->tankBoosters.size()))
    return nullptr;
  return &tank->tankBoosters[static_cast<size_t>(selectedBooster)];
}

// The catalogue's side of the same index: prices and upgrade steps. It is range-checked separately
// because the catalogue's lists may differ in length from the record's, so callers must test both
// results.
const TankBoosterData* ScrollBoosters::SelectedData() const {
  if (!Game_DB || !Tank_DB) return nullptr;
  int t = Game_DB->selectedTank;
  if (t < 0 || t >= static_cast<int>(Tank_DB->tankDataItems.size())) return nullptr;
  const auto& datas = Tank_DB->tankDataItems[static_cast<size_t>(t)].tankBoosterDatas;
  if (selectedBooster < 0 || selectedBooster >= static_cast<int>(datas.size())) return nullptr;
  return &datas[static_cast<size_t>(selectedBooster)];
}

// Null for a card or child that is not there, which lets a card template leave out its last parts:
// CARD_OWNED (3), for example, needs at least four children.
GameObject* ScrollBoosters::CardChild(int card, int child) const {
  if (card < 0 || card >= static_cast<int>(cards_.size())) return nullptr;
  GameObject* go = cards_[static_cast<size_t>(card)].get();
  if (!go || go->transform()->childCount() <= child) return nullptr;
  return go->transform()->GetChild(child)->gameObject();
}

void ScrollBoosters::SetCardLevel(int card, int level) {
  if (GameObject* go = CardChild(card, CARD_LEVEL))
    if (auto* text = go->GetComponent<Text>())
      text->text = std::to_string(level) + "/" + std::to_string(BOOSTER_UPGRADE_LEVELS);
}

void ScrollBoosters::ClearCards() {
  // Destroyed objects go at the end of the frame; hidden now, they leave the row at once.
  for (Ref<GameObject>& card : cards_)
    if (GameObject* go = card.get()) {
      go->SetActive(false);
      Destroy(go);
    }
  cards_.clear();
}

void ScrollBoosters::OpenBoosterWindow() {
  TankItem* tank = Booster::SelectedTank(Game_DB);
  if (!tank || !tank->isPurchased) {
    Log::Debug("ScrollBoosters: the selected tank is not owned; no booster window");
    return;
  }
  if (GlobalManager* global = GlobalManager::Instance.get()) global->isBoosterWindowOpened = true;
  open_ = true;
  Show(boosterWindow.get(), true);
  selectedBooster = 0;
  cellActiveToChooseBooster = false;
  // A second open without a close in between starts over rather than adding a second row.
  ClearCards();
  if (boosterCardTemplate && content) {
    for (size_t p = 0; p < tank->tankBoosters.size(); ++p) {
      const TankBooster& booster = tank->tankBoosters[p];
      GameObject* card = Instantiate(boosterCardTemplate, content.get());
      // The card must be in cards_ before the CardChild calls below, which look it up there by
      // index.
      cards_.push_back(card);
      int index = static_cast<int>(p);
      // Only the first card gets the frame, in step with selectedBooster being reset to 0 above.
      Show(CardChild(index, CARD_FRAME), p == 0);
      if (GameObject* go = CardChild(index, CARD_ICON))
        if (auto* icon = go->GetComponent<Image>()) {
          SpritePtr sprite =
              Booster::BoosterIcon(Booster_DB, booster.name, iconPicture, DrawnSize(icon));
          icon->sprite = sprite ? sprite : spriteEmptyCellBooster;
        }
      SetCardLevel(index, ShownLevel(booster));
      Show(CardChild(index, CARD_OWNED), booster.isPurchased);
      ButtonExtension::AddEventListener(card->GetComponent<Button>(), index,
                                        [this](int i) { ScrollSelectBooster(i); });
    }
  } else {
    Log::Warning("ScrollBoosters: no card template or list; the window shows no cards");
  }
  // UpdateBoosterStatus does not draw the slot icons, so they are set here as well as after each
  // placing.
  SetSlotIcons();
  OnUpdateBoosterStatus();
}

// Also runs when the window is closed already, from Start or from a repeated close event. wasOpen
// is read before open_ is cleared, so that CheckForOpenedWindows is called only after a real
// close, and last, with the window hidden and its flag down.
void ScrollBoosters::CloseBoosterWindow() {
  bool wasOpen = open_;
  open_ = false;
  GlobalManager* global = GlobalManager::Instance.get();
  if (global) global->isBoosterWindowOpened = false;
  ClearCards();
  SetSlotsPulsing(false);
  cellActiveToChooseBooster = false;
  Show(chooseHint.get(), false);
  Show(boosterWindow.get(), false);
  // Offers that waited for the window (the daily reward) may show now.
  if (wasOpen && global) global->CheckForOpenedWindows();
}

void ScrollBoosters::Close() {
  SoundManager::PlaySound(SoundManager::Sound::buttonClickExit, SOUND_VOLUME);
  CloseBoosterWindow();
}

void ScrollBoosters::ScrollSelectBooster(int index) {
  // Tapping the card already selected does nothing at all, so it does not cancel a slot choice
  // under way.
  if (index == selectedBooster || index < 0 || index >= static_cast<int>(cards_.size())) return;
  // The old frame goes off while selectedBooster still names the old card.
  Show(CardChild(selectedBooster, CARD_FRAME), false);
  Show(CardChild(index, CARD_FRAME), true);
  selectedBooster = index;
  OnUpdateBoosterStatus();
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, SOUND_VOLUME);
}

// Redraws the window from the record and the catalogue, and hides the texts and buttons that have
// no data behind them. As the handler of OnUpdateBoosterStatus it must not raise that event
// itself, or it would call itself without end.
void ScrollBoosters::UpdateBoosterStatus() {
  TankItem* tank = Booster::SelectedTank(Game_DB);
  TankBooster* record = SelectedRecord();
  const TankBoosterData* data = SelectedData();

  // The texts follow the booster's name, so they always match its icon.
  int k = record && Booster_DB ? Booster_DB->IndexOf(record->name) : -1;
  const BoosterItem* item = k >= 0 ? &Booster_DB->boosterItems[static_cast<size_t>(k)] : nullptr;
  if (LocalizedLabel* name = boosterName.get()) {
    if (item) name->Bind("catalogue", item->LocalizeBoosterName);
    Show(name, item != nullptr);
  }
  if (LocalizedLabel* description = boosterDescription.get()) {
    if (item) description->Bind("catalogue", item->LocalizeBoosterDescription);
    Show(description, item != nullptr);
  }

  // Every card follows its record: a booster won elsewhere while the window is open shows too.
  if (tank)
    for (size_t p = 0; p < cards_.size() && p < tank->tankBoosters.size(); ++p) {
      SetCardLevel(static_cast<int>(p), ShownLevel(tank->tankBoosters[p]));
      Show(CardChild(static_cast<int>(p), CARD_OWNED), tank->tankBoosters[p].isPurchased);
    }

  if (LocalizedLabel* level = boosterLevel.get()) {
    if (record) {
      level->entry.SetArgument(0, ShownLevel(*record));
      level->entry.SetArgument(1, BOOSTER_UPGRADE_LEVELS);
      level->Bind(TABLE, "level");
    }
    Show(level, record != nullptr);
  }

  // Buying, upgrading and choosing need both the record and its catalogue entry; with either one
  // missing all three buttons are hidden.
  bool known = record && data;
  bool owned = known && record->isPurchased;
  Show(buttonUpgradeBooster.get(), owned);
  Show(buttonChooseBooster.get(), owned);
  Show(buttonBuyBooster.get(), known && !owned);
  if (owned) {
    // upgradeBoosters is indexed by stored level, and the price of a step stands at the level it
    // leads to. With five entries top is 4: a booster at level 3 shows the price in entry 4, and
    // one at level 4 shows "MAX" with its button not pressable.
    int top = static_cast<int>(data->upgradeBoosters.size()) - 1;
    int next = std::max(record->upgradeLVL, 0) + 1;
    bool canUpgrade = record->upgradeLVL < top;
    if (Button* b = buttonUpgradeBooster.get()) b->interactable = canUpgrade;
    // The price is looked up only when canUpgrade holds; at the top level next would be one past
    // the end of the list.
    SetPrice(textUpgradeBoosterPrice.get(),
             canUpgrade ? std::to_string(data->upgradeBoosters[static_cast<size_t>(next)].price)
                        : std::string("MAX"),
             canUpgrade);
  } else if (known) {
    SetPrice(textBuyBoosterPrice.get(), std::to_string(data->price), true);
  }

  // Every status update ends a slot choice under way. The pulse is tested besides the flag, so
  // cells still pulsing without a pending choice are stopped too.
  if (cellActiveToChooseBooster || SlotsPulsing()) {
    SetSlotsPulsing(false);
    cellActiveToChooseBooster = false;
  }
  Show(chooseHint.get(), false);
}

void ScrollBoosters::BuyBooster() {
  TankBooster* record = SelectedRecord();
  const TankBoosterData* data = SelectedData();
  if (!record || !data || !Game_DB) return;
  // Owned already (won from a loot box while the window was open): the window catches up and
  // nothing is spent.
  if (record->isPurchased) {
    OnUpdateBoosterStatus();
    return;
  }
  // Holding exactly the price is enough: 50 diamonds buy a booster that costs 50.
  if (Game_DB->diamonds < static_cast<float>(data->price)) {
    DontEnoughtCoins::OpenDontEnoughtCoinsWindow(DontEnoughtCoins::DIAMONDS);
    return;
  }
  Game_DB->MinusDisamonds(data->price);
  record->isPurchased = true;
  Show(CardChild(selectedBooster, CARD_OWNED), true);
  OnUpdateBoosterStatus();
  HeaderUI::OnChangeValueHeaderUI();
  SoundManager::PlaySound(SoundManager::Sound::diamondsGet, SOUND_VOLUME);
  // Saved last, when both the payment and the ownership are in the record.
  GameDataManager::OnSaveData();
}

void ScrollBoosters::UpgradeBooster() {
  TankBooster* record = SelectedRecord();
  const TankBoosterData* data = SelectedData();
  // The button is hidden or not pressable in these cases; a call from elsewhere is checked too.
  if (!record || !data || !Game_DB || !record->isPurchased) return;
  // A negative stored level counts as 0, so the first upgrade from -1 pays for entry 1 and leaves
  // the booster at level 1.
  int level = std::max(record->upgradeLVL, 0);
  // With five entries the last step is from 3 to 4. The size is cast to int before the
  // subtraction, so an empty list gives -1 and returns here too.
  if (level >= static_cast<int>(data->upgradeBoosters.size()) - 1) return;
  int price = data->upgradeBoosters[static_cast<size_t>(level + 1)].price;
  if (Game_DB->coins < static_cast<float>(price)) {
    DontEnoughtCoins::OpenDontEnoughtCoinsWindow(DontEnoughtCoins::COINS);
    return;
  }
  // Written before the coins are taken, so whatever reacts to the new balance already finds the
  // new level.
  record->upgradeLVL = level + 1;
  // MinusCoins tells the balance counters.
  Game_DB->MinusCoins(price);
  OnUpdateBoosterStatus();
  HeaderUI::OnChangeValueHeaderUI();
  SoundManager::PlaySound(SoundManager::Sound::boosterUpgrade, SOUND_VOLUME);
  GameDataManager::OnSaveData();
}

// The first step of filling a slot: it changes nothing in the record and only lets the next tap on
// a cell through. The booster placed is the one selected at that tap, and selecting another card
// in between cancels the choice through UpdateBoosterStatus.
void ScrollBoosters::ChooseBooster() {
  TankBooster* record = SelectedRecord();
  // Only an owned booster goes into a slot; the button is hidden for the others.
  if (!record || !record->isPurchased) return;
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, SOUND_VOLUME);
  SetSlotsPulsing(true);
  cellActiveToChooseBooster = true;
  Show(chooseHint.get(), true);
}

void ScrollBoosters::ChooseCellBooster(int slot) {
  // The cells keep their listeners for as long as this component is enabled, so taps made without
  // a pending choice have to be dropped here.
  if (!cellActiveToChooseBooster) return;
  TankItem* tank = Booster::SelectedTank(Game_DB);
  TankBooster* record = SelectedRecord();
  if (!tank || !record || slot < 0 || slot >= TankItem::BOOSTER_CELLS) return;
  SoundManager::PlaySound(SoundManager::Sound::boosterSet, SOUND_VOLUME);
  // The booster leaves any other slot it stood in.
  tank->PlaceBooster(slot, record->name);
  SetSlotIcons();
  // Besides redrawing, this ends the choice: UpdateBoosterStatus stops the pulsing, clears
  // cellActiveToChooseBooster and hides the hint.
  OnUpdateBoosterStatus();
  GameDataManager::OnSaveData();
}

// Draws each cell from the name stored at its position in the tank's selectedBooster. With no
// tank, a list too short or a name that yields no sprite, the cell shows spriteEmptyCellBooster.
void ScrollBoosters::SetSlotIcons() {
  TankItem* tank = Booster::SelectedTank(Game_DB);
  Transform* parent = boosterCellButtonsParent.get();
  if (!parent) return;
  // Bounded by both counts: a parent with fewer cells is not overrun, and children after the slot
  // cells are left alone.
  for (int s = 0; s < TankItem::BOOSTER_CELLS && s < parent->childCount(); ++s) {
    Transform* cell = parent->GetChild(s);
    if (cell->childCount() <= CELL_ICON) continue;
    auto* icon = cell->GetChild(CELL_ICON)->gameObject()->GetComponent<Image>();
    if (!icon) continue;
    const std::string name = tank && s < static_cast<int>(tank->selectedBooster.size())
                                 ? tank->selectedBooster[static_cast<size_t>(s)]
                                 : std::string();
    SpritePtr sprite = Booster::BoosterIcon(Booster_DB, name, iconPicture, DrawnSize(icon));
    icon->sprite = sprite ? sprite : spriteEmptyCellBooster;
  }
}

void ScrollBoosters::SetSlotsPulsing(bool on) {
  Transform* parent = boosterCellButtonsParent.get();
  if (!parent) return;
  for (int s = 0; s < TankItem::BOOSTER_CELLS && s < parent->childCount(); ++s) {
    Transform* cell = parent->GetChild(s);
    if (cell->childCount() <= CELL_PULSE) continue;
    if (auto* pulse = cell->GetChild(CELL_PULSE)->gameObject()->GetComponent<Animator>())
      pulse->SetBool("Anim", on);
  }
}

// Asks the first cell only, since SetSlotsPulsing gives all cells the same state. If that cell has
// no pulse animator the answer is false, whatever the others do.
bool ScrollBoosters::SlotsPulsing() const {
  Transform* parent = boosterCellButtonsParent.get();
  if (!parent || parent->childCount() == 0) return false;
  Transform* first = parent->GetChild(0);
  if (first->childCount() <= CELL_PULSE) return false;
  auto* pulse = first->GetChild(CELL_PULSE)->gameObject()->GetComponent<Animator>();
  return pulse && pulse->GetBool("Anim");
}
