#pragma once
// The advertising holder: rewarded videos, interstitials and the banner. This build has no
// advertising network behind it, so no video is ready unless rewardedReady says so, and every
// request only writes a log line; callers treat that exactly like a network with nothing to
// show.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

class ApplovinManager : public Component {
 public:
  /// The single live holder; empty until one is created.
  static inline Ref<ApplovinManager> instance;

  /// A second holder destroys its object at once; the first survives scene loads.
  void Awake() override;
  void OnDestroy() override;

  /// A rewarded video was closed before it paid out; the argument is the placement it was
  /// shown for (Params::adsPlacement() at the time).
  static inline Event<int> OnRewardedClosedWithoutReward;
  /// A rewarded video paid out; the argument is the placement it was shown for (1 double coins,
  /// 2 repair, 3 booster use, 4 diamonds, 5 coins, 6 a small loot box). The screens that asked
  /// for the video deliver the reward.
  static inline Event<int> OnRewardReceived;

  /// Whether a rewarded video can be shown now: rewardedReady.
  bool RewardIsLoaded() const;
  /// Shows a rewarded video for the placement in Params::adsPlacement(); with nothing loaded it
  /// logs "no video ready" and pays nothing.
  void ShowRewarded();
  /// The network's word that the rewarded video shown last closed without paying: raises
  /// OnRewardedClosedWithoutReward with the current placement.
  void RewardedClosedWithoutReward();
  /// The network's word that the user earned the reward of the video shown last: raises
  /// OnRewardReceived with the current placement. A placement outside 1..6 pays nothing.
  void ReciveReward();
  void ShowInterstitial();
  void ShowBanner();
  void HideBanner();

  /// A rewarded video is loaded. No network fills it in this build; tests set it to play the
  /// rewarded paths.
  bool rewardedReady = false;

  /// How many requests of each kind were made in this run (the developer overlay shows them).
  int rewardedRequests = 0;
  int interstitialRequests = 0;
  int bannerRequests = 0;
};
