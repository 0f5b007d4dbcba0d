#pragma once
// The advertising holder: rewarded videos, interstitials and the banner. This build has no
// advertising network behind it, so no video is ever ready and every request only writes a log
// line; callers treat that exactly like a network with nothing to show.

#include "platform/core/component.h"
#include "platform/core/object.h"

class ApplovinManager : public Component {
 public:
  /// The single live holder; empty until one is created.
  static inline Ref<ApplovinManager> instance;

  /// A second holder destroys its object at once; the first survives scene loads.
  void Awake() override;
  void OnDestroy() override;

  /// Whether a rewarded video can be shown now. Always false in this build.
  bool RewardIsLoaded() const;
  /// Shows a rewarded video for the placement in Params::adsPlacement(); with nothing loaded it
  /// logs "no video ready" and pays nothing.
  void ShowRewarded();
  void ShowInterstitial();
  void ShowBanner();
  void HideBanner();

  /// How many requests of each kind were made in this run (the developer overlay shows them).
  int rewardedRequests = 0;
  int interstitialRequests = 0;
  int bannerRequests = 0;
};
