/*
 * Checks when a change of screen asks for an interstitial, using the stored transition count and
 * the manager's request counter. The first transition of an install only sets the count to 1, and
 * later ones ask each time without raising it. With adverts off, neither number moves.
 */
#include "services/interstitial_pacing.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/store/player_prefs.h"
#include "services/applovin_manager.h"
#include "support/test_game.h"

namespace {

// Creates the manager only when there is no instance yet, so the requests are read from the same
// object that receives them.
ApplovinManager& Ads() {
  if (!ApplovinManager::instance) GameObject::Create("Ads")->AddComponent<ApplovinManager>();
  return *ApplovinManager::instance;
}

int Count() {
  return PlayerPrefs::GetInt(InterstitialPacing::COUNT_KEY, 0);
}

}  // namespace

TEST(InterstitialPacing, SkipsTheFirstTransitionOfAnInstallThenAsksEveryTime) {
  TestGame game;
  ApplovinManager& ads = Ads();
  PlayerPrefs::DeleteKey(InterstitialPacing::COUNT_KEY);
  int before = ads.interstitialRequests;

  EXPECT_FALSE(InterstitialPacing::CountTransition(false));
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(ads.interstitialRequests, before);
  for (int transition = 2; transition <= 4; ++transition) {
    SCOPED_TRACE(transition);
    EXPECT_TRUE(InterstitialPacing::CountTransition(false));
    EXPECT_EQ(Count(), 1);
    // Transition 2 makes the first request and transition 4 the third, hence the minus one.
    EXPECT_EQ(ads.interstitialRequests, before + transition - 1);
  }
}

TEST(InterstitialPacing, AdsSwitchedOffNeitherCountNorAsk) {
  TestGame game;
  ApplovinManager& ads = Ads();
  int before = ads.interstitialRequests;
  for (int stored : {0, 1}) {
    SCOPED_TRACE(stored);
    PlayerPrefs::SetInt(InterstitialPacing::COUNT_KEY, stored);
    EXPECT_FALSE(InterstitialPacing::CountTransition(true));
    EXPECT_EQ(Count(), stored);
    EXPECT_EQ(ads.interstitialRequests, before);
  }
  // Switched on again, a stored 1 asks at once.
  EXPECT_TRUE(InterstitialPacing::CountTransition(false));
  EXPECT_EQ(ads.interstitialRequests, before + 1);
}
