/*
 * Runs the repair offer from its first showing to one of two endings. Start launches two routines,
 * one for the countdown and one for the late decline button, while Update drains the ring. Both
 * ways of paying raise OnRepairTankForReward, which comes back to this panel as RepairTank and
 * resumes the battle through the parent's UIManager. Declining, running out of time or closing the
 * video unpaid ends in CloseRepairTankWindow. waitingForVideo_ ties the ad callbacks to a video
 * this panel started.
 */
#include "battle/hud/ui_repair_tank.h"

#include <algorithm>
#include <string>

#include "battle/hud/ui_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/applovin_manager.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

namespace {

// The listener holds a Ref and looks the panel up at each click, so a click that arrives after the
// panel is gone does nothing. An unset button is skipped.
void Bind(const Ref<Button>& button, UIRepairTank* panel, void (UIRepairTank::*action)()) {
  if (!button) return;
  Ref<UIRepairTank> self = panel;
  button->onClick.AddListener([self, action] {
    if (UIRepairTank* p = self.get()) (p->*action)();
  });
}

// Clears the button's whole listener list, including listeners added elsewhere. Together with
// OnDisable this keeps a panel that is enabled again from acting twice on one click.
void Unbind(const Ref<Button>& button) {
  if (button) button->onClick.RemoveAllListeners();
}

}  // namespace

void UIRepairTank::OnEnable() {
  OnRepairTankForReward.Add(this, &UIRepairTank::RepairTank);
  OnNotRepairTankForReward.Add(this, &UIRepairTank::NotRepairTank);
  OnDontRepairTankForReward.Add(this, &UIRepairTank::CloseRepairTankWindow);
  ApplovinManager::OnRewardedClosedWithoutReward.Add(this, &UIRepairTank::RewardedClosed);
  ApplovinManager::OnRewardReceived.Add(this, &UIRepairTank::RewardedPaid);
  Bind(buttonClose, this, &UIRepairTank::CloseRepairTankWindow);
  Bind(buttonRepairTankForDiamonds, this, &UIRepairTank::RepairTankForDiamonds);
  Bind(buttonRepairTankForRWD, this, &UIRepairTank::RepairTankForRWD);
}

void UIRepairTank::OnDisable() {
  OnRepairTankForReward.Remove(this);
  OnNotRepairTankForReward.Remove(this);
  OnDontRepairTankForReward.Remove(this);
  ApplovinManager::OnRewardedClosedWithoutReward.Remove(this);
  ApplovinManager::OnRewardReceived.Remove(this);
  Unbind(buttonClose);
  Unbind(buttonRepairTankForDiamonds);
  Unbind(buttonRepairTankForRWD);
}

void UIRepairTank::Start() {
  if (!Game_DB) {
    GlobalManager* global = GlobalManager::Instance.get();
    Game_DB = global && global->Game_DB ? global->Game_DB : &RecordAssets::Game();
  }
  // From now on a destroyed tank goes straight to the end panel, repaired or not.
  if (GameManagerCS* manager = GameManagerCS::Instance.get()) manager->isPlayerTankRepaired = true;

  // The video button's state is taken once, here. RepairTankForRWD asks again at the click, since
  // the answer may have changed by then.
  ApplovinManager* ads = ApplovinManager::instance.get();
  bool loaded = ads && ads->RewardIsLoaded();
  if (buttonRepairTankForRWD) buttonRepairTankForRWD->interactable = loaded;
  if (btnRepairTankForRWD)
    btnRepairTankForRWD->color =
        loaded ? Color::white() : Color{NO_VIDEO_GREY, NO_VIDEO_GREY, NO_VIDEO_GREY, 1};

  if (buttonClose) buttonClose->gameObject()->SetActive(false);
  closeDelay_ = StartRoutine(ShowCloseButton());
  countdown_ = StartRoutine(Countdown(COUNTDOWN_SECONDS));
}

void UIRepairTank::Update() {
  // The ring follows the countdown routine, so it freezes where it is once StopTimers has run.
  // After 2 of the 5 seconds it is filled to 1 - 2/5 = 0.6.
  if (!countdownRunning()) return;
  elapsed_ += Time::deltaTime;
  if (timerRing)
    timerRing->fillAmount =
        std::clamp(1 - elapsed_ / static_cast<float>(COUNTDOWN_SECONDS), 0.0f, 1.0f);
}

Routine UIRepairTank::ShowCloseButton() {
  co_await WaitForSeconds(CLOSE_BUTTON_DELAY);
  if (buttonClose) buttonClose->gameObject()->SetActive(true);
}

// Writes 5, 4, 3, 2, 1, 0 with a one-second wait after each number but the last. The offer
// therefore closes as soon as 0 is written, five waits after the start.
Routine UIRepairTank::Countdown(int seconds) {
  for (int left = seconds;; --left) {
    if (textRepairTankTimer) textRepairTankTimer->text = std::to_string(left);
    if (left <= 0) break;
    co_await WaitForSeconds(1);
  }
  CloseRepairTankWindow();
}

// Resetting the handles makes countdownRunning and closeDelayRunning report false. Calling it
// twice is harmless, as happens when a payment stops the timers and RepairTank stops them again.
void UIRepairTank::StopTimers() {
  StopRoutine(countdown_);
  StopRoutine(closeDelay_);
  countdown_ = {};
  closeDelay_ = {};
}

void UIRepairTank::RepairTank() {
  StopTimers();
  // Cleared here so that the closing callback of a video already paid for is ignored by
  // RewardedClosed and does not open the end panel.
  waitingForVideo_ = false;
  Transform* parent = transform()->parent();
  UIManager* ui = parent ? parent->gameObject()->GetComponent<UIManager>() : nullptr;
  if (!ui) {
    Log::Warning("UIRepairTank: no UIManager on the panel's parent; the battle stays stopped");
    return;
  }
  ui->Resume();
}

void UIRepairTank::NotRepairTank() {
  CloseRepairTankWindow();
}

void UIRepairTank::CloseRepairTankWindow() {
  StopTimers();
  waitingForVideo_ = false;
  if (endGamePanel) endGamePanel->SetActive(true);
  gameObject()->SetActive(false);
}

void UIRepairTank::RepairTankForDiamonds() {
  // Exactly 5 diamonds are enough; with 4 the click changes nothing and the countdown goes on.
  if (!Game_DB || Game_DB->diamonds < static_cast<float>(REPAIR_PRICE)) return;
  // Paid: the offer is over, whatever the timers had still to do.
  StopTimers();
  // The price is taken before the counters are told to refresh, and the save comes last so that it
  // includes the payment.
  Game_DB->MinusDisamonds(REPAIR_PRICE);
  GameManagerCS::OnCoinsOrDiamondsGet();
  OnRepairTankForReward();
  GameDataManager::OnSaveData();
}

void UIRepairTank::RepairTankForRWD() {
  ApplovinManager* ads = ApplovinManager::instance.get();
  if (!ads || !ads->RewardIsLoaded()) return;
  Params::adsPlacement(REPAIR_AD_PLACEMENT);
  // With the timers stopped, the offer cannot run out while the video plays. The flag is set
  // before ShowRewarded so that a callback raised during that call is already accepted.
  StopTimers();
  waitingForVideo_ = true;
  ads->ShowRewarded();
}

void UIRepairTank::RewardedPaid(int placement) {
  if (!waitingForVideo_ || placement != REPAIR_AD_PLACEMENT) return;
  // The repair's respawn, the panel's resume and every enemy's restart hear this one event.
  OnRepairTankForReward();
}

void UIRepairTank::RewardedClosed(int placement) {
  if (!waitingForVideo_ || placement != REPAIR_AD_PLACEMENT) return;
  // Cleared before the event, so a repeated close callback is dropped by the check above.
  waitingForVideo_ = false;
  OnNotRepairTankForReward();
}
