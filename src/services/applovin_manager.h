#pragma once
// The game's one gateway to the ad network: the banner at the top of the battle, interstitials
// between scenes at most once a minute of real time, and rewarded videos the player asks for.
// It keeps one interstitial and one rewarded video loaded (a failed load is tried again after
// 1, 2, 4 ... 64 s), hands every network callback to the main thread, and delivers a paid
// video's reward by the placement the asking screen stored in Params::adsPlacement().
//
// Devices with little memory or an old system never start the network: the manager is then
// disabled, answers that nothing is ready and calls nothing.

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

struct AdCallback;

/// The memory and the system description of a device.
struct AdDevice {
  int memoryMegabytes = 0;
  std::string operatingSystem;
};

/// What a run's adverts did, by placement 1..6 (index 0 counts any other placement).
struct AdStats {
  static constexpr int PLACEMENTS = 7;
  /// Real second (the engine's real-time clock) of every interstitial shown.
  std::vector<double> interstitials;
  std::array<int, PLACEMENTS> rewardedAsked{};
  std::array<int, PLACEMENTS> rewardedShown{};
  std::array<int, PLACEMENTS> rewardedPaid{};
  int bannersShown = 0;
};

class ApplovinManager : public Component {
 public:
  /// The single live holder; empty until one is created.
  static inline Ref<ApplovinManager> instance;

  static constexpr const char* SDK_KEY =
      "crHouseAdsKey7Qm2Vt9Lx4Pz8Nw3Rb6Hj1Kd5Fs0Gc2Ya7Ue4Io9Tp3Wm6Zq8Xv1Bn5Ml2Ck7Jh0Dg4Sf6Arx";
  static constexpr const char* BANNER_UNIT = "3f1a9c07b2e4d658";
  static constexpr const char* INTERSTITIAL_UNIT = "a07c52e9d4b8f316";
  static constexpr const char* REWARDED_UNIT = "6d2be8014fa9c37e";
  static constexpr const char* USER_ID = "USER_ID";
  static constexpr float INIT_DELAY = 2;
  /// Real seconds between the start of the network or the last advert and the next
  /// interstitial.
  static constexpr float INTERSTITIAL_GATE = 60;
  static constexpr float FIRST_RETRY = 1;
  static constexpr float LONGEST_RETRY = 64;
  static constexpr int BANNER_WIDTH = 320;
  static constexpr int LAST_PLACEMENT = 6;
  /// Preference key: present when the player bought the game without adverts.
  static constexpr const char* NO_ADS_KEY = "noads";
  /// Preference key (int, default 1): the player's switch for interstitials and the banner.
  static constexpr const char* PLAYER_SWITCH_KEY = "InterstitialsAndBanner";

  /// Every advert event, as its name and its fields in a JSON object text (on the main thread).
  static inline Event<std::string, std::string> OnAdEvent;
  /// A rewarded video paid out; the argument is the placement it was shown for (1 double coins,
  /// 2 repair, 3 booster use, 4 diamonds, 5 coins, 6 a small loot box). The screens that asked
  /// for the video deliver the reward.
  static inline Event<int> OnRewardReceived;
  /// A rewarded video was closed and no reward had come by the next frame; the argument is the
  /// placement it was shown for.
  static inline Event<int> OnRewardedClosedWithoutReward;

  /// The memory (MB) and the system description of a device on which adverts stay off.
  static bool DeviceExcluded(int memoryMegabytes, const std::string& operatingSystem);
  /// The device the start-up check reads; empty fields read the machine itself.
  static inline AdDevice deviceOverride;

  /// Whether the player lets interstitials and the banner run (the settings switch).
  static bool PlayerAllowsInterstitials();
  static void SetPlayerAllowsInterstitials(bool on);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Whether a rewarded video can be shown now; when not, a load is asked for (unless one is
  /// on its way or waiting out a back-off). The answer is also kept in Params::adReward.
  bool RewardIsLoaded();
  /// Shows a rewarded video for the placement in Params::adsPlacement(); with nothing loaded
  /// it logs "REW not loaded" and does nothing.
  void ShowRewarded();
  /// Delivers the reward of the current placement (OnRewardReceived); outside 1..6 nothing.
  void ReciveReward();
  /// The video shown last closed unpaid: OnRewardedClosedWithoutReward with the placement.
  void RewardedClosedWithoutReward();
  /// Shows an interstitial when adverts may run, the gate is open and one is loaded.
  void ShowInterstitial();
  void ShowBanner();
  void HideBanner();
  bool bannerShown() const { return bannerVisible_; }
  void StartIntTimer();
  void StopIntTimer();

  /// Seconds the next failed load of a kind waits before it is tried again: 1, 2, 4 ... 64.
  static float RetryDelay(int failuresInARow);

  /// False on an excluded device: nothing reaches the network.
  bool enabled = true;
  /// The network answered that it is initialised.
  bool initialized = false;
  bool interstitialTimerReady = false;
  /// A rewarded video is loaded (the network's last word; tests may set it without one).
  bool rewardedReady = false;
  bool interstitialReady = false;

  /// What this run's adverts did, for --dump-state and the developer overlay.
  static inline AdStats stats;
  static std::string StatsJson();

  /// Requests made of each kind (the developer overlay shows them).
  int rewardedRequests = 0;
  int interstitialRequests = 0;
  int bannerRequests = 0;

 private:
  Routine Initialise();
  Routine InterstitialTimer();
  Routine RetryLoad(bool rewarded, float seconds);
  void Handle(const AdCallback& c);
  void HandleInterstitial(const AdCallback& c);
  void HandleRewarded(const AdCallback& c);
  void LoadInterstitial();
  void LoadRewarded();
  void LoadFailed(bool rewarded);
  bool InterstitialsAllowed() const;
  static void Report(const std::string& event, const std::string& fields);

  RoutineHandle intTimer_;
  bool rewardedLoading_ = false;
  bool interstitialLoading_ = false;
  int rewardedFailures_ = 0;
  int interstitialFailures_ = 0;
  bool rewardedRetrying_ = false;
  bool interstitialRetrying_ = false;
  bool bannerVisible_ = false;
  // A rewarded video closed in this frame; unless its reward comes by the next frame it closed
  // unpaid.
  bool closedAwaitingReward_ = false;
  long long closedFrame_ = 0;
  bool rewardThisVideo_ = false;
  int shownPlacement_ = 0;
};
