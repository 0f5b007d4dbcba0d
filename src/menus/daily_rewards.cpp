/*
 * Offers the daily present on a calendar panel and plays the show that hands it over. When the
 * server time arrives, WaitToCheckForRewards asks daily whether a present is due, opens the panel
 * and lays out the cells. OnClaimButtonClick credits and saves the present at once; the routines
 * after it only animate the box, the card and the flight to the header. Amounts not yet counted in
 * are held both here and in HeaderUI, and are released as the pictures land. CloseRewardsPanel
 * ends each show and puts the panel back in order for the next one.
 */
#include "menus/daily_rewards.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "menus/daily_reward_days.h"
#include "menus/header_ui.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "sound/sound_manager.h"
#include "state/catalogues.h"
#include "state/daily_rewards_events.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"
#include "state/rewards_database.h"

namespace {

// Positions of a cell's children. They are passed straight to GetChild, so the order of the
// children in a cell must match these numbers.
enum Child { PRESENT = 0, CLAIMED = 1, COMING = 2, TODAY = 3, CLAIM = 4, PREVIEW = 5, LABEL = 6 };
// Positions of the icons under a cell's preview, in the same way.
enum PreviewIcon { DIAMOND = 0, MEDIUM_BOX = 1, LARGE_BOX = 2 };

/// Cells 5 and 10 always show a box, whatever the catalogue holds.
constexpr int MEDIUM_BOX_DAY = 4;
// Counted from zero like the cell index, so 9 is the tenth cell.
constexpr int LARGE_BOX_DAY = 9;

constexpr float BOX_FLIGHT = 0.4f;
constexpr float BOX_SCALE = 4;
constexpr float CARD_WAIT = 1;
constexpr int DIAMOND_SPREAD = 50;
constexpr float DIAMOND_FLIGHT_MIN = 0.5f, DIAMOND_FLIGHT_MAX = 0.9f;
// Upper limit on the steps in which the diamonds are counted in, however large the present.
constexpr int MAX_STEPS = 30;
constexpr float COUNT_SECONDS = 0.5f;
constexpr float CLINK_GAP = 0.15f;
constexpr float LOOT_BOX_FLIGHT = 0.7f;
/// Gap between a preview's number and its icon.
constexpr float ICON_GAP = 8;

// Gives null for a missing parent or position, which Show accepts, so a cell with fewer children
// is laid out as far as it goes.
GameObject* ChildObject(Transform* t, int index) {
  if (!t || index < 0 || index >= t->childCount()) return nullptr;
  return t->GetChild(index)->gameObject();
}

void Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void Show(const Ref<GameObject>& go, bool on) {
  Show(go.get(), on);
}

}  // namespace

// ---- Lifecycle ---------------------------------------------------------------------------

void DailyRewards::Awake() {
  if (!rewardsDB) rewardsDB = &Catalogues::Shared().Rewards_DB;
}

void DailyRewards::OnEnable() {
  DailyRewardsEvents::OnTimeFromServerLoaded.Add(this, &DailyRewards::WaitToCheckForRewards);
}

void DailyRewards::Start() {
  // The time event may have come before Start and initialized the component already.
  if (!initialized_) Initialize();
}

void DailyRewards::OnDisable() {
  DailyRewardsEvents::OnTimeFromServerLoaded.Remove(this);
  // The show stops with the routines; the present is held already, so the panel goes too.
  if (delivering_) CloseRewardsPanel();
  // Does nothing after a close, which has already set both amounts to zero.
  ReleaseCountingIn();
}

// Found on first use and then kept. The GlobalManager's record is preferred, and the shared one
// serves when there is no manager or it has none.
Game_Database* DailyRewards::record() {
  if (!Game_DB) {
    GlobalManager* global = GlobalManager::Instance.get();
    Game_DB = global && global->Game_DB ? global->Game_DB : &RecordAssets::Game();
  }
  return Game_DB;
}

// The parent for flying pictures: the flight layer if set, otherwise the panel, otherwise this
// object.
Transform* DailyRewards::flight() {
  if (Transform* t = flightLayer.get()) return t;
  GameObject* panel = rewardsPanel.get();
  return panel ? panel->transform() : transform();
}

bool DailyRewards::isOpen() const {
  const GameObject* panel = rewardsPanel.get();
  return panel && panel->activeSelf();
}

void DailyRewards::Initialize() {
  daily.rewardsDB = rewardsDB ? rewardsDB : &Catalogues::Shared().Rewards_DB;
  daily.Load();
  Show(rays, false);
  Show(diamondCard, false);
  Show(lootBoxCard, false);
  initialized_ = true;
}

// ---- The offer ---------------------------------------------------------------------------

void DailyRewards::WaitToCheckForRewards() {
  // The component listens from OnEnable on, so the event can arrive before Start has run.
  if (!initialized_) Initialize();
  // One offer at a time: an open panel is today's already.
  if (isOpen() || delivering_) return;
  GlobalManager* global = GlobalManager::Instance.get();
  // An event without a loaded time is ignored. ActivateReward clears the flag, so one loaded time
  // opens the panel once.
  if (!global || !global->dateTimeLoaded) return;
  today_ = global->curDateTime;
  daily.Load();
  // Read before BeginCalendar. Without a stored claim the calendar begins and the panel opens
  // whatever Decide returned; otherwise the panel opens only for GoesOn and Restart.
  const bool firstRun = !daily.lastClaim;
  const DailyStreak::Offer offer = daily.Decide(today_);
  if (firstRun) {
    daily.BeginCalendar(today_);
    ActivateReward();
  } else if (offer == DailyStreak::Offer::GoesOn) {
    ActivateReward();
    Log::Info("ActivateReward");
  } else if (offer == DailyStreak::Offer::Restart) {
    ActivateReward();
    Log::Info("ActivateReward Second");
  }
  // Runs whether or not the panel opened, and after the decision, because the cells are drawn from
  // daily.nextRewardIndex.
  LayOutCells();
}

void DailyRewards::ActivateReward() {
  if (GlobalManager* global = GlobalManager::Instance.get()) global->dateTimeLoaded = false;
  OpenRewardsPanel();
}

void DailyRewards::OpenRewardsPanel() {
  // Paired with OnHeaderButtonsActive at the end of CloseRewardsPanel.
  HeaderUI::OnHeaderButtonsDesactive();
  Show(rewardsPanel, true);
  Show(rewardsWindow, true);
  if (Image* fon = imageBlackFon.get()) fon->color = Color{0, 0, 0, CALENDAR_SHADE};
}

DailyRewards::CellState DailyRewards::StateOf(int index, int next) {
  // With next at 3, cells 0 to 2 are claimed, 3 is today's and the rest are coming. If next lies
  // past the last cell, all of them are claimed.
  if (index < next) return CellState::Claimed;
  return index == next ? CellState::Today : CellState::Coming;
}

void DailyRewards::LayOutCell(Transform* cell, CellState state) {
  const bool today = state == CellState::Today;
  const bool claimed = state == CellState::Claimed;
  const bool coming = state == CellState::Coming;
  Show(ChildObject(cell, PRESENT), !claimed);
  Show(ChildObject(cell, CLAIMED), claimed);
  Show(ChildObject(cell, COMING), coming);
  Show(ChildObject(cell, TODAY), today);
  Show(ChildObject(cell, CLAIM), today);
  Show(ChildObject(cell, PREVIEW), !today);
  Show(ChildObject(cell, LABEL), true);
  if (GameObject* claim = ChildObject(cell, CLAIM)) {
    // Cells are used again from one offer to the next, so a cell that is no longer today's has to
    // lose the special name.
    claim->name = today ? CLAIM_TODAY : "Claim";
    if (auto* button = claim->GetComponent<Button>()) button->interactable = today;
  }
  if (GameObject* box = ChildObject(cell, PRESENT)) {
    if (auto* animator = box->GetComponent<Animator>()) animator->SetBool("Sine", today);
  }
}

void DailyRewards::LayOutCells() {
  Transform* content = rewardsContent.get();
  if (!content) return;
  const int next = daily.nextRewardIndex;
  // Cleared first, so that when no cell is today's the references stay empty and
  // OnClaimButtonClick refuses the press.
  presentBox_.reset();
  presentCell_.reset();
  for (int i = 0; i < content->childCount(); ++i) {
    Transform* cell = content->GetChild(i);
    const CellState state = StateOf(i, next);
    LayOutCell(cell, state);
    if (GameObject* label = ChildObject(cell, LABEL)) {
      if (auto* days = label->GetComponent<DailyRewardDays>()) {
        days->day = i + 1;
        days->UpdateSmartString();
      }
    }
    if (state == CellState::Today) {
      presentCell_ = cell;
      presentBox_ = ChildObject(cell, PRESENT);
    } else {
      // Today's cell is left out because LayOutCell hides its preview in favour of the claim
      // button.
      WritePreview(cell, i);
    }
  }
}

void DailyRewards::WritePreview(Transform* cell, int index) {
  GameObject* preview = ChildObject(cell, PREVIEW);
  if (!preview) return;
  int icon = DIAMOND;
  std::string amount = "1";
  // The two box days keep the amount "1" and do not ask daily for a present; the other days show
  // the amount from the catalogue.
  if (index == LARGE_BOX_DAY) {
    icon = LARGE_BOX;
  } else if (index == MEDIUM_BOX_DAY) {
    icon = MEDIUM_BOX;
  } else {
    amount = std::to_string(daily.Present(index).Amount);
  }
  Transform* t = preview->transform();
  for (int i = 0; i < t->childCount(); ++i) Show(ChildObject(t, i), i == icon);
  auto* text = preview->GetComponent<Text>();
  auto* rt = dynamic_cast<RectTransform*>(t);
  if (!text || !rt) return;
  text->text = amount;
  // The box takes the number's width, and the pair of number and icon stays centred.
  rt->sizeDelta.x = text->preferredWidth();
  float iconWidth = 0;
  if (auto* iconRt =
          dynamic_cast<RectTransform*>(t->childCount() > icon ? t->GetChild(icon) : nullptr))
    iconWidth = iconRt->sizeDelta.x + ICON_GAP;
  // Half of the icon's share moves the number left: a 40 wide icon plus the gap of 8 makes 48, so
  // the number shifts by 24.
  rt->anchoredPosition.x = -iconWidth / 2;
}

// ---- The claim ---------------------------------------------------------------------------

void DailyRewards::OnClaimButtonClick() {
  // delivering_ stays set from here until CloseRewardsPanel, so a second press during the show
  // cannot credit the present again.
  if (delivering_ || !isOpen() || !presentCell_) return;
  delivering_ = true;
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, 0.3f);
  if (GameObject* claim = ChildObject(presentCell_.get(), CLAIM)) {
    if (auto* button = claim->GetComponent<Button>()) button->interactable = false;
  }
  if (GameObject* box = presentBox_.get()) {
    if (auto* animator = box->GetComponent<Animator>()) animator->SetBool("Sine", false);
  }

  // The present is the player's from this moment: credited and saved before the claim is
  // stored, so that a crash in between can never take it away; the show only counts it in.
  currentRewardIndex = daily.nextRewardIndex;
  // The index was copied to currentRewardIndex first, so OpenPresentBox shows this same present
  // whatever daily.Claim does to nextRewardIndex.
  const RewardItem& present = daily.Present(currentRewardIndex);
  Game_Database* game = record();
  if (present.Type == RewardItem::RewardType::Diamonds) {
    const auto amount = static_cast<float>(present.Amount);
    // Rounded so that the balance stays a whole number.
    game->diamonds = std::rint(game->diamonds + amount);
    // The amount is credited but not yet counted in. With 100 diamonds and a present of 20, the
    // record holds 120 and 20 are pending. The member keeps this component's own share, so that
    // ReleaseCountingIn takes back no more than that from the header's total.
    diamondsCountingIn_ += amount;
    HeaderUI::diamondsCountingIn += amount;
  } else {
    // A reference to the right counter, so the single increment below serves both sizes. A type
    // that is neither diamonds nor medium counts as large.
    int& boxes = present.Type == RewardItem::RewardType::MediumLootBox ? game->mediumLootBoxCount
                                                                       : game->largeLootBoxCount;
    boxes += 1;
    lootBoxesCountingIn_ += 1;
    HeaderUI::lootBoxesCountingIn += 1;
  }
  GameDataManager::OnSaveData();
  daily.Claim(today_);
  HeaderUI::OnChangeValueHeaderUI();
  HeaderUI::OnChangeLootBoxHeaderUI();
  AnimatePresentBox();
}

void DailyRewards::AnimatePresentBox() {
  GameObject* box = presentBox_.get();
  GameObject* panel = rewardsPanel.get();
  // Position, scale and sprite are noted before the box leaves its cell, since the move, the tween
  // and the swap change them. RestorePresentBox needs them to put the box back.
  if (box && panel) {
    if (auto* rt = dynamic_cast<RectTransform*>(box->transform()))
      boxPosition_ = rt->anchoredPosition;
    boxScale_ = box->transform()->localScale();
    if (auto* image = box->GetComponent<Image>(); image && spriteFlyingPresent) {
      boxSprite_ = image->sprite;
      image->sprite = spriteFlyingPresent;
    }
    box->transform()->SetParent(panel->transform(), true);
    // Last among the panel's children, so the box is drawn over the window while it grows.
    box->transform()->SetAsLastSibling();
    Tween::Scale(box, {BOX_SCALE, BOX_SCALE, 1}, BOX_FLIGHT).SetEase(easeType);
    if (Transform* centre = canvas.get())
      Tween::Move(box, centre->position(), BOX_FLIGHT).SetEase(easeType);
  }
  SoundManager::PlaySound(SoundManager::Sound::claimPresents, 1);
  // Started even when there is no box to animate, because this chain of routines is what closes
  // the panel and clears delivering_.
  StartRoutine(OpenPresentBox(BOX_FLIGHT));
}

Routine DailyRewards::OpenPresentBox(float time) {
  // With a flight of 0.4 the wait is 0.3 seconds, so the box vanishes under the flash just before
  // its tweens end.
  co_await WaitForSeconds(time - 0.1f);
  const RewardItem& present = daily.Present(currentRewardIndex);
  Show(presentBox_, false);
  Show(rewardsWindow, false);
  if (Image* fon = imageBlackFon.get()) fon->color = Color{0, 0, 0, PRESENT_SHADE};
  if (Animator* flash = flashAnimator.get()) {
    flash->transform()->SetAsLastSibling();
    flash->gameObject()->SetActive(true);
    flash->SetTrigger("Flash");
  }
  if (GameObject* r = rays.get()) {
    // The previous show shrank the rays, so their scale is set back before they appear.
    r->transform()->SetLocalScale({1, 1, 1});
    r->SetActive(true);
  }
  if (present.Type == RewardItem::RewardType::Diamonds) {
    Show(diamondCard, true);
    if (Text* t = textDiamondsCount.get()) t->text = std::to_string(present.Amount);
    Show(lootBoxCard, false);
    // The first number limits the flying pictures, the second is the full amount. With maxDiamonds
    // at 20 and a present of 100, 20 diamonds fly and 100 are counted in.
    StartRoutine(WaitToAnimateDiamond(std::min(present.Amount, maxDiamonds), present.Amount));
  } else {
    const bool medium = present.Type == RewardItem::RewardType::MediumLootBox;
    Show(diamondCard, false);
    Show(lootBoxCard, true);
    if (Text* t = textLootBoxCount.get()) t->text = "1";
    Transform* card = lootBoxCard ? lootBoxCard->transform() : nullptr;
    Show(ChildObject(card, 0), medium);
    Show(ChildObject(card, 1), !medium);
    // 1 stands for the medium box and 2 for the large one; the routine picks the flying picture by
    // it.
    StartRoutine(WaitToAnimateLootBox(medium ? 1 : 2));
  }
}

// ---- Diamonds ----------------------------------------------------------------------------

Routine DailyRewards::WaitToAnimateDiamond(int count, int amount) {
  co_await WaitForSeconds(CARD_WAIT);
  SoundManager::PlaySound(SoundManager::Sound::diamondsGet, 0.5f);
  Transform* from = diamondCard ? diamondCard->transform() : nullptr;
  Transform* icon = from && from->childCount() > 0 ? from->GetChild(0) : from;
  Transform* to = diamondTarget.get();
  counting_ = false;
  // When a piece of the flight is missing, counting starts straight away. It cannot be skipped,
  // because AddDiamonds also starts the closing of the panel.
  if (!icon || !to || !diamondTemplate || count <= 0) {
    counting_ = true;
    StartRoutine(AddDiamonds(amount));
    StartRoutine(AddDiamondsSound(count));
    co_return;
  }
  for (int i = 0; i < count; ++i) {
    GameObject* copy = Instantiate(diamondTemplate.get(), icon);
    copy->SetActive(true);
    if (auto* rect = dynamic_cast<RectTransform*>(copy->transform())) {
      // Anchored to the icon's centre, so the random offsets of -50 to 49 scatter the diamonds
      // around it before they move to the flight layer.
      rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
      rect->anchoredPosition = {
          static_cast<float>(Random::RangeInclusive(-DIAMOND_SPREAD, DIAMOND_SPREAD - 1)),
          static_cast<float>(Random::RangeInclusive(-DIAMOND_SPREAD, DIAMOND_SPREAD - 1))};
      rect->SyncChain();
    }
    copy->transform()->SetParent(flight(), true);
    // Remembered so that CloseRewardsPanel can destroy diamonds still in the air.
    flying_.emplace_back(copy);
    // The completion runs later, when this component or the diamond may be gone, so it holds
    // references it can test instead of raw pointers.
    Ref<DailyRewards> self = this;
    Ref<GameObject> flying = copy;
    Tween::Move(copy, to->position(), Random::Float(DIAMOND_FLIGHT_MIN, DIAMOND_FLIGHT_MAX))
        .SetEase(easeTypeDiamond)
        .OnComplete([self, flying, count, amount] {
          if (GameObject* f = flying.get()) Destroy(f);
          DailyRewards* d = self.get();
          if (!d || !d->isActiveAndEnabled() || d->counting_) return;
          // The first diamond home starts the count; the others only land.
          d->counting_ = true;
          d->StartRoutine(d->AddDiamonds(amount));
          d->StartRoutine(d->AddDiamondsSound(count));
        });
  }
}

// Counts the diamonds in over about half a second, then starts the closing. An amount of 7 takes 7
// steps of 1; 100 takes 30 steps of about 3.33. The clamp keeps at least one step, so the division
// is valid and the panel closes even for an amount of zero.
Routine DailyRewards::AddDiamonds(int count) {
  const int steps = std::clamp(count, 1, MAX_STEPS);
  const float part = static_cast<float>(count) / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    // The last step takes what is left, so the header ends on the record's balance.
    const float take = i + 1 < steps ? std::min(part, diamondsCountingIn_) : diamondsCountingIn_;
    diamondsCountingIn_ -= take;
    // The header's total drops by the same share and is held at zero or above, whatever rounding
    // leaves.
    HeaderUI::diamondsCountingIn = std::max(0.0f, HeaderUI::diamondsCountingIn - take);
    HeaderUI::OnChangeValueHeaderUI();
    co_await WaitForSeconds(COUNT_SECONDS / static_cast<float>(steps));
  }
  StartRoutine(ShrinkRaysAndClose(0, 1.2f, 0.8f));
}

Routine DailyRewards::AddDiamondsSound(int count) {
  for (int i = 0; i < count; ++i) {
    SoundManager::PlaySound(SoundManager::Sound::diamondsAdd, 0.5f);
    // No wait after the last sound: a count of 4 plays at 0, 0.15, 0.30 and 0.45 seconds.
    if (i + 1 < count) co_await WaitForSeconds(CLINK_GAP);
  }
}

// ---- A loot box --------------------------------------------------------------------------

Routine DailyRewards::WaitToAnimateLootBox(int index) {
  co_await WaitForSeconds(CARD_WAIT);
  SoundManager::PlaySound(SoundManager::Sound::lootBoxGet, 0.5f);
  // Started before the flight is checked, so the panel closes even without one. It closes after
  // 0.5 + 0.8 = 1.3 seconds, and the flight of 0.7 has landed by then.
  StartRoutine(ShrinkRaysAndClose(0.5f, 1, 0.8f));
  Transform* card = lootBoxCard ? lootBoxCard->transform() : nullptr;
  Transform* from = card && card->childCount() > 1 ? card->GetChild(1) : card;
  Transform* to = lootBoxTarget.get();
  Ref<DailyRewards> self = this;
  // Shared by the landing and by the case without a flight, so the pending box is released either
  // way.
  auto arrive = [self] {
    DailyRewards* d = self.get();
    if (!d) return;
    SoundManager::PlaySound(SoundManager::Sound::lootBoxAdd, 0.5f);
    d->ReleaseCountingIn();
  };
  if (!from || !to || !lootBoxTemplate) {
    arrive();
    co_return;
  }
  GameObject* copy = Instantiate(lootBoxTemplate.get(), from);
  copy->SetActive(true);
  if (auto* rect = dynamic_cast<RectTransform*>(copy->transform())) {
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->anchoredPosition = {0, 0};
    rect->SyncChain();
  }
  if (auto* image = copy->GetComponent<Image>())
    image->sprite = index == 1 ? spriteMediumLootBox : spriteLargeLootBox;
  copy->transform()->SetParent(flight(), true);
  flying_.emplace_back(copy);
  Ref<GameObject> flying = copy;
  Tween::Move(copy, to->position(), LOOT_BOX_FLIGHT)
      .SetEase(easeTypeDiamond)
      .OnComplete([flying, arrive] {
        if (GameObject* f = flying.get()) Destroy(f);
        arrive();
      });
}

// ---- The end -----------------------------------------------------------------------------

Routine DailyRewards::ShrinkRaysAndClose(float delay, float shrink, float close) {
  // The shrinking and the closing wait both begin after this delay. With a shrink of 1.2 and a
  // close of 0.8 the panel goes while the rays are still shrinking.
  if (delay > 0) co_await WaitForSeconds(delay);
  if (GameObject* r = rays.get()) Tween::Scale(r, {0, 0, 1}, shrink).SetEase(easeType);
  co_await WaitForSeconds(close);
  CloseRewardsPanel();
}

// Takes this component's pending share out of the header's totals and redraws what changed. Both
// shares end at zero, so calling it again has no effect.
void DailyRewards::ReleaseCountingIn() {
  // Noted before the amounts are cleared, to know which header parts need a redraw.
  const bool diamonds = diamondsCountingIn_ != 0;
  const bool boxes = lootBoxesCountingIn_ != 0;
  HeaderUI::diamondsCountingIn = std::max(0.0f, HeaderUI::diamondsCountingIn - diamondsCountingIn_);
  HeaderUI::lootBoxesCountingIn = std::max(0, HeaderUI::lootBoxesCountingIn - lootBoxesCountingIn_);
  diamondsCountingIn_ = 0;
  lootBoxesCountingIn_ = 0;
  if (diamonds) HeaderUI::OnChangeValueHeaderUI();
  if (boxes) HeaderUI::OnChangeLootBoxHeaderUI();
}

void DailyRewards::RestorePresentBox() {
  GameObject* box = presentBox_.get();
  Transform* cell = presentCell_.get();
  // A box still in its cell was never moved, so there are no saved values to put back.
  if (!box || !cell || box->transform()->parent() == cell) return;
  // Running tweens would go on moving and scaling the box after its return.
  Tween::Kill(box);
  box->transform()->SetParent(cell, false);
  // Cells are read by child position, so the box must return to its old place among them.
  box->transform()->SetSiblingIndex(PRESENT);
  box->transform()->SetLocalScale(boxScale_);
  // boxSprite_ is set only when the picture was swapped; otherwise the image is left alone.
  if (auto* image = box->GetComponent<Image>(); image && boxSprite_) image->sprite = boxSprite_;
  boxSprite_.reset();
  if (auto* rt = dynamic_cast<RectTransform*>(box->transform()))
    rt->anchoredPosition = boxPosition_;
}

// Ends the show from any point, whether it ran to its end or OnDisable cut it short.
void DailyRewards::CloseRewardsPanel() {
  for (const Ref<GameObject>& f : flying_) {
    if (GameObject* go = f.get()) Destroy(go);
  }
  flying_.clear();
  ReleaseCountingIn();
  // Must come before LayOutCells, which clears presentBox_ and looks up the children by position;
  // a box still under the panel would be lost to its cell.
  RestorePresentBox();
  Show(rays, false);
  Show(diamondCard, false);
  Show(lootBoxCard, false);
  Show(rewardsPanel, false);
  delivering_ = false;
  counting_ = false;
  // Redraws the calendar from daily.nextRewardIndex as it stands after the claim.
  LayOutCells();
  HeaderUI::OnHeaderButtonsActive();
}
