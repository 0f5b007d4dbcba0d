// The stand-in ad network: its settings text, the latency on the engine's real-time clock, the
// worker thread its callbacks come on, and the order and kinds of answers for each failure.

#include "platform/ads/ad_network.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/time.h"
#include "support/test_game.h"

namespace {

TEST(AdNetworkSettings, ReadsItsTextAndRefusesWhatItDoesNotKnow) {
  struct Case {
    const char* text;
    bool ok;
    double fill, latency;
    bool failLoads, failDisplays, closeEarly;
  };
  // Keys left out keep their defaults, a fill of 1 and a latency of 0.5, and a plus sign joins
  // several failures. Each refused text here must leave the defaults in place and give an error
  // message.
  const Case cases[] = {
      {"", true, 1.0, 0.5, false, false, false},
      {"fill=0.25,latency=2", true, 0.25, 2, false, false, false},
      {"fail=load+close", true, 1.0, 0.5, true, false, true},
      {"latency=0,fail=display", true, 1.0, 0, false, true, false},
      {"fill=1.5", false, 1.0, 0.5, false, false, false},
      {"latency=soon", false, 1.0, 0.5, false, false, false},
      {"fail=sometimes", false, 1.0, 0.5, false, false, false},
      {"speed=3", false, 1.0, 0.5, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AdNetworkSettings s;
    std::string error;
    EXPECT_EQ(AdNetworkSettings::Parse(c.text, &s, &error), c.ok);
    EXPECT_EQ(s.fillRate, c.fill);
    EXPECT_EQ(s.latency, c.latency);
    EXPECT_EQ(s.failLoads, c.failLoads);
    EXPECT_EQ(s.failDisplays, c.failDisplays);
    EXPECT_EQ(s.closeEarly, c.closeEarly);
    EXPECT_EQ(error.empty(), c.ok);
  }
}

/// A running network whose callbacks are written down with their thread and real second.
class AdNetworkTest : public ::testing::Test {
 protected:
  struct Heard {
    AdCallback::Kind kind;
    AdFormat format;
    int errorCode;
    std::thread::id thread;
  };
  TestGame game;
  // Guards heard, which the listener appends to on the network's thread while the test thread
  // copies or clears it.
  std::mutex mutex;
  std::vector<Heard> heard;

  // Runs before the fixture's members are destroyed, which matters because the listener captures
  // this and uses mutex and heard.
  void TearDown() override { AdNetwork::Uninstall(); }

  // Installs a network with these settings and waits out its initialisation, which takes the
  // latency too. Callbacks heard so far are then dropped, so a test sees only the answers to its
  // own calls. It may be called repeatedly in one test.
  AdNetwork& Start(AdNetworkSettings s = {}) {
    AdNetwork::SetPresenter(nullptr);
    AdNetwork::Install(s);
    AdNetwork& net = *AdNetwork::Get();
    net.SetListener([this](const AdCallback& c) {
      std::lock_guard<std::mutex> lock(mutex);
      heard.push_back({c.kind, c.format, c.errorCode, std::this_thread::get_id()});
    });
    net.SetSdkKey("key");
    net.InitializeSdk();
    game.RunSeconds(s.latency + 0.05);
    EXPECT_TRUE(net.IsInitialized());
    std::lock_guard<std::mutex> lock(mutex);
    heard.clear();
    return net;
  }
  std::vector<AdCallback::Kind> Kinds() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<AdCallback::Kind> k;
    for (const Heard& h : heard) k.push_back(h.kind);
    return k;
  }
};

using K = AdCallback::Kind;

TEST_F(AdNetworkTest, AnswersAfterItsLatencyOnAWorkerThreadAndNotWhilePausedLonger) {
  AdNetworkSettings s;
  s.latency = 1.5;
  AdNetwork& net = Start(s);
  // A paused game does not hold the network: latency runs on real time.
  Time::timeScale = 0;
  net.LoadRewardedAd("unit");
  // 1.4 seconds is just short of the 1.5 latency; the further 0.2 makes 1.6 and passes it.
  game.RunSeconds(1.4);
  EXPECT_TRUE(Kinds().empty());
  EXPECT_FALSE(net.IsRewardedAdReady("unit"));
  game.RunSeconds(0.2);
  EXPECT_EQ(Kinds(), std::vector<K>{K::Loaded});
  EXPECT_TRUE(net.IsRewardedAdReady("unit"));
  EXPECT_NE(heard[0].thread, std::this_thread::get_id());
  EXPECT_FALSE(net.IsRewardedAdReady("other unit"));
  // The time scale is static, so it is put back for whatever runs next.
  Time::timeScale = 1;
}

TEST_F(AdNetworkTest, EachFailureModeAnswersAsASdkWould) {
  struct Case {
    const char* name;
    AdNetworkSettings settings;
    AdFormat format;
    std::vector<K> kinds;
    int errorCode;
  };
  AdNetworkSettings plain, noFill, loads, displays, early;
  noFill.fillRate = 0;
  loads.failLoads = true;
  displays.failDisplays = true;
  early.closeEarly = true;
  // The error code belongs to the first callback only, so a failed display expects 0: its first
  // answer is a successful Loaded. An advert closed early brings neither the reward nor the
  // revenue callback.
  const Case cases[] = {
      {"rewarded watched",
       plain,
       AdFormat::Rewarded,
       {K::Loaded, K::Displayed, K::ReceivedReward, K::RevenuePaid, K::Hidden},
       0},
      {"interstitial watched",
       plain,
       AdFormat::Interstitial,
       {K::Loaded, K::Displayed, K::RevenuePaid, K::Hidden},
       0},
      {"no fill",
       noFill,
       AdFormat::Rewarded,
       {K::LoadFailed, K::DisplayFailed},
       AdCallback::NO_FILL},
      {"load fails",
       loads,
       AdFormat::Interstitial,
       {K::LoadFailed, K::DisplayFailed},
       AdCallback::LOAD_ERROR},
      {"display fails", displays, AdFormat::Rewarded, {K::Loaded, K::DisplayFailed}, 0},
      {"closed early", early, AdFormat::Rewarded, {K::Loaded, K::Displayed, K::Hidden}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdNetwork& net = Start(c.settings);
    bool rewarded = c.format == AdFormat::Rewarded;
    if (rewarded)
      net.LoadRewardedAd("unit");
    else
      net.LoadInterstitial("unit");
    game.RunSeconds(c.settings.latency + 0.05);
    // Show is called even after a failed load, which is why those cases expect DisplayFailed after
    // LoadFailed.
    if (rewarded)
      net.ShowRewardedAd("unit");
    else
      net.ShowInterstitial("unit");
    game.RunFrames(2);
    EXPECT_EQ(Kinds(), c.kinds);
    // -999 stands for no callback at all, so an empty list fails the comparison instead of being
    // indexed.
    EXPECT_EQ(heard.empty() ? -999 : heard[0].errorCode, c.errorCode);
    // Shown or failed, the advert is used up.
    EXPECT_FALSE(rewarded ? net.IsRewardedAdReady("unit") : net.IsInterstitialReady("unit"));
  }
}

TEST_F(AdNetworkTest, PartOfTheLoadsGoUnfilledAtTheFillRate) {
  AdNetworkSettings s;
  s.fillRate = 0.5;
  // Without latency an answer is expected within the single frame run after each load.
  s.latency = 0;
  AdNetwork& net = Start(s);
  int filled = 0;
  const int LOADS = 400;
  for (int i = 0; i < LOADS; ++i) {
    net.LoadInterstitial("unit");
    game.RunFrames(1);
    if (net.IsInterstitialReady("unit")) {
      ++filled;
      // Showing uses the advert up, so the next round cannot count it again.
      net.ShowInterstitial("unit");
    }
    game.RunFrames(1);
  }
  // About 200 of 400 should fill, and the limits are 160 and 240. For independent draws the
  // standard deviation is 10, so chance alone very rarely crosses them.
  EXPECT_GT(filled, LOADS * 4 / 10);
  EXPECT_LT(filled, LOADS * 6 / 10);
}

}  // namespace
