// The promotion cards the game's ad network shows: closable only after their countdown, game
// time standing still while they are up, and the way they were closed reported once.

#include "content/ad_cards.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace {

// Each card format gets its own game, and ended and reports start afresh for each case, so the
// single report expected at the end belongs to that format alone. ended stays empty until the
// callback runs, which tells a card not yet closed from one closed without completion.
TEST(AdCards, ACardMayBeClosedOnlyAfterItsCountdownAndStopsGameTimeMeanwhile) {
  struct Case {
    AdFormat format;
    float seconds;
    const char* firstCount;
  };
  const Case cases[] = {{AdFormat::Interstitial, AdCards::INTERSTITIAL_SECONDS, "2"},
                        {AdFormat::Rewarded, AdCards::REWARDED_SECONDS, "5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    TestGame game;
    game.RunFrames(1);
    std::optional<AdViewing> ended;
    int reports = 0;
    AdCards::Shared().ShowFullScreen(c.format, [&](AdViewing v) {
      ended = v;
      ++reports;
    });
    GameObject* card = AdCards::OpenCard();
    ASSERT_NE(card, nullptr);
    game.RunFrames(2);
    AdCard* view = card->GetComponentInChildren<AdCard>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->countdown->text, c.firstCount);
    EXPECT_EQ(Time::timeScale, 0);
    // Escape and the close button do nothing until the countdown is over.
    game.RunSeconds(c.seconds - 0.2);
    EXPECT_FALSE(view->closeButton->gameObject()->activeSelf());
    // Hiding the button is not enough: Press is called on it directly, and the card must still
    // refuse to close.
    view->closeButton->Press();
    EXPECT_FALSE(ended.has_value());
    // This passes the end by about 0.1 seconds (-0.2 + 0.3). The countdown has to run on although
    // timeScale is 0, so it cannot be measured in scaled game time.
    game.RunSeconds(0.3);
    ASSERT_TRUE(view->closeButton->gameObject()->activeSelf());
    // Pressed before closing, because the one report made on closing must carry clicked as well as
    // completed.
    view->moreButton->Press();
    view->closeButton->Press();
    ASSERT_TRUE(ended.has_value());
    EXPECT_TRUE(ended->completed);
    EXPECT_TRUE(ended->clicked);
    EXPECT_EQ(Time::timeScale, 1);
    game.RunFrames(2);
    EXPECT_EQ(AdCards::OpenCard(), nullptr);
    EXPECT_EQ(reports, 1);
  }
}

TEST(AdCards, TheBannerIsOneStripThatComesAndGoes) {
  TestGame game;
  game.RunFrames(1);
  AdCards::Shared().SetBannerVisible(true, 320);
  // Asking again for a banner that is already up must not add a second strip.
  AdCards::Shared().SetBannerVisible(true, 320);
  game.RunFrames(1);
  ASSERT_NE(AdCards::Banner(), nullptr);
  EXPECT_EQ(game.Count<AdCard>(), 0);
  int strips = 0;
  for (auto& root : Engine::Get().roots()) strips += root->name == "Ad Banner";
  EXPECT_EQ(strips, 1);
  AdCards::Shared().SetBannerVisible(false, 320);
  game.RunFrames(1);
  EXPECT_EQ(AdCards::Banner(), nullptr);
}

}  // namespace
