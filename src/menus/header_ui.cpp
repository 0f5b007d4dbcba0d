/*
 * Redraws the header from the player record and turns its buttons into window openings. Between
 * OnEnable and OnDisable it listens to the static events, so a component that changes the record
 * raises one and the numbers are read afresh, less the parts still counting in. Taking a loot box
 * runs the other way: the record is changed and saved first, then the loot-box window is told the
 * size, and a latch blocks the next box until OnHeaderButtonsActive comes back.
 */
#include "menus/header_ui.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "menus/loot_boxes.h"
#include "menus/menu_window.h"
#include "platform/core/game_object.h"
#include "platform/device/application.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "sound/sound_manager.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/player_level_database.h"
#include "state/record_assets.h"

namespace {

// These numbers travel to the loot-box window as the event's argument, so renumbering them changes
// which box it is told to open.
enum BoxSize { SMALL = 0, MEDIUM = 1, LARGE = 2 };

int TotalBoxes(const Game_Database& game) {
  return game.smallLootBoxCount + game.mediumLootBoxCount + game.largeLootBoxCount;
}

}  // namespace

void HeaderUI::Awake() {
  if (!Game_DB) {
    GlobalManager* global = GlobalManager::Instance.get();
    Game_DB = global && global->Game_DB ? global->Game_DB : &RecordAssets::Game();
  }
  if (!PlayerLevel_DB) PlayerLevel_DB = &Catalogues::Shared().PlayerLevel_DB;
}

// The id of each click listener is kept because OnDisable removes it by id; without that, a header
// enabled again would answer one press twice.
void HeaderUI::OnEnable() {
  OnChangeValueHeaderUI.Add(this, &HeaderUI::UpdateCoinsAndDiamonds);
  OnChangeLootBoxHeaderUI.Add(this, &HeaderUI::UpdateLootBoxes);
  OnHeaderButtonsActive.Add(this, &HeaderUI::ButtonsActive);
  OnHeaderButtonsDesactive.Add(this, &HeaderUI::ButtonsDesactive);
  if (Button* b = buttonOpenSettings.get())
    clickSettings_ = b->onClick.AddListener([this] { OpenSettings(); });
  if (Button* b = buttonOpenShopCoins.get())
    clickShopCoins_ = b->onClick.AddListener([this] { OpenShopCoins(); });
  if (Button* b = buttonOpenShopLootBoxes.get())
    clickShopLootBoxes_ = b->onClick.AddListener([this] { OpenShopLootBoxes(); });
  if (Button* b = buttonOpenLootBox.get())
    clickLootBox_ = b->onClick.AddListener([this] { OpenLootBox(); });
  if (Button* b = buttonLeaderboard.get())
    clickLeaderboard_ = b->onClick.AddListener([this] { OpenLeaderBoard(); });
}

void HeaderUI::Start() {
  if (GameObject* hint = openLootBoxTrain.get()) hint->SetActive(false);
  UpdateCoinsAndDiamonds();
  UpdateLootBoxes();
}

void HeaderUI::OnDisable() {
  OnChangeValueHeaderUI.Remove(this);
  OnChangeLootBoxHeaderUI.Remove(this);
  OnHeaderButtonsActive.Remove(this);
  OnHeaderButtonsDesactive.Remove(this);
  if (Button* b = buttonOpenSettings.get()) b->onClick.RemoveListener(clickSettings_);
  if (Button* b = buttonOpenShopCoins.get()) b->onClick.RemoveListener(clickShopCoins_);
  if (Button* b = buttonOpenShopLootBoxes.get()) b->onClick.RemoveListener(clickShopLootBoxes_);
  if (Button* b = buttonOpenLootBox.get()) b->onClick.RemoveListener(clickLootBox_);
  if (Button* b = buttonLeaderboard.get()) b->onClick.RemoveListener(clickLeaderboard_);
}

std::string HeaderUI::BalanceText(float value) {
  // nearbyint follows the current rounding mode, which is to-nearest-even unless changed.
  return std::to_string(static_cast<long long>(std::nearbyint(value)));
}

// Levels count from 1 and the list from 0, so level 3 reads entry 2. With 200 asked for, 50
// counted and 30 earned since give 0.4. The guards keep the index in range and the divisor above
// zero.
float HeaderUI::LevelProgress(const Game_Database& game, const PlayerLevel_Database& levels) {
  int count = static_cast<int>(levels.playerLevelsItem.size());
  if (game.playerLevel >= count) return 1;
  if (game.playerLevel < 1) return 0;
  const PlayerLevelItems& level =
      levels.playerLevelsItem[static_cast<size_t>(game.playerLevel - 1)];
  if (level.ExpToNextLevel <= 0) return 1;
  float share = (game.experience + game.experienceAdd) / static_cast<float>(level.ExpToNextLevel);
  return std::clamp(share, 0.0f, 1.0f);
}

void HeaderUI::WriteFitted(Text* label, const std::string& text, Fit* fit) {
  if (!label) return;
  RectTransform* rt = label->rectTransform();
  if (fit->label != label) {
    // The first write to a label: its box and size as laid out are the most it may take.
    *fit = {label, rt ? rt->sizeDelta.x : 0, label->fontSize};
  }
  label->text = text;
  // Each write starts again from the laid-out size, so a number that gets shorter grows back. A
  // box 100 wide with size 40 and a text measuring 200 gives a shrink of 0.5 and size 20;
  // fractions are cut off, and 1 is the floor.
  label->fontSize = fit->fontSize;
  float width = label->preferredWidth();
  if (fit->width > 0 && width > fit->width) {
    float shrink = fit->width / width;
    label->fontSize = std::max(1, static_cast<int>(static_cast<float>(fit->fontSize) * shrink));
    width = label->preferredWidth();
  }
  // The box now hugs the text, which is why the laid-out width is remembered in fit: read back
  // from here, the limit would be the last text's width.
  if (rt) rt->sizeDelta.x = width;
}

void HeaderUI::UpdateCoinsAndDiamonds() {
  if (!Game_DB) return;
  if (Text* t = textPlayerLevel.get()) t->text = std::to_string(Game_DB->playerLevel);
  if (Image* bar = imagePlayerLevelProgress.get(); bar && PlayerLevel_DB)
    bar->fillAmount = LevelProgress(*Game_DB, *PlayerLevel_DB);
  WriteFitted(textCoins.get(), BalanceText(Game_DB->coins - coinsCountingIn), &coinsFit_);
  WriteFitted(textDiamonds.get(), BalanceText(Game_DB->diamonds - diamondsCountingIn),
              &diamondsFit_);
}

void HeaderUI::UpdateLootBoxes() {
  if (!Game_DB) return;
  // The part counting in can exceed what is held once a box has been opened: 1 held with 2
  // counting in shows 0 rather than -1, and the hint stays off with it.
  int total = std::max(TotalBoxes(*Game_DB) - lootBoxesCountingIn, 0);
  WriteFitted(textLootBoxes.get(), std::to_string(total), &lootBoxesFit_);
  if (GameObject* hint = openLootBoxTrain.get())
    hint->SetActive(!Game_DB->lootBoxTrained && total > 0);
}

void HeaderUI::OpenLootBox() {
  if (!Game_DB || TotalBoxes(*Game_DB) <= 0) return;
  // One box at a time: the window opened from here has to close first.
  if (lootBoxWindowOpen_) return;
  CloseUnless(settingsUI.get(), nullptr);
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, 0.3f);
  if (LootBoxes::OnOpenLootBoxesWindow.count() == 0) {
    // Nobody would open a box taken now, and it would be lost.
    if (MenuWindow* standIn = lootBoxesStandIn.get()) standIn->Open("");
    return;
  }
  // The largest size held goes first: 1 large and 2 small sends 2 and leaves the small ones. The
  // last branch needs no test, since the total checked at the top was above zero.
  int size = SMALL;
  if (Game_DB->largeLootBoxCount > 0) {
    --Game_DB->largeLootBoxCount;
    size = LARGE;
  } else if (Game_DB->mediumLootBoxCount > 0) {
    --Game_DB->mediumLootBoxCount;
    size = MEDIUM;
  } else {
    --Game_DB->smallLootBoxCount;
  }
  Game_DB->lootBoxTrained = true;
  // The box is gone from the counts on disk too before its window shows what it held.
  GameDataManager::OnSaveData();
  // Set before the event, because a listener may raise OnHeaderButtonsActive during the call; set
  // afterwards, the latch would stay on and block later boxes.
  lootBoxWindowOpen_ = true;
  LootBoxes::OnOpenLootBoxesWindow(size);
  UpdateLootBoxes();
}

// The opened window is passed along to the closing step: when the shop and the settings are one
// window, closing it would undo the page just opened. With no shop set, the settings still close.
void HeaderUI::OpenShop(const char* page) {
  MenuWindow* window = shop.get();
  if (window) window->Open(page);
  CloseUnless(settingsUI.get(), window);
}

void HeaderUI::OpenShopCoins() {
  OpenShop(SHOP_PAGE_COINS);
}

void HeaderUI::OpenShopLootBoxes() {
  OpenShop(SHOP_PAGE_LOOT_BOXES);
}

void HeaderUI::OpenSettings() {
  MenuWindow* window = settingsUI.get();
  if (window) window->Open("");
  CloseUnless(shop.get(), window);
}

void HeaderUI::OpenLeaderBoard() {
  CloseUnless(settingsUI.get(), nullptr);
  CloseUnless(shop.get(), nullptr);
  // The leaderboard screen asks the scene's leaderboard manager to fill it when it opens.
  if (MenuWindow* window = ratingScreen.get()) window->Open("");
}

void HeaderUI::CloseUnless(MenuWindow* window, const MenuWindow* opened) {
  if (window && window != opened) window->Close();
}

void HeaderUI::SetButtonsInteractable(bool on) {
  for (Button* b : {buttonOpenSettings.get(), buttonOpenShopCoins.get(),
                    buttonOpenShopLootBoxes.get(), buttonOpenLootBox.get()})
    if (b) b->interactable = on;
}

void HeaderUI::ButtonsActive() {
  lootBoxWindowOpen_ = false;
  SetButtonsInteractable(true);
}

void HeaderUI::ButtonsDesactive() {
  SetButtonsInteractable(false);
}

void HeaderUI::RateUs() {
  StorePage::RateUs(storePageUrl);
}
