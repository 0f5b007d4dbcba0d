#include "services/applovin_manager.h"

#include "platform/core/log.h"
#include "platform/core/single_instance.h"
#include "state/game_state.h"

namespace {
constexpr int FIRST_PLACEMENT = 1;
constexpr int LAST_PLACEMENT = 6;
}  // namespace

void ApplovinManager::Awake() {
  ClaimSingleInstance(instance, this);
}

void ApplovinManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

bool ApplovinManager::RewardIsLoaded() const {
  return rewardedReady;
}

void ApplovinManager::ShowRewarded() {
  ++rewardedRequests;
  if (!rewardedReady) {
    Log::Info("ApplovinManager: rewarded for placement ", Params::adsPlacement(),
              ": no video ready");
    return;
  }
  Log::Info("ApplovinManager: rewarded for placement ", Params::adsPlacement(), " shown");
}

void ApplovinManager::RewardedClosedWithoutReward() {
  int placement = Params::adsPlacement();
  Log::Info("ApplovinManager: rewarded for placement ", placement, " closed without reward");
  OnRewardedClosedWithoutReward(placement);
}

void ApplovinManager::ReciveReward() {
  int placement = Params::adsPlacement();
  if (placement < FIRST_PLACEMENT || placement > LAST_PLACEMENT) {
    Log::Info("ApplovinManager: reward for placement ", placement, ": nothing to deliver");
    return;
  }
  Log::Info("ApplovinManager: reward for placement ", placement);
  OnRewardReceived(placement);
}

void ApplovinManager::ShowInterstitial() {
  ++interstitialRequests;
  Log::Info("ApplovinManager: interstitial: no video ready");
}

void ApplovinManager::ShowBanner() {
  ++bannerRequests;
  Log::Info("ApplovinManager: banner: no video ready");
}

void ApplovinManager::HideBanner() {
  Log::Debug("ApplovinManager: banner hidden");
}
