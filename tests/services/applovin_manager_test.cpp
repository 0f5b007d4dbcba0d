// ApplovinManager over the game's own network: the devices it stays off on, the callbacks it
// hands to the main thread, the one-minute interstitial gate on real time, the back-off after
// failed loads, and the switches that stop interstitials and the banner but not rewarded videos.

#include "services/applovin_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/ad_network.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/store/player_prefs.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "support/test_game.h"

namespace {

// The cases sit on both sides of each limit. Android 8 is refused at 2048 and accepted at 3072,
// Android 13 is refused at 1536 and accepted at 1537, and at 2048 Android 9 is refused where
// Android 10 passes. API 23 and below is refused even with 8192, while a system string that is not
// Android passes.
TEST(ApplovinDevices, LowMemoryAndOldSystemsStayOff) {
  struct Case {
    int memory;
    const char* os;
    bool excluded;
  };
  const Case cases[] = {
      {2048, "Android OS 8.0.0 / API-26 (OPR6)", true},
      {3072, "Android OS 8.0.0 / API-26 (OPR6)", false},
      {1536, "Android OS 13 / API-33", true},
      {1537, "Android OS 13 / API-33", false},
      {8192, "Android OS 6.0 / API-23", true},
      {8192, "Android OS 5.1 / API-22", true},
      {2048, "Android OS 9 / API-28", true},
      {2048, "Android OS 10 / API-29", false},
      {16000, "Linux 6.1.0-18-amd64 (x86_64)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.memory) + " " + c.os);
    EXPECT_EQ(ApplovinManager::DeviceExcluded(c.memory, c.os), c.excluded);
  }
}

// The delay doubles from one second and stops at 64: the seventh failure gives 64 and the eighth
// stays there. Failures are counted from 1, hence the n - 1 into the table.
TEST(ApplovinRetry, FailedLoadsWaitLongerEachTimeUpToAMinute) {
  const float expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(ApplovinManager::RetryDelay(n), expected[n - 1]) << n;
}

// Each test calls Start to install the network and create the manager, then moves the clock with
// the game and reads the events that were heard. The network, the event handlers and the device
// override are static, so they outlive a test unless TearDown removes them.
class ApplovinTest : public ::testing::Test {
 protected:
  // Held by pointer so that a test can replace the game halfway and TearDown can end it before the
  // network is uninstalled.
  std::unique_ptr<TestGame> game = std::make_unique<TestGame>();
  // Borrowed from the object that Start creates. After game.reset() it must not be used until
  // Start has run again.
  ApplovinManager* ads = nullptr;
  /// Every advert event heard, with the real second and whether it came on this thread.
  struct Heard {
    std::string name;
    double at;
    bool mainThread;
  };
  std::vector<Heard> events;
  std::thread::id mainThread = std::this_thread::get_id();

  // The handler goes first because it writes into this fixture's events. The game, and the manager
  // with it, then ends before the network it talks to is uninstalled.
  void TearDown() override {
    ApplovinManager::OnAdEvent.Remove(this);
    ApplovinManager::deviceOverride = {};
    game.reset();
    AdNetwork::Uninstall();
  }

  /// The network with these settings, instant adverts, and the manager started on a device.
  void Start(AdNetworkSettings s = {}, AdDevice device = {8192, "Android OS 13 / API-33"}) {
    // The device, the network and the listener are all in place before the component is added, so
    // the manager finds them from its first frame and its earliest events are heard too.
    ApplovinManager::deviceOverride = std::move(device);
    AdNetwork::SetPresenter(nullptr);
    AdNetwork::Install(s);
    ApplovinManager::OnAdEvent.Add(
        this, Event<std::string, std::string>::Handler([this](std::string name, std::string) {
          events.push_back({name, Time::realtimeExact, std::this_thread::get_id() == mainThread});
        }));
    ads = GameObject::Create("Ads")->AddComponent<ApplovinManager>();
    game->RunFrames(1);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (const Heard& h : events) n.push_back(h.name);
    return n;
  }
  std::vector<double> TimesOf(const std::string& name) const {
    std::vector<double> t;
    for (const Heard& h : events)
      if (h.name == name) t.push_back(h.at);
    return t;
  }
};

TEST_F(ApplovinTest, StartsTheNetworkAndHearsItsCallbacksOnTheMainThreadInOrder) {
  Start();
  // Stopping 0.1 s short of the delay shows that nothing is asked of the network early. The next
  // 1.5 s cover the rest of the delay and the answers to the loads.
  game->RunSeconds(ApplovinManager::INIT_DELAY - 0.1);
  EXPECT_EQ(AdNetwork::Get()->callCount(), 0);
  game->RunSeconds(1.5);
  EXPECT_TRUE(ads->initialized);
  EXPECT_TRUE(ads->interstitialReady);
  EXPECT_TRUE(ads->RewardIsLoaded());
  const std::vector<std::string> expected = {
      "sdk_initialize", "sdk_initialized",     "interstitial_load", "rewarded_load",
      "banner_loaded",  "interstitial_loaded", "rewarded_loaded"};
  EXPECT_EQ(Names(), expected);
  for (const Heard& h : events) EXPECT_TRUE(h.mainThread) << h.name;

  // A watched video: its callbacks in the network's order, the reward by its placement.
  std::vector<int> paid;
  ApplovinManager::OnRewardReceived.Add(this,
                                        Event<int>::Handler([&paid](int p) { paid.push_back(p); }));
  events.clear();
  // The placement has to be set before the video is shown, since the reward is expected to carry
  // this 5.
  Params::adsPlacement(5);
  ads->ShowRewarded();
  game->RunFrames(3);
  ApplovinManager::OnRewardReceived.Remove(this);
  const std::vector<std::string> watched = {
      "rewarded_show", "rewarded_displayed",    "rewarded_received_reward",
      "rewarded_paid", "rewarded_revenue_paid", "rewarded_hidden"};
  std::vector<std::string> names = Names();
  // Events after the six callbacks do not matter here and are cut off. A list that is too short
  // stays short, so a missing callback still fails the comparison.
  names.resize(std::min<size_t>(names.size(), watched.size()));
  EXPECT_EQ(names, watched);
  EXPECT_EQ(paid, std::vector<int>{5});
  for (const Heard& h : events) EXPECT_TRUE(h.mainThread) << h.name;
}

// Android 8 with 2048 is one of the refused pairs in the device table. The manager switches itself
// off, the show calls do nothing, and "ads_off" is the single event it raises.
TEST_F(ApplovinTest, AnExcludedDeviceNeverReachesTheNetwork) {
  Start({}, {2048, "Android OS 8.0.0 / API-26"});
  game->RunSeconds(5);
  EXPECT_FALSE(ads->enabled);
  Params::adsPlacement(5);
  EXPECT_FALSE(ads->RewardIsLoaded());
  EXPECT_FALSE(Params::adReward);
  ads->ShowRewarded();
  ads->ShowInterstitial();
  ads->ShowBanner();
  game->RunSeconds(1);
  EXPECT_EQ(AdNetwork::Get()->callCount(), 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"ads_off"});
}

TEST_F(ApplovinTest, TheInterstitialGateRunsOnRealTimeThroughAPause) {
  Start();
  // The gate starts with the network's initialisation, 2 s in; the game is paused throughout.
  Time::timeScale = 0;
  // With the 2 s start delay and the 60 s gate this is about 61 s in, one second too early. The
  // next 1.5 s reach about 62.5 s, when the first interstitial may show; the second is then
  // refused at about 121.5 s and allowed at about 123 s.
  game->RunSeconds(ApplovinManager::INIT_DELAY + ApplovinManager::INTERSTITIAL_GATE - 1);
  ads->ShowInterstitial();
  EXPECT_TRUE(ApplovinManager::stats.interstitials.empty());
  game->RunSeconds(1.5);
  ads->ShowInterstitial();
  ASSERT_EQ(ApplovinManager::stats.interstitials.size(), 1u);
  // The next one waits a full minute again, though one is loaded meanwhile.
  game->RunSeconds(ApplovinManager::INTERSTITIAL_GATE - 1);
  EXPECT_TRUE(ads->interstitialReady);
  ads->ShowInterstitial();
  EXPECT_EQ(ApplovinManager::stats.interstitials.size(), 1u);
  game->RunSeconds(1.5);
  ads->ShowInterstitial();
  ASSERT_EQ(ApplovinManager::stats.interstitials.size(), 2u);
  EXPECT_GE(ApplovinManager::stats.interstitials[1] - ApplovinManager::stats.interstitials[0],
            ApplovinManager::INTERSTITIAL_GATE);
  // A rewarded video closes the gate too.
  game->RunSeconds(ApplovinManager::INTERSTITIAL_GATE + 1);
  // More than a minute has passed since the second interstitial, so only the video shown here can
  // explain why the next request is refused.
  ads->ShowRewarded();
  game->RunFrames(3);
  ads->ShowInterstitial();
  EXPECT_EQ(ApplovinManager::stats.interstitials.size(), 2u);
  // Game time has hardly moved over several minutes of real time, so the gate cannot have been
  // measured with it.
  EXPECT_LT(Time::time, 0.1f);
  Time::timeScale = 1;
}

TEST_F(ApplovinTest, FailedLoadsAreTriedAgainAfterAGrowingPause) {
  AdNetworkSettings none;
  // With a fill rate of 0 no load is ever filled, so the back-off keeps growing and is never reset
  // by a success.
  none.fillRate = 0;
  Start(none);
  // Nine failures need 1+2+4+8+16+32+64+64 = 191 s of back-off, plus the start delay and nine
  // latencies, so 260 s leaves room.
  game->RunSeconds(260);
  std::vector<double> fails = TimesOf("rewarded_load_failed");
  ASSERT_GE(fails.size(), 9u);
  // Between two answers: the back-off, then the network's latency. Frames round to 1/60 s.
  const double waits[] = {1, 2, 4, 8, 16, 32, 64, 64};
  for (size_t i = 0; i < 8; ++i)
    EXPECT_NEAR(fails[i + 1] - fails[i], waits[i] + none.latency, 0.05) << i;
  // Asking for a video during a back-off asks the network for nothing more.
  int calls = AdNetwork::Get()->callCount();
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(ads->RewardIsLoaded());
  EXPECT_EQ(AdNetwork::Get()->callCount(), calls);
}

TEST_F(ApplovinTest, TheSwitchesStopInterstitialsAndTheBannerButNotRewardedVideos) {
  struct Case {
    const char* name;
    bool playerOff, noAds, deactivated;
  };
  const Case cases[] = {{"player's switch", true, false, false},
                        {"noads", false, true, false},
                        {"adsDesactivate", false, false, true},
                        {"all on", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old game is dropped before the new one is built. Assigning directly would construct the
    // second while the first is still alive.
    game.reset();
    game = std::make_unique<TestGame>();
    events.clear();
    // The three switches are set after the new game exists and before Start, so the manager meets
    // them from its first frame.
    ApplovinManager::SetPlayerAllowsInterstitials(!c.playerOff);
    if (c.noAds) PlayerPrefs::SetInt(ApplovinManager::NO_ADS_KEY, 1);
    RecordAssets::Game().adsDesactivate = c.deactivated;
    Start();
    game->RunSeconds(ApplovinManager::INIT_DELAY + ApplovinManager::INTERSTITIAL_GATE + 1);
    bool allowed = !c.playerOff && !c.noAds && !c.deactivated;
    ads->ShowBanner();
    ads->ShowInterstitial();
    EXPECT_EQ(ApplovinManager::stats.bannersShown, allowed ? 1 : 0);
    EXPECT_EQ(ApplovinManager::stats.interstitials.size(), allowed ? 1u : 0u);
    EXPECT_EQ(AdNetwork::Get()->bannerVisible(), allowed);
    Params::adsPlacement(4);
    ads->ShowRewarded();
    game->RunFrames(3);
    // The video is paid in each of the four cases, whatever the switches say; only the banner and
    // the interstitial depend on them.
    EXPECT_EQ(ApplovinManager::stats.rewardedPaid[4], 1);
    nlohmann::json dump = nlohmann::json::parse(ApplovinManager::StatsJson());
    // Placements are object keys in the dump, and JSON keys are strings, hence "4" and not 4.
    EXPECT_EQ(dump["rewarded"]["asked"]["4"], 1);
    EXPECT_EQ(dump["rewarded"]["shown"]["4"], 1);
    EXPECT_EQ(dump["rewarded"]["paid"]["4"], 1);
    EXPECT_EQ(dump["interstitials"].size(), allowed ? 1u : 0u);
    // Switching off later takes the banner down at once.
    ApplovinManager::SetPlayerAllowsInterstitials(false);
    EXPECT_FALSE(AdNetwork::Get()->bannerVisible());
    // The stored keys and the record's flag are cleared so that the next case begins with
    // everything on. The handler is removed as well because Start adds it again.
    PlayerPrefs::DeleteKey(ApplovinManager::NO_ADS_KEY);
    PlayerPrefs::DeleteKey(ApplovinManager::PLAYER_SWITCH_KEY);
    RecordAssets::Game().adsDesactivate = false;
    ApplovinManager::OnAdEvent.Remove(this);
  }
}

}  // namespace
