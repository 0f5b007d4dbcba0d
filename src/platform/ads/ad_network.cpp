/*
 * Simulates an advert SDK inside the game: requests made on the main thread put their answers on a
 * timeline, due at once or after the latency. BeginFrame takes the answers that are due, updates
 * the initialisation and slot flags from them, hands the batch to the worker thread and waits
 * while the worker calls the listener. The timeline, slots and banner have no lock and belong to
 * the main thread; the mutex guards the batch, its flags and the listener. Loads and banner
 * creation do nothing until the initialisation answer has passed through a frame.
 */
#include "platform/ads/ad_network.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {
std::unique_ptr<AdNetwork> running;
// Not owned: the object must stay alive while it is set here, or be replaced through SetPresenter.
AdPresenter* presenter = nullptr;
constexpr double INTERSTITIAL_REVENUE = 0.004;
constexpr double REWARDED_REVENUE = 0.012;
}  // namespace

const char* AdCallback::KindName(Kind kind) {
  switch (kind) {
    case Kind::SdkInitialized:
      return "sdk_initialized";
    case Kind::Loaded:
      return "loaded";
    case Kind::LoadFailed:
      return "load_failed";
    case Kind::Displayed:
      return "displayed";
    case Kind::DisplayFailed:
      return "display_failed";
    case Kind::Clicked:
      return "clicked";
    case Kind::Hidden:
      return "hidden";
    case Kind::ReceivedReward:
      return "received_reward";
    case Kind::RevenuePaid:
      return "revenue_paid";
  }
  return "unknown";
}

const char* AdCallback::FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
  }
  return "unknown";
}

void AdNetwork::Install(const AdNetworkSettings& settings) {
  Uninstall();
  running.reset(new AdNetwork(settings));
  Engine::Get().AddSystem(running.get());
  Log::Info("Ad network: started (", settings.ToString(), ")");
}

void AdNetwork::Uninstall() {
  if (!running) return;
  // The engine was given a raw pointer, so the network leaves the engine's list before it is
  // freed.
  Engine::Get().RemoveSystem(running.get());
  running.reset();
}

AdNetwork* AdNetwork::Get() {
  return running.get();
}

void AdNetwork::SetPresenter(AdPresenter* p) {
  presenter = p;
}

// worker_ is declared last in the class, so the mutex, conditions and flags it uses are built
// before the thread starts.
AdNetwork::AdNetwork(const AdNetworkSettings& settings)
    : settings_(settings), draws_(settings.seed), worker_([this] { WorkerLoop(); }) {}

AdNetwork::~AdNetwork() {
  *alive_ = false;
  {
    // Setting the flag under the mutex keeps the worker from missing it between testing its
    // condition and going to sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void AdNetwork::SetListener(Listener listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  listener_ = std::move(listener);
}

// ---- Initialisation ------------------------------------------------------------------------

void AdNetwork::SetSdkKey(const std::string& key) {
  ++calls_;
  sdkKey_ = key;
}

void AdNetwork::SetUserId(const std::string& id) {
  ++calls_;
  userId_ = id;
}

void AdNetwork::InitializeSdk() {
  ++calls_;
  // A repeated call adds no second answer. initialized_ itself turns true in BeginFrame, when the
  // answer leaves the timeline.
  if (initializing_ || initialized_) return;
  if (sdkKey_.empty()) {
    Log::Warning("Ad network: no SDK key; not initialised");
    return;
  }
  initializing_ = true;
  AdCallback c;
  c.kind = AdCallback::Kind::SdkInitialized;
  Schedule(settings_.latency, c);
}

// ---- Banner --------------------------------------------------------------------------------

void AdNetwork::CreateBanner(const std::string& adUnit, BannerPosition /*position*/) {
  ++calls_;
  if (!initialized_) return;
  banner_.adUnit = adUnit;
  banner_.created = true;
  AdCallback c;
  c.kind = AdCallback::Kind::Loaded;
  c.format = AdFormat::Banner;
  c.adUnit = adUnit;
  Schedule(settings_.latency, c);
}

void AdNetwork::SetBannerExtraParameter(const std::string& /*adUnit*/, const std::string& /*key*/,
                                        const std::string& /*value*/) {
  ++calls_;
}

void AdNetwork::SetBannerWidth(const std::string& adUnit, int widthPixels) {
  ++calls_;
  if (banner_.created && adUnit == banner_.adUnit) banner_.width = widthPixels;
}

void AdNetwork::SetBannerBackgroundColor(const std::string& /*adUnit*/, Color /*color*/) {
  ++calls_;
}

void AdNetwork::ShowBanner(const std::string& adUnit) {
  ++calls_;
  // A banner that is already up is left alone, so the presenter hears only of real changes;
  // HideBanner mirrors this.
  if (!banner_.created || adUnit != banner_.adUnit || banner_.visible) return;
  banner_.visible = true;
  if (presenter) presenter->SetBannerVisible(true, banner_.width);
}

void AdNetwork::HideBanner(const std::string& adUnit) {
  ++calls_;
  if (!banner_.created || adUnit != banner_.adUnit || !banner_.visible) return;
  banner_.visible = false;
  if (presenter) presenter->SetBannerVisible(false, banner_.width);
}

// ---- Full-screen adverts -------------------------------------------------------------------

void AdNetwork::LoadInterstitial(const std::string& adUnit) {
  ++calls_;
  Load(AdFormat::Interstitial, adUnit);
}

bool AdNetwork::IsInterstitialReady(const std::string& adUnit) const {
  const Slot* s = SlotFor(AdFormat::Interstitial, adUnit);
  return s && s->loaded;
}

void AdNetwork::ShowInterstitial(const std::string& adUnit) {
  ++calls_;
  Show(AdFormat::Interstitial, adUnit);
}

void AdNetwork::LoadRewardedAd(const std::string& adUnit) {
  ++calls_;
  Load(AdFormat::Rewarded, adUnit);
}

bool AdNetwork::IsRewardedAdReady(const std::string& adUnit) const {
  const Slot* s = SlotFor(AdFormat::Rewarded, adUnit);
  return s && s->loaded;
}

void AdNetwork::ShowRewardedAd(const std::string& adUnit) {
  ++calls_;
  Show(AdFormat::Rewarded, adUnit);
}

AdNetwork::Slot& AdNetwork::SlotOf(AdFormat format) {
  return format == AdFormat::Interstitial ? interstitial_ : rewarded_;
}

const AdNetwork::Slot* AdNetwork::SlotFor(AdFormat format, const std::string& adUnit) const {
  const Slot& s = format == AdFormat::Interstitial ? interstitial_ : rewarded_;
  // A slot remembers one ad unit, so asking about a different one gives null, which the ready
  // checks report as not ready.
  return s.adUnit == adUnit ? &s : nullptr;
}

void AdNetwork::Load(AdFormat format, const std::string& adUnit) {
  if (!initialized_) return;
  Slot& s = SlotOf(format);
  // One advert per unit: a load while one is on its way or waiting to be shown is ignored.
  if (s.adUnit == adUnit && (s.loading || s.loaded)) return;
  // Marks the slot as loading. A failed load clears that flag again in BeginFrame, which lets the
  // same unit be requested anew.
  s = Slot{adUnit, true, false, false};
  AdCallback c;
  c.format = format;
  c.adUnit = adUnit;
  std::uniform_real_distribution<double> fill(0.0, 1.0);
  // A forced failure comes first and uses up no random number.
  if (settings_.failLoads) {
    c.kind = AdCallback::Kind::LoadFailed;
    c.errorCode = AdCallback::LOAD_ERROR;
    c.errorMessage = "Load failed";
  } else if (fill(draws_) >= settings_.fillRate) {
    c.kind = AdCallback::Kind::LoadFailed;
    c.errorCode = AdCallback::NO_FILL;
    c.errorMessage = "No fill";
  } else {
    c.kind = AdCallback::Kind::Loaded;
  }
  Schedule(settings_.latency, c);
}

void AdNetwork::Show(AdFormat format, const std::string& adUnit) {
  Slot& s = SlotOf(format);
  AdCallback c;
  c.format = format;
  c.adUnit = adUnit;
  // A refused show is still answered, through the timeline like any other, and leaves the slot as
  // it was.
  if (!initialized_ || s.adUnit != adUnit || !s.loaded || s.showing) {
    c.kind = AdCallback::Kind::DisplayFailed;
    c.errorCode = AdCallback::NOT_READY;
    c.errorMessage = "Ad not ready";
    Schedule(0, c);
    return;
  }
  // The advert is used up before the forced failure is tested, so a failed display also needs a
  // new load.
  s.loaded = false;
  if (settings_.failDisplays) {
    c.kind = AdCallback::Kind::DisplayFailed;
    c.errorCode = AdCallback::DISPLAY_ERROR;
    c.errorMessage = "Display failed";
    Schedule(0, c);
    return;
  }
  s.showing = true;
  c.kind = AdCallback::Kind::Displayed;
  // Queued before the presenter is called: with no presenter, done runs at once and would
  // otherwise put Hidden ahead of Displayed.
  Schedule(0, c);
  std::weak_ptr<bool> alive = alive_;
  auto done = [this, alive, format, adUnit](AdViewing viewing) {
    // The presenter may close its advert after this network was replaced.
    if (alive.expired()) return;
    Finished(format, adUnit, viewing);
  };
  if (presenter)
    presenter->ShowFullScreen(format, done);
  else
    done(AdViewing{true, false});
}

// Queues the closing answers in a fixed order. A rewarded video that was tapped and watched to the
// end gives Clicked, ReceivedReward, RevenuePaid with 0.012, then Hidden; one closed early and not
// tapped gives Hidden alone.
void AdNetwork::Finished(AdFormat format, const std::string& adUnit, AdViewing viewing) {
  SlotOf(format).showing = false;
  AdCallback c;
  c.format = format;
  c.adUnit = adUnit;
  if (viewing.clicked) {
    c.kind = AdCallback::Kind::Clicked;
    Schedule(0, c);
  }
  // closeEarly overrides what the presenter reported, so a fully watched video then earns neither
  // reward nor revenue.
  bool paid = format == AdFormat::Rewarded && viewing.completed && !settings_.closeEarly;
  if (paid) {
    AdCallback reward = c;
    reward.kind = AdCallback::Kind::ReceivedReward;
    reward.rewardLabel = "coins";
    reward.rewardAmount = 1;
    Schedule(0, reward);
  }
  // An interstitial earns its revenue however it ended; a rewarded video only together with its
  // reward.
  if (format == AdFormat::Interstitial || paid) {
    AdCallback revenue = c;
    revenue.kind = AdCallback::Kind::RevenuePaid;
    revenue.revenue = format == AdFormat::Interstitial ? INTERSTITIAL_REVENUE : REWARDED_REVENUE;
    Schedule(0, revenue);
  }
  c.kind = AdCallback::Kind::Hidden;
  Schedule(0, c);
}

// ---- Delivery ------------------------------------------------------------------------------

void AdNetwork::Schedule(double delay, AdCallback callback) {
  // The running number keeps answers with the same due time in the order they were asked for.
  timeline_.push_back(Scheduled{Time::realtimeExact + delay, nextOrder_++, std::move(callback)});
}

void AdNetwork::BeginFrame() {
  if (timeline_.empty()) return;
  // The small margin keeps rounding from pushing an answer to the next frame: one asked at 10.0
  // with latency 0.5 counts as due at 10.5.
  const double now = Time::realtimeExact + 1e-9;
  std::stable_sort(timeline_.begin(), timeline_.end(), [](const Scheduled& a, const Scheduled& b) {
    return a.due < b.due || (a.due == b.due && a.order < b.order);
  });
  // After the sort the due answers form the front of the list, so one position splits this frame's
  // batch from the rest.
  auto firstLater = std::find_if(timeline_.begin(), timeline_.end(),
                                 [now](const Scheduled& s) { return s.due > now; });
  std::vector<AdCallback> batch;
  for (auto it = timeline_.begin(); it != firstLater; ++it) {
    const AdCallback& c = it->callback;
    // The network's own state changes as the answer leaves, so a caller asking in the same
    // frame sees the advert ready before the callback has reached it.
    if (c.kind == AdCallback::Kind::SdkInitialized) {
      initializing_ = false;
      initialized_ = true;
    } else if (c.format != AdFormat::Banner && c.kind == AdCallback::Kind::Loaded) {
      Slot& s = SlotOf(c.format);
      s.loading = false;
      s.loaded = true;
    } else if (c.format != AdFormat::Banner && c.kind == AdCallback::Kind::LoadFailed) {
      SlotOf(c.format).loading = false;
    }
    batch.push_back(c);
  }
  timeline_.erase(timeline_.begin(), firstLater);
  Deliver(std::move(batch));
}

void AdNetwork::Deliver(std::vector<AdCallback> batch) {
  std::unique_lock<std::mutex> lock(mutex_);
  batch_ = std::move(batch);
  hasBatch_ = true;
  wake_.notify_all();
  // Holds the frame until the worker clears hasBatch_, which is after its last listener call. A
  // listener that waits for the main thread would therefore block both.
  done_.wait(lock, [this] { return !hasBatch_ || stopping_; });
}

void AdNetwork::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return hasBatch_ || stopping_; });
    // Stopping is tested before the batch is taken, so a batch not yet picked up is dropped.
    if (stopping_) return;
    std::vector<AdCallback> batch = std::move(batch_);
    // The listener is copied and called with the mutex released, so it can call SetListener
    // without locking itself out; a replacement takes effect from the next batch.
    Listener listener = listener_;
    lock.unlock();
    if (listener)
      for (const AdCallback& c : batch) listener(c);
    lock.lock();
    hasBatch_ = false;
    done_.notify_all();
  }
}
