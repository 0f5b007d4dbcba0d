/*
 * Runs the adverts as a set of flags moved by network callbacks and by calls from the game. Start
 * checks the device, and Initialise then installs the listener and starts the network; its answers
 * are queued to the main thread and reach Handle. A load ends either in a ready flag or in
 * LoadFailed, which waits and tries again, while the show methods use up the ready flag and
 * restart the interstitial timer. Rewarded videos end in one of two events, paid or unpaid. Report
 * raises OnAdEvent for the steps along the way.
 */
#include "services/applovin_manager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ads/ad_network.h"
#include "platform/core/log.h"
#include "platform/core/single_instance.h"
#include "platform/core/state_dump.h"
#include "platform/core/time.h"
#include "platform/device/system_info.h"
#include "platform/net/main_thread_queue.h"
#include "platform/store/player_prefs.h"
#include "state/game_state.h"
#include "state/record_assets.h"

using nlohmann::json;

namespace {
constexpr const char* DUMP_SECTION = "ads";

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// Maps a placement to its slot in the AdStats arrays: 1 to 6 stay as they are, while 0, -1 or 7
// become 0. The arrays can thus be indexed with whatever a screen stored.
int PlacementIndex(int placement) {
  return placement >= 1 && placement <= ApplovinManager::LAST_PLACEMENT ? placement : 0;
}
}  // namespace

// ---- Device and switches -------------------------------------------------------------------

bool ApplovinManager::DeviceExcluded(int memoryMegabytes, const std::string& os) {
  // Three rules in turn: up to 1536 MB is out on any system, API 22 and 23 are out with any
  // memory, and up to 2048 MB API 24 to 28 are out too. So 2000 MB with API-27 is excluded, but
  // 3000 MB with API-27 or 2000 MB with API-29 is not.
  if (memoryMegabytes <= 1536) return true;
  if (Contains(os, "API-22") || Contains(os, "API-23")) return true;
  if (memoryMegabytes <= 2048)
    for (const char* level : {"API-24", "API-25", "API-26", "API-27", "API-28"})
      if (Contains(os, level)) return true;
  return false;
}

bool ApplovinManager::PlayerAllowsInterstitials() {
  return PlayerPrefs::GetInt(PLAYER_SWITCH_KEY, 1) != 0;
}

void ApplovinManager::SetPlayerAllowsInterstitials(bool on) {
  PlayerPrefs::SetInt(PLAYER_SWITCH_KEY, on ? 1 : 0);
  // The preference is written first, so a banner taken down here cannot come back through
  // ShowBanner. Switching on shows nothing by itself.
  if (!on)
    if (ApplovinManager* ads = instance.get()) ads->HideBanner();
}

bool ApplovinManager::InterstitialsAllowed() const {
  // Shared by interstitials and the banner; rewarded videos do not pass through here.
  // ShowInterstitial and ShowBanner use the network without a null test because this one has been
  // made.
  if (!enabled || !initialized || !AdNetwork::Get()) return false;
  if (PlayerPrefs::HasKey(NO_ADS_KEY) || !PlayerAllowsInterstitials()) return false;
  return !RecordAssets::Game().adsDesactivate;
}

float ApplovinManager::RetryDelay(int failuresInARow) {
  // Each failure doubles the wait: 1 gives 1 s, 3 gives 4 s, 7 gives 64 s. The eighth would give
  // 128 and is cut to LONGEST_RETRY; the clamp keeps the exponent from 0 to 7 however long the row
  // of failures grows.
  int n = std::clamp(failuresInARow, 1, 8);
  return std::min(LONGEST_RETRY, FIRST_RETRY * std::ldexp(1.0f, n - 1));
}

// ---- Life ----------------------------------------------------------------------------------

void ApplovinManager::Awake() {
  // A second holder stops here, so it neither clears the running counts nor registers the dump
  // section again.
  if (!ClaimSingleInstance(instance, this)) return;
  stats = AdStats{};
  StateDump::Register(DUMP_SECTION, [] { return json::parse(StatsJson()); });
}

void ApplovinManager::OnDestroy() {
  // A duplicate that never held the instance must not take down the listener and dump section of
  // the live one.
  if (instance.get() != this) return;
  instance.reset();
  StateDump::Unregister(DUMP_SECTION);
  if (AdNetwork* net = AdNetwork::Get()) net->SetListener(nullptr);
}

void ApplovinManager::Start() {
  int memory = deviceOverride.memoryMegabytes > 0 ? deviceOverride.memoryMegabytes
                                                  : SystemInfo::systemMemorySize();
  std::string os = deviceOverride.operatingSystem.empty() ? SystemInfo::operatingSystem()
                                                          : deviceOverride.operatingSystem;
  // Returning before Initialise leaves initialized false as well, which the load methods also
  // check.
  if (DeviceExcluded(memory, os)) {
    enabled = false;
    Log::Info("ApplovinManager: adverts off on this device (", memory, " MB, ", os, ")");
    Report("ads_off", json{{"memoryMB", memory}, {"os", os}}.dump());
    return;
  }
  StartRoutine(Initialise());
}

Routine ApplovinManager::Initialise() {
  co_await WaitForSecondsRealtime(INIT_DELAY);
  AdNetwork* net = AdNetwork::Get();
  if (!net) {
    Log::Info("ApplovinManager: no ad network in this run; adverts stay off");
    co_return;
  }
  // Callbacks come on the network's thread; everything they do happens on the main thread.
  net->SetListener([](const AdCallback& c) {
    // The callback is copied because the queued work runs later. The instance is looked up only
    // then, so an answer that arrives after the manager is destroyed is dropped.
    MainThreadQueue::Push([c] {
      if (ApplovinManager* ads = instance.get()) ads->Handle(c);
    });
  });
  net->SetSdkKey(SDK_KEY);
  net->SetUserId(USER_ID);
  // Comes after SetListener, so that the answer to this call finds a listener.
  net->InitializeSdk();
  Report("sdk_initialize", "{}");
  // The gate starts shut, so the first interstitial can come no sooner than about 62 s after
  // Start: INIT_DELAY plus INTERSTITIAL_GATE.
  StartIntTimer();
}

void ApplovinManager::Update() {
  // A reward may be handled after the close, so the verdict waits for a later frame: a video
  // hidden in frame 100 is judged from frame 101 on. A reward that came before the close has
  // already set rewardThisVideo_.
  if (closedAwaitingReward_ && Time::frameCount > closedFrame_) {
    closedAwaitingReward_ = false;
    if (!rewardThisVideo_) RewardedClosedWithoutReward();
  }
}

// ---- Interstitial gate ---------------------------------------------------------------------

void ApplovinManager::StartIntTimer() {
  // An older timer left running would open the gate too early, before the new minute is over.
  StopIntTimer();
  interstitialTimerReady = false;
  intTimer_ = StartRoutine(InterstitialTimer());
}

void ApplovinManager::StopIntTimer() {
  if (intTimer_) StopRoutine(intTimer_);
  intTimer_ = {};
}

Routine ApplovinManager::InterstitialTimer() {
  // Real time: a paused battle does not hold the gate shut.
  co_await WaitForSecondsRealtime(INTERSTITIAL_GATE);
  interstitialTimerReady = true;
}

// ---- Callbacks -----------------------------------------------------------------------------

void ApplovinManager::Handle(const AdCallback& c) {
  json fields{{"format", AdCallback::FormatName(c.format)}, {"adUnit", c.adUnit}};
  if (c.kind == AdCallback::Kind::LoadFailed || c.kind == AdCallback::Kind::DisplayFailed) {
    fields["errorCode"] = c.errorCode;
    fields["error"] = c.errorMessage;
  }
  if (c.kind == AdCallback::Kind::RevenuePaid) fields["revenue"] = c.revenue;
  if (c.format == AdFormat::Rewarded) fields["placement"] = Params::adsPlacement();
  // The event is named after the format and the kind joined by an underscore; the network's start
  // has a fixed name and no fields.
  std::string name =
      c.kind == AdCallback::Kind::SdkInitialized
          ? "sdk_initialized"
          : std::string(AdCallback::FormatName(c.format)) + "_" + AdCallback::KindName(c.kind);
  Report(name, c.kind == AdCallback::Kind::SdkInitialized ? "{}" : fields.dump());

  if (c.kind == AdCallback::Kind::SdkInitialized) {
    // Set before the loads below, which return at once while it is false.
    initialized = true;
    Log::Info("MAX SDK Initialized");
    AdNetwork* net = AdNetwork::Get();
    if (!net) return;
    net->CreateBanner(BANNER_UNIT, BannerPosition::TopCenter);
    net->SetBannerExtraParameter(BANNER_UNIT, "adaptive_banner", "false");
    net->SetBannerWidth(BANNER_UNIT, BANNER_WIDTH);
    net->SetBannerBackgroundColor(BANNER_UNIT, Color{0, 0, 0, 0});
    LoadInterstitial();
    LoadRewarded();
    return;
  }
  // Banner callbacks need no handling beyond the report above.
  if (c.format == AdFormat::Interstitial) HandleInterstitial(c);
  if (c.format == AdFormat::Rewarded) HandleRewarded(c);
}

void ApplovinManager::HandleInterstitial(const AdCallback& c) {
  switch (c.kind) {
    case AdCallback::Kind::Loaded:
      interstitialLoading_ = false;
      // A success ends the row of failures, so the next failed load waits 1 s again.
      interstitialFailures_ = 0;
      interstitialReady = true;
      break;
    case AdCallback::Kind::LoadFailed:
      LoadFailed(false);
      break;
    case AdCallback::Kind::DisplayFailed:
    case AdCallback::Kind::Hidden:
      // Cleared before the load, since LoadInterstitial does nothing while one counts as ready.
      interstitialReady = false;
      LoadInterstitial();
      break;
    default:
      break;
  }
}

void ApplovinManager::HandleRewarded(const AdCallback& c) {
  switch (c.kind) {
    case AdCallback::Kind::Loaded:
      rewardedLoading_ = false;
      rewardedFailures_ = 0;
      rewardedReady = true;
      break;
    case AdCallback::Kind::LoadFailed:
      LoadFailed(true);
      break;
    case AdCallback::Kind::Displayed:
      // Counted under the placement kept by ShowRewarded, so a change of Params::adsPlacement()
      // since then does not move it.
      ++stats.rewardedShown[static_cast<size_t>(PlacementIndex(shownPlacement_))];
      break;
    case AdCallback::Kind::DisplayFailed:
      // The video never came up: the screen that asked for it hears so at once.
      rewardedReady = false;
      LoadRewarded();
      RewardedClosedWithoutReward();
      break;
    case AdCallback::Kind::ReceivedReward:
      // Set before the reward goes out, so Update will not also report this video as unpaid.
      rewardThisVideo_ = true;
      ReciveReward();
      break;
    case AdCallback::Kind::Hidden:
      // Update decides whether the video went unpaid. The next load need not wait for that, as
      // ShowRewarded has already cleared rewardedReady.
      closedAwaitingReward_ = true;
      closedFrame_ = Time::frameCount;
      LoadRewarded();
      break;
    default:
      break;
  }
}

// ---- Loads ---------------------------------------------------------------------------------

void ApplovinManager::LoadInterstitial() {
  AdNetwork* net = AdNetwork::Get();
  if (!enabled || !initialized || !net) return;
  // One request at a time: a load on its way, a back-off running or an advert in hand each makes
  // this call do nothing, so callers may ask freely.
  if (interstitialLoading_ || interstitialRetrying_ || interstitialReady) return;
  interstitialLoading_ = true;
  Report("interstitial_load", "{}");
  net->LoadInterstitial(INTERSTITIAL_UNIT);
}

void ApplovinManager::LoadRewarded() {
  AdNetwork* net = AdNetwork::Get();
  if (!enabled || !initialized || !net) return;
  if (rewardedLoading_ || rewardedRetrying_ || rewardedReady) return;
  rewardedLoading_ = true;
  Report("rewarded_load", "{}");
  net->LoadRewardedAd(REWARDED_UNIT);
}

void ApplovinManager::LoadFailed(bool rewarded) {
  // References to the flags of the failed kind let one body serve both, and the two kinds back off
  // independently.
  bool& loading = rewarded ? rewardedLoading_ : interstitialLoading_;
  int& failures = rewarded ? rewardedFailures_ : interstitialFailures_;
  loading = false;
  ++failures;
  float delay = RetryDelay(failures);
  (rewarded ? rewardedRetrying_ : interstitialRetrying_) = true;
  Log::Debug("ApplovinManager: ", rewarded ? "rewarded" : "interstitial", " load failed ", failures,
             " times in a row; next try in ", delay, " s");
  StartRoutine(RetryLoad(rewarded, delay));
}

Routine ApplovinManager::RetryLoad(bool rewarded, float seconds) {
  co_await WaitForSecondsRealtime(seconds);
  if (rewarded) {
    // Cleared first, because the load methods refuse to run while their retry flag is set.
    rewardedRetrying_ = false;
    LoadRewarded();
  } else {
    interstitialRetrying_ = false;
    LoadInterstitial();
  }
}

// ---- Rewarded videos -----------------------------------------------------------------------

bool ApplovinManager::RewardIsLoaded() {
  bool ready = enabled && rewardedReady;
  if (!ready) LoadRewarded();
  Params::adReward = ready;
  return ready;
}

void ApplovinManager::ShowRewarded() {
  // Counted before the readiness test, so requests and rewardedAsked include those that found no
  // video.
  ++rewardedRequests;
  int placement = Params::adsPlacement();
  ++stats.rewardedAsked[static_cast<size_t>(PlacementIndex(placement))];
  if (!enabled || !rewardedReady) {
    Log::Info("REW not loaded");
    LoadRewarded();
    return;
  }
  // The video is used up: another request before the next load finishes takes the branch above.
  rewardedReady = false;
  // The outcome flags start afresh, so the previous video's reward or close is not taken for this
  // one's.
  rewardThisVideo_ = false;
  closedAwaitingReward_ = false;
  shownPlacement_ = placement;
  // A rewarded video also shuts the interstitial gate for another 60 s.
  StartIntTimer();
  Report("rewarded_show", json{{"placement", placement}}.dump());
  AdNetwork* net = AdNetwork::Get();
  if (initialized && net) {
    net->ShowRewardedAd(REWARDED_UNIT);
  } else {
    // No network behind the flag (a test set it): the video counts as shown, and its outcome
    // comes from whoever set it.
    ++stats.rewardedShown[static_cast<size_t>(PlacementIndex(placement))];
  }
}

void ApplovinManager::ReciveReward() {
  // Read when the reward arrives, not when the video was shown, so the asking screen's value has
  // to stay in place until then.
  int placement = Params::adsPlacement();
  if (PlacementIndex(placement) == 0) {
    Log::Info("ApplovinManager: reward for placement ", placement, ": nothing to deliver");
    return;
  }
  Log::Info("ApplovinManager: reward for placement ", placement);
  // The check above leaves only 1 to 6, so the placement can index the array directly.
  ++stats.rewardedPaid[static_cast<size_t>(placement)];
  Report("rewarded_paid", json{{"placement", placement}}.dump());
  OnRewardReceived(placement);
}

void ApplovinManager::RewardedClosedWithoutReward() {
  // Reached from Update after an unpaid close and from HandleRewarded when the video could not be
  // displayed.
  int placement = Params::adsPlacement();
  Log::Info("ApplovinManager: rewarded for placement ", placement, " closed without reward");
  Report("rewarded_unpaid", json{{"placement", placement}}.dump());
  OnRewardedClosedWithoutReward(placement);
}

// ---- Interstitials and the banner ----------------------------------------------------------

void ApplovinManager::ShowInterstitial() {
  // Counts requests, including those refused below; stats.interstitials records only the shows.
  ++interstitialRequests;
  if (!InterstitialsAllowed()) return;
  if (!interstitialTimerReady) {
    Log::Debug("ApplovinManager: interstitial held back by the one-minute gate");
    return;
  }
  AdNetwork* net = AdNetwork::Get();
  if (!interstitialReady || !net->IsInterstitialReady(INTERSTITIAL_UNIT)) {
    Log::Debug("ApplovinManager: no interstitial loaded");
    LoadInterstitial();
    return;
  }
  // Using up the advert and restarting the gate go together; the next load is asked for once this
  // one is hidden or fails to display.
  interstitialReady = false;
  stats.interstitials.push_back(Time::realtimeExact);
  StartIntTimer();
  Report("interstitial_show", json{{"realSecond", Time::realtimeExact}}.dump());
  net->ShowInterstitial(INTERSTITIAL_UNIT);
}

void ApplovinManager::ShowBanner() {
  ++bannerRequests;
  // A banner already up is not shown again, so bannersShown counts appearances, not calls.
  if (bannerVisible_ || !InterstitialsAllowed()) return;
  bannerVisible_ = true;
  ++stats.bannersShown;
  Report("banner_show", "{}");
  AdNetwork::Get()->ShowBanner(BANNER_UNIT);
}

void ApplovinManager::HideBanner() {
  // Does not ask InterstitialsAllowed, so a banner can still be taken down once adverts have been
  // switched off.
  if (!bannerVisible_) return;
  bannerVisible_ = false;
  Report("banner_hide", "{}");
  if (AdNetwork* net = AdNetwork::Get()) net->HideBanner(BANNER_UNIT);
}

// ---- Reports -------------------------------------------------------------------------------

void ApplovinManager::Report(const std::string& event, const std::string& fields) {
  OnAdEvent(event, fields);
}

std::string ApplovinManager::StatsJson() {
  // Writes slots 1 to 6 under string keys such as "1". Slot 0, which gathers other placements, is
  // left out of the dump.
  auto byPlacement = [](const std::array<int, AdStats::PLACEMENTS>& counts) {
    json o = json::object();
    for (int p = 1; p <= LAST_PLACEMENT; ++p) o[std::to_string(p)] = counts[static_cast<size_t>(p)];
    return o;
  };
  json o;
  o["interstitials"] = stats.interstitials;
  o["rewarded"] = {{"asked", byPlacement(stats.rewardedAsked)},
                   {"shown", byPlacement(stats.rewardedShown)},
                   {"paid", byPlacement(stats.rewardedPaid)}};
  o["bannersShown"] = stats.bannersShown;
  return o.dump();
}
