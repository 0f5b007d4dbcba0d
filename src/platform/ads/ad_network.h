#pragma once
// The game's own ad network, with the shape of a mediation SDK: initialise with a key, then
// banners, interstitials and rewarded videos by ad unit, each load answered after a latency and
// every answer delivered as a callback on the network's worker thread. The caller hands the
// callbacks on to the main thread itself, as it would with any real SDK.
//
// Timing follows the engine's real-time clock: a load asked at real second t is answered in the
// first frame at or after t + latency, and that frame waits until the worker has delivered the
// frame's callbacks. A run is therefore the same every time headless, and a pause (game time
// standing still) does not hold the network up.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ad_network_settings.h"
#include "platform/ads/ad_presenter.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

/// One answer of the network.
struct AdCallback {
  enum class Kind {
    SdkInitialized,
    Loaded,
    LoadFailed,
    Displayed,
    DisplayFailed,
    Clicked,
    Hidden,
    ReceivedReward,
    RevenuePaid,
  };
  static constexpr int NO_FILL = 204;
  static constexpr int LOAD_ERROR = -1;
  static constexpr int NOT_READY = -24;
  static constexpr int DISPLAY_ERROR = -23;

  Kind kind = Kind::SdkInitialized;
  AdFormat format = AdFormat::Banner;
  std::string adUnit;
  /// LoadFailed and DisplayFailed: the error's code and message.
  int errorCode = 0;
  std::string errorMessage;
  /// RevenuePaid: what the impression earned, in dollars.
  double revenue = 0;
  /// ReceivedReward: the reward's label and amount as the network's dashboard names them.
  std::string rewardLabel;
  int rewardAmount = 0;

  static const char* KindName(Kind kind);
  static const char* FormatName(AdFormat format);
};

enum class BannerPosition { TopCenter, BottomCenter };

class AdNetwork : public EngineSystem {
 public:
  using Listener = std::function<void(const AdCallback&)>;

  /// Starts the network (its worker thread and its place in the frame) / stops it, dropping
  /// every answer not yet delivered. Install replaces a running network.
  static void Install(const AdNetworkSettings& settings);
  static void Uninstall();
  /// The running network; null when none is installed (the SDK is absent).
  static AdNetwork* Get();
  /// Who shows the adverts; kept across installs. Without one a full-screen advert counts as
  /// watched to the end the moment it is shown.
  static void SetPresenter(AdPresenter* presenter);

  ~AdNetwork() override;

  /// Receives every callback, on the worker thread.
  void SetListener(Listener listener);

  // SDK operations (main thread).
  void SetSdkKey(const std::string& key);
  void SetUserId(const std::string& id);
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }

  void CreateBanner(const std::string& adUnit, BannerPosition position);
  void SetBannerExtraParameter(const std::string& adUnit, const std::string& key,
                               const std::string& value);
  void SetBannerWidth(const std::string& adUnit, int widthPixels);
  void SetBannerBackgroundColor(const std::string& adUnit, Color color);
  void ShowBanner(const std::string& adUnit);
  void HideBanner(const std::string& adUnit);
  bool bannerVisible() const { return banner_.visible; }

  void LoadInterstitial(const std::string& adUnit);
  bool IsInterstitialReady(const std::string& adUnit) const;
  void ShowInterstitial(const std::string& adUnit);

  void LoadRewardedAd(const std::string& adUnit);
  bool IsRewardedAdReady(const std::string& adUnit) const;
  void ShowRewardedAd(const std::string& adUnit);

  /// SDK operations called since the network started (an excluded device makes none).
  int callCount() const { return calls_; }
  const AdNetworkSettings& settings() const { return settings_; }
  /// Answers waiting for their time or for the worker.
  size_t pendingCount() const { return timeline_.size(); }

  void BeginFrame() override;

 private:
  explicit AdNetwork(const AdNetworkSettings& settings);

  struct Slot {
    std::string adUnit;
    bool loading = false;
    bool loaded = false;
    bool showing = false;
  };
  struct Banner {
    std::string adUnit;
    bool created = false;
    bool visible = false;
    int width = 320;
  };
  struct Scheduled {
    double due = 0;
    long long order = 0;
    AdCallback callback;
  };

  Slot& SlotOf(AdFormat format);
  const Slot* SlotFor(AdFormat format, const std::string& adUnit) const;
  void Load(AdFormat format, const std::string& adUnit);
  void Show(AdFormat format, const std::string& adUnit);
  void Finished(AdFormat format, const std::string& adUnit, AdViewing viewing);
  void Schedule(double delay, AdCallback callback);
  void Deliver(std::vector<AdCallback> batch);
  void WorkerLoop();

  AdNetworkSettings settings_;
  std::mt19937 draws_;
  int calls_ = 0;
  bool initializing_ = false;
  bool initialized_ = false;
  std::string sdkKey_, userId_;
  Banner banner_;
  Slot interstitial_, rewarded_;
  std::vector<Scheduled> timeline_;
  long long nextOrder_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  // The worker: takes one frame's batch, calls the listener for each in order, says when done.
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<AdCallback> batch_;
  bool hasBatch_ = false;
  bool stopping_ = false;
  Listener listener_;
  std::thread worker_;
};
