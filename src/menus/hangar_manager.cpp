/*
 * Runs the hangar: leaving it for a battle or the main menu, asking for rewarded videos, and
 * paying out what they earn. Credit puts a coin or diamond reward into the player record and saves
 * it at once; the flying icons and the count-up that follow only change what is displayed, which
 * is the record less the amounts still in flight. One Payout is shared by payouts_, the routines
 * and the icons' landing callbacks, and its flags decide when the count starts and whether it
 * stops early. WriteBalances passes the in-flight amounts on to HeaderUI. Leaving is guarded by
 * asyncOperation, which turns further presses away once a load is held.
 */
#include "menus/hangar_manager.h"

#include <cmath>
#include <string>

#include "menus/header_ui.h"
#include "menus/scene_flow.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/core/tween.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "services/applovin_manager.h"
#include "sound/sound_manager.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

namespace {

constexpr const char* DEV_COINS_KEY = "Key:H";
constexpr const char* DEV_BANNER_KEY = "Key:B";
/// A video button that cannot be pressed is drawn grey.
constexpr Color VIDEO_OFF = Color::FromBytes(165, 165, 165);

}  // namespace

/// One reward on its way in: how much is still to be counted into the shown balance.
struct HangarManager::Payout {
  bool diamonds = false;
  // Stays as credited; the number of icons and the size of a counting step come from it.
  float amount = 0;
  // Starts at amount and falls with each step of Count.
  float left = 0;
  // Set by the first icon to land, so the later ones do not start a second count.
  bool counting = false;
  /// The hangar went away: the shown balance is the record's already.
  bool cancelled = false;
};

void HangarManager::Awake() {
  // The first hangar to wake keeps the slot; OnDestroy clears it only if it is its own.
  if (!Instance) Instance = this;
  if (!Game_DB) Game_DB = &RecordAssets::Game();
}

void HangarManager::OnEnable() {
  OnRewardedDiamonds.Add(this, &HangarManager::RewardedViderForDiamonds);
  OnRewardedCoins.Add(this, &HangarManager::RewardedViderForCoins);
  ApplovinManager::OnRewardReceived.Add(this, &HangarManager::RewardReceived);
  // The click handlers hold a Ref and look it up on each press, so a press after the hangar is
  // gone does nothing.
  Ref<HangarManager> self = this;
  if (Button* b = buttonGetDiamonds.get())
    b->onClick.AddListener([self] {
      if (HangarManager* h = self.get()) h->ShowRewardVideoForDiamonds();
    });
  if (Button* b = buttonGetCoins.get())
    b->onClick.AddListener([self] {
      if (HangarManager* h = self.get()) h->ShowRewardVideoForCoins();
    });
}

void HangarManager::OnDisable() {
  OnRewardedDiamonds.Remove(this);
  OnRewardedCoins.Remove(this);
  ApplovinManager::OnRewardReceived.Remove(this);
  if (Button* b = buttonGetDiamonds.get()) b->onClick.RemoveAllListeners();
  if (Button* b = buttonGetCoins.get()) b->onClick.RemoveAllListeners();
  // The rewards are in the record already; what was still flying is shown in full.
  for (const auto& p : payouts_) p->cancelled = true;
  payouts_.clear();
  coinsInFlight_ = diamondsInFlight_ = 0;
  // The written parts fall together with the in-flight ones, or the next WriteBalances would hand
  // the header a stale difference.
  coinsWritten_ = diamondsWritten_ = 0;
  HeaderUI::coinsCountingIn = HeaderUI::diamondsCountingIn = 0;
}

void HangarManager::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void HangarManager::Start() {
  // Kept so that Leave can stop the entry fade if the player goes before it ends.
  enterFade_ = StartRoutine(EndCrossFade());
  Params::giftBoxCounter += 1;
  if (Text* t = coinsForAd.get()) t->text = "+" + std::to_string(CoinReward());
  // The offer comes on the visit that brings the counter to GIFT_BOX_VISIT; resetting it then
  // starts the wait for the next offer.
  bool offer = Params::giftBoxCounter == GIFT_BOX_VISIT;
  if (offer) Params::giftBoxCounter = 0;
  if (GameObject* b = offerBoxButton.get()) b->SetActive(offer);
  if (GameObject* s = offerBoxScreen.get()) s->SetActive(false);
  DecideVideoButton(buttonGetDiamonds.get());
  DecideVideoButton(buttonGetCoins.get());
  WriteBalances();
}

void HangarManager::Update() {
  if (devKeys && Input::GetButtonDown(DEV_COINS_KEY)) {
    Log::Info("HangarManager: development key: coin reward without a video");
    // Takes the same path as a watched video, so the coins are really credited and saved.
    RewardedViderForCoins();
  }
  // The battle's banner over the hangar, to look at it without playing.
  if (devKeys && Input::GetButtonDown(DEV_BANNER_KEY))
    if (ApplovinManager* ads = ApplovinManager::instance.get()) {
      if (ads->bannerShown())
        ads->HideBanner();
      else
        ads->ShowBanner();
    }
}

int HangarManager::CoinReward() const {
  return CoinRewardFor(Game_DB ? Game_DB->playerLevel : 1);
}

// Grows by 3 coins a level: level 1 pays 15, level 10 pays 42. It is static so that the window for
// missing coins can quote the same figure without a hangar.
int HangarManager::CoinRewardFor(int playerLevel) {
  return 3 * playerLevel + 12;
}

// A credited reward stays hidden until counted in: with 115 coins in the record and 15 in flight,
// this gives 100.
float HangarManager::ShownCoins() const {
  return (Game_DB ? Game_DB->coins : 0) - coinsInFlight_;
}

float HangarManager::ShownDiamonds() const {
  return (Game_DB ? Game_DB->diamonds : 0) - diamondsInFlight_;
}

void HangarManager::ButtonPlay() {
  if (asyncOperation) return;
  const auto& tanks = Game_DB->tankItems;
  int selected = Game_DB->selectedTank;
  // The index is checked against both ends before the tank is read, so a selection outside the
  // list is refused like a tank not yet bought.
  if (selected < 0 || selected >= static_cast<int>(tanks.size()) ||
      !tanks[static_cast<size_t>(selected)].isPurchased) {
    Log::Info("CHOOSE ANOTHER TANK");
    return;
  }
  GlobalManager* global = GlobalManager::Instance.get();
  if (!global) {
    Log::Warning("HangarManager: no GlobalManager; no battle to start");
    return;
  }
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, 0.3f);
  if (global->selectGameMode == GlobalManager::GameMode::Story) {
    global->levelToLoad = GlobalManager::BattleSceneName(
        GlobalManager::GameMode::Story, global->selectLocation, global->selectLevel);
    if (AnalyticsManager* analytics = AnalyticsManager::instance.get())
      analytics->SendToAppmetricaLevelStart();
  } else {
    // Arcade maps exist for the first three locations.
    global->selectLocation = static_cast<GlobalManager::Location>(Random::RangeExclusive(0, 3));
    global->levelToLoad =
        GlobalManager::BattleSceneName(GlobalManager::GameMode::Arcade, global->selectLocation, 1);
  }
  Leave(SceneFlow::SCENE_LOADER);
}

void HangarManager::ButtonBack() {
  if (asyncOperation) return;
  SoundManager::PlaySound(SoundManager::Sound::buttonClickExit, 0.3f);
  Leave(SceneFlow::MAIN_MENU);
}

void HangarManager::Leave(const char* scene) {
  asyncOperation = SceneFlow::BeginHeldBackLoad(scene);
  // If no load began, asyncOperation stays empty and the buttons keep working.
  if (!asyncOperation) return;
  // Otherwise the entry fade and the leaving fade could both drive crossFade at once.
  StopRoutine(enterFade_);
  StartRoutine(LoadScene());
}

Routine HangarManager::LoadScene() {
  return SceneFlow::Leave(crossFade, asyncOperation, true);
}

Routine HangarManager::EndCrossFade() {
  return SceneFlow::EnterShort(crossFade);
}

// ---- Videos ------------------------------------------------------------------------------

void HangarManager::ShowRewardVideoForDiamonds() {
  ApplovinManager* ads = ApplovinManager::instance.get();
  // Checked before the placement is written, so a press with no video ready leaves the last
  // placement alone.
  if (!ads || !ads->RewardIsLoaded()) return;
  Params::adsPlacement(PLACEMENT_DIAMONDS);
  ads->ShowRewarded();
}

void HangarManager::ShowRewardVideoForCoins() {
  ApplovinManager* ads = ApplovinManager::instance.get();
  if (!ads || !ads->RewardIsLoaded()) return;
  Params::adsPlacement(PLACEMENT_COINS);
  ads->ShowRewarded();
}

void HangarManager::ShowVideoOpenGiftBox() {
  ApplovinManager* ads = ApplovinManager::instance.get();
  if (!ads) {
    Log::Warning("HangarManager: no advertising holder; no gift-box video");
    return;
  }
  Params::adsPlacement(PLACEMENT_GIFT_BOX);
  ads->ShowRewarded();
}

void HangarManager::OpenOfferBox() {
  if (GameObject* s = offerBoxScreen.get()) s->SetActive(true);
  HeaderUI::OnHeaderButtonsDesactive();
}

void HangarManager::CloseOfferBox() {
  GameObject* s = offerBoxScreen.get();
  // The header buttons are switched back on only if the offer was really open, so RewardedGiftBox
  // can call this whatever the screen's state.
  if (!s || !s->activeSelf()) return;
  s->SetActive(false);
  HeaderUI::OnHeaderButtonsActive();
}

void HangarManager::RewardReceived(int placement) {
  switch (placement) {
    case PLACEMENT_DIAMONDS:
      // Coins and diamonds go out through the static events that OnEnable subscribes to, so other
      // listeners hear them too; the gift box is paid directly. An unknown placement pays nothing.
      OnRewardedDiamonds();
      break;
    case PLACEMENT_COINS:
      OnRewardedCoins();
      break;
    case PLACEMENT_GIFT_BOX:
      RewardedGiftBox();
      break;
    default:
      break;
  }
}

void HangarManager::DecideVideoButton(Button* button) {
  if (!button) return;
  ApplovinManager* ads = ApplovinManager::instance.get();
  bool ready = ads && ads->RewardIsLoaded();
  // Holds the answer for the button checked last, and is left unchanged when the button is
  // missing.
  Params::adReward = ready;
  Transform* t = button->transform();
  if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(ready);
  button->interactable = ready;
  button->colors.disabledColor = VIDEO_OFF;
}

// ---- Payouts -----------------------------------------------------------------------------

void HangarManager::RewardedViderForDiamonds() {
  // Credit runs while the argument is built, so the reward is recorded and saved before the
  // animation begins.
  StartRoutine(AnimateDiamonds(Credit(true, DIAMONDS_REWARD)));
  // The payout may have used up the ready video, so the button is decided again.
  DecideVideoButton(buttonGetDiamonds.get());
}

void HangarManager::RewardedViderForCoins() {
  StartRoutine(AnimateCoins(Credit(false, CoinReward())));
  DecideVideoButton(buttonGetCoins.get());
}

void HangarManager::RewardedGiftBox() {
  Game_DB->smallLootBoxCount += 1;
  // Saved before the offer closes and the box opens, so the gift does not depend on the opening
  // being finished.
  GameDataManager::OnSaveData();
  HeaderUI::OnChangeLootBoxHeaderUI();
  CloseOfferBox();
  // One gift per offer.
  if (GameObject* b = offerBoxButton.get()) b->SetActive(false);
  // The header takes the box it opens from the counts, so the gift is never had twice.
  if (HeaderUI* bar = header.get()) bar->OpenLootBox();
}

std::shared_ptr<HangarManager::Payout> HangarManager::Credit(bool diamonds, int amount) {
  auto payout = std::make_shared<Payout>();
  payout->diamonds = diamonds;
  payout->amount = payout->left = static_cast<float>(amount);
  // A reference, so the sum below is written straight into the record. Game_DB must be set by now.
  float& balance = diamonds ? Game_DB->diamonds : Game_DB->coins;
  // Balances are floats; rounding keeps the stored one whole.
  balance = std::rint(balance + static_cast<float>(amount));
  (diamonds ? diamondsInFlight_ : coinsInFlight_) += payout->amount;
  payouts_.push_back(payout);
  GameDataManager::OnSaveData();
  // The record and the in-flight amount have grown by the same sum, so the shown balance does not
  // move yet: 100 coins plus a reward of 15 makes 115 held, 15 in flight, 100 shown.
  WriteBalances();
  return payout;
}

Routine HangarManager::AnimateCoins(std::shared_ptr<Payout> payout) {
  return Fly(std::move(payout));
}

Routine HangarManager::AnimateDiamonds(std::shared_ptr<Payout> payout) {
  return Fly(std::move(payout));
}

Routine HangarManager::Fly(std::shared_ptr<Payout> payout) {
  co_await WaitForSeconds(ICON_DELAY);
  bool diamonds = payout->diamonds;
  SoundManager::PlaySound(
      diamonds ? SoundManager::Sound::diamondsGet : SoundManager::Sound::coinsGet, 0.5f);
  GameObject* icon = (diamonds ? diamondTemplate : coinTemplate).get();
  Button* button = (diamonds ? buttonGetDiamonds : buttonGetCoins).get();
  Transform* target = (diamonds ? diamondTarget : coinTarget).get();
  if (!icon || !button || !target) {
    // With no icon, button or target there is nothing to fly, but the count must still run or the
    // reward would stay hidden from the shown balance.
    StartCount(payout);
    co_return;
  }
  Ref<HangarManager> self = this;
  // The hangar may have been disabled during the delay; its amounts are then already shown in
  // full.
  if (payout->cancelled) co_return;
  // One icon for each coin or diamond, so 15 coins send 15 icons. The amount must be at least 1,
  // since only a landing icon starts the count.
  int count = static_cast<int>(payout->amount);
  for (int i = 0; i < count; ++i) {
    GameObject* copy = Instantiate(icon, button->transform());
    copy->SetActive(true);
    // The icon starts at a small random offset from the button's centre.
    Vector2 offset{static_cast<float>(Random::RangeExclusive(-ICON_SPREAD, ICON_SPREAD)),
                   static_cast<float>(Random::RangeExclusive(-ICON_SPREAD, ICON_SPREAD))};
    if (auto* rect = dynamic_cast<RectTransform*>(copy->transform())) {
      // Both anchors at the parent's middle make anchoredPosition an offset from the button's
      // centre.
      rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
      rect->anchoredPosition = offset;
      rect->SyncChain();
    }
    Ref<GameObject> flying = copy;
    // Each icon gets its own random flight time, so they land spread out and the quickest starts
    // the count.
    Tween::Move(copy, target->position(), Random::Float(MIN_FLIGHT, MAX_FLIGHT))
        .SetEase(Ease::InBack)
        .OnComplete([self, flying, payout] {
          if (GameObject* f = flying.get()) Destroy(f);
          // The tween can outlive the hangar or its enabled state, so both are checked before a
          // routine is started on it.
          if (HangarManager* h = self.get(); h && h->isActiveAndEnabled()) h->StartCount(payout);
        });
  }
}

void HangarManager::StartCount(const std::shared_ptr<Payout>& payout) {
  if (payout->counting) return;
  payout->counting = true;
  if (payout->diamonds) {
    StartRoutine(AddDiamonds(payout));
    StartRoutine(AddDiamondsSound());
  } else {
    StartRoutine(AddCoins(payout));
    StartRoutine(AddCoinsSound());
  }
}

Routine HangarManager::AddCoins(std::shared_ptr<Payout> payout) {
  return Count(std::move(payout));
}

Routine HangarManager::AddDiamonds(std::shared_ptr<Payout> payout) {
  return Count(std::move(payout));
}

Routine HangarManager::Count(std::shared_ptr<Payout> payout) {
  int steps = payout->diamonds ? DIAMOND_STEPS : COIN_STEPS;
  float step = payout->amount / static_cast<float>(steps);
  // Shared by all payouts of this kind, so each count takes off only its own part and two can
  // overlap.
  float& inFlight = payout->diamonds ? diamondsInFlight_ : coinsInFlight_;
  for (int i = 0; i < steps; ++i) {
    // OnDisable has already zeroed the in-flight amount; going on would push it below zero and
    // show more than the record holds.
    if (payout->cancelled) co_return;
    // The last step takes what is left, so the shown balance ends on the record's.
    float part = i + 1 < steps ? step : payout->left;
    payout->left -= part;
    inFlight -= part;
    WriteBalances();
    co_await WaitForSeconds(COUNT_SECONDS / static_cast<float>(steps));
  }
  if (payout->cancelled) co_return;
  std::erase(payouts_, payout);
  bool othersOfKind = false;
  for (const auto& p : payouts_) othersOfKind = othersOfKind || p->diamonds == payout->diamonds;
  // Clears any rounding remainder, but only when no other payout of the kind is under way, as this
  // would wipe out its share too.
  if (!othersOfKind) inFlight = 0;
  WriteBalances();
}

Routine HangarManager::AddCoinsSound() {
  // The clinks keep their own number and pace, apart from the steps of the count.
  for (int i = 0; i < COIN_CLINKS; ++i) {
    SoundManager::PlaySound(SoundManager::Sound::coinsAdd, 0.5f);
    co_await WaitForSeconds(CLINK_GAP);
  }
}

Routine HangarManager::AddDiamondsSound() {
  for (int i = 0; i < DIAMOND_CLINKS; ++i) {
    SoundManager::PlaySound(SoundManager::Sound::diamondsAdd, 0.5f);
    co_await WaitForSeconds(CLINK_GAP);
  }
}

// Sends the header the change since the last call, not the total: going from 0 to 15 in flight
// adds 15, and a step down to 13.5 then adds -1.5. Call it after each change to an in-flight
// amount.
void HangarManager::WriteBalances() {
  // The header's parts are shared with the loot-box window's count-ups: only this hangar's own
  // part changes here.
  HeaderUI::coinsCountingIn += coinsInFlight_ - coinsWritten_;
  HeaderUI::diamondsCountingIn += diamondsInFlight_ - diamondsWritten_;
  // Remembered as the base for the next difference; without this the same amount would be added
  // again on each call.
  coinsWritten_ = coinsInFlight_;
  diamondsWritten_ = diamondsInFlight_;
  HeaderUI::OnChangeValueHeaderUI();
}
