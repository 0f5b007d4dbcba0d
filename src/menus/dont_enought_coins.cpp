/*
 * Turns the currency name a purchase raises into an open window, and keeps that name in value so
 * the shop and video buttons pressed later act on the same currency. GlobalManager's
 * isDontEnoughtWindowOpened flag is written next to each showing or hiding of the window here, so
 * the two have to change together. A video is only requested, with its placement set first; no
 * balance changes in this code.
 */
#include "menus/dont_enought_coins.h"

#include "menus/hangar_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/applovin_manager.h"
#include "sound/sound_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

namespace {

constexpr float CLICK_VOLUME = 0.3f;
/// A video button that cannot be pressed is drawn grey.
constexpr Color VIDEO_OFF = Color::FromBytes(165, 165, 165);

// An unassigned part is skipped, so a scene may leave out a message or a button.
void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

void DontEnoughtCoins::Awake() {
  if (!Game_DB) Game_DB = &RecordAssets::Game();
}

void DontEnoughtCoins::OnEnable() {
  OpenDontEnoughtCoinsWindow.Add(this, &DontEnoughtCoins::Open);
}

void DontEnoughtCoins::OnDisable() {
  OpenDontEnoughtCoinsWindow.Remove(this);
  // A window that goes with its scene must not keep the menus thinking it is open.
  if (IsOpen()) SetFlag(false);
}

bool DontEnoughtCoins::IsOpen() const {
  GameObject* window = uiWindowDontEnoughtCoins.get();
  return window && window->activeSelf();
}

void DontEnoughtCoins::SetFlag(bool open) {
  if (GlobalManager* global = GlobalManager::Instance.get())
    global->isDontEnoughtWindowOpened = open;
}

void DontEnoughtCoins::Open(const std::string& currency) {
  value = currency;
  SetFlag(true);
  if (GameObject* window = uiWindowDontEnoughtCoins.get()) {
    // In front of whatever window fell short.
    window->transform()->SetAsLastSibling();
    window->SetActive(true);
  }
  if (currency == COINS || currency == DIAMONDS) {
    bool coins = currency == COINS;
    Show(textDontEnoughtCoins, coins);
    Show(buttonCoins, coins);
    Show(textDontEnoughtDiamond, !coins);
    Show(buttonDiamond, !coins);
  }
  // Uses the hangar's own payout formula, so the promise matches the payment: level 4 gives 3 * 4
  // + 12, shown as "+24". Without a record, level 1 is assumed.
  if (Text* reward = textCoinsReward.get())
    reward->text =
        "+" + std::to_string(HangarManager::CoinRewardFor(Game_DB ? Game_DB->playerLevel : 1));
  DecideVideoButton();
}

void DontEnoughtCoins::Close() {
  SoundManager::PlaySound(SoundManager::Sound::buttonClickExit, CLICK_VOLUME);
  CloseWindow();
}

void DontEnoughtCoins::CloseWindow() {
  SetFlag(false);
  Show(uiWindowDontEnoughtCoins, false);
}

void DontEnoughtCoins::GoToShop() {
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, CLICK_VOLUME);
  SetFlag(false);
  Show(uiWindowDontEnoughtCoins, false);
  // Raised last, so the shop's listeners run with the window already hidden and the flag cleared.
  OpenShop(value);
}

void DontEnoughtCoins::ShowAdCoins() {
  // HangarManager::RewardReceived chooses the payout by placement, so it is set before the video
  // is requested.
  Params::adsPlacement(HangarManager::PLACEMENT_COINS);
  if (ApplovinManager* ads = ApplovinManager::instance.get()) ads->ShowRewarded();
}

void DontEnoughtCoins::ShowAdDiamond() {
  Params::adsPlacement(HangarManager::PLACEMENT_DIAMONDS);
  if (ApplovinManager* ads = ApplovinManager::instance.get()) ads->ShowRewarded();
}

void DontEnoughtCoins::ShowAd() {
  // Any name but Diamonds, an empty one included, plays the coins offer.
  if (value == DIAMONDS)
    ShowAdDiamond();
  else
    ShowAdCoins();
}

void DontEnoughtCoins::DecideVideoButton() {
  Button* button = buttonVideo.get();
  if (!button) return;
  ApplovinManager* ads = ApplovinManager::instance.get();
  // No ApplovinManager counts as no video ready.
  button->interactable = ads && ads->RewardIsLoaded();
  button->colors.disabledColor = VIDEO_OFF;
}
