// The not-enough window: every purchase that falls short opens it for its currency, its shop
// button opens the matching shop page, and its video pays once in whichever scene it is in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menus/buy_tank.h"
#include "menus/dont_enought_coins.h"
#include "menus/hangar_manager.h"
#include "menus/header_ui.h"
#include "menus/menu_test_support.h"
#include "menus/scroll_boosters.h"
#include "menus/shop.h"
#include "menus/shop_loot_boxes.h"
#include "menus/story_mode_scroll.h"
#include "menus/upgrade_tanks.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/applovin_manager.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

namespace {

// The reference is to the shared record itself, so a write such as coins = 0 reaches the menus at
// once and lasts until ResetToAuthored.
Game_Database& Game() {
  return RecordAssets::Game();
}

class NotEnough : public ::testing::Test {
 protected:
  TestGame game;
  // Found again by each Enter, since a load builds the scene's objects anew. Named and TapOn read
  // it, so Enter has to come first.
  DontEnoughtCoins* window = nullptr;
  // Runs on across the passes of a looped test, which is why those set it back to zero after
  // Enter.
  int saves = 0;

  void SetUp() override { RecordAssets::ResetToAuthored(); }
  void TearDown() override {
    // The event is static and outlives the fixture, while the handler captures this, so it has to
    // be taken off here. That also covers a looped case that left early on a failed assertion,
    // before its own Remove.
    GameDataManager::OnSaveData.Remove(this);
    if (ApplovinManager* ads = ApplovinManager::instance.get()) ads->rewardedReady = false;
    RecordAssets::ResetToAuthored();
  }

  void Enter(const std::string& scene) {
    game.Load(scene);
    // Gives the scene's controllers time to start before a test opens windows or reads balances.
    game.RunSeconds(1.5);
    window = FindInScene<DontEnoughtCoins>();
    ASSERT_NE(window, nullptr);
    // Added last, so saves made while the scene starts are not counted. The looped tests take it
    // off at the end of a pass, before the next Enter adds it again.
    GameDataManager::OnSaveData.Add(this, [this] { ++saves; });
  }
  // The search goes through inactive children too, so it also finds a button that is hidden for
  // the current currency. A missing name is recorded as a failure and returned as null, which
  // TapOn skips instead of crashing.
  GameObject* Named(const std::string& name) {
    GameObject* go = FindIn(window->uiWindowDontEnoughtCoins.get(), name);
    EXPECT_NE(go, nullptr) << name;
    return go;
  }
  void TapOn(const std::string& name) {
    if (GameObject* go = Named(name)) Tap(game, RectOf(go->GetComponent<Button>()));
  }
};

// Each case gets a fresh scene and empty balances, makes one purchase it cannot pay for, then
// checks the window, the untouched balances and the close button.
TEST_F(NotEnough, EveryShortPurchaseOpensTheWindowForItsCurrency) {
  struct Case {
    const char* name;
    const char* scene;
    // Called only after Enter, so its FindInScene lookups see the scene of this case.
    std::function<void()> shortPurchase;
    const char* currency;
  };
  const Case cases[] = {
      {"roster: open a closed tank", "Hangar",
       [] {
         Game().selectedTank = 2;
         FindInScene<BuyTank>()->OpenOrBuyTank();
       },
       "Diamonds"},
      {"roster: buy an open tank", "Hangar",
       [] {
         Game().selectedTank = 2;
         // The call is the same as in the case above; only this flag differs. Tank 2 closed falls
         // short of diamonds, tank 2 open falls short of coins.
         Game().tankItems[2].isOpened = true;
         FindInScene<BuyTank>()->OpenOrBuyTank();
       },
       "Coins"},
      {"tank upgrade", "Hangar", [] { FindInScene<UpgradeTanks>()->UpgradePower(); }, "Coins"},
      {"booster buy", "Hangar",
       [] {
         ScrollBoosters::OnOpenBoosterWindow();
         FindInScene<ScrollBoosters>()->BuyBooster();
       },
       "Diamonds"},
      {"booster upgrade", "Hangar",
       [] {
         // Marks the booster as owned without paying for it, so that the case falls short at the
         // upgrade and not at the buying.
         Game().tankItems[0].tankBoosters[0].isPurchased = true;
         ScrollBoosters::OnOpenBoosterWindow();
         FindInScene<ScrollBoosters>()->UpgradeBooster();
       },
       "Coins"},
      {"arcade entry", "MainMenu", [] { FindInScene<StoryModeScroll>()->SelectArcadeMode(); },
       "Coins"},
      {"shop box", "Hangar", [] { FindInScene<ShopLootBoxes>()->BuyLootBox(0); }, "Diamonds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases leave selectedTank, isOpened and isPurchased changed in the shared record;
    // without the reset the later ones would depend on their order.
    RecordAssets::ResetToAuthored();
    Game().coins = 0;
    Game().diamonds = 0;
    Enter(c.scene);
    saves = 0;
    ASSERT_FALSE(window->IsOpen());
    c.shortPurchase();
    game.RunFrames(1);
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(window->value, c.currency);
    // For "Coins" the coin text and coin button must be active and the diamond pair inactive; for
    // "Diamonds" all four turn round.
    bool coins = std::string(c.currency) == "Coins";
    EXPECT_EQ(window->textDontEnoughtCoins->activeSelf(), coins);
    EXPECT_EQ(window->buttonCoins->activeSelf(), coins);
    EXPECT_EQ(window->textDontEnoughtDiamond->activeSelf(), !coins);
    EXPECT_EQ(window->buttonDiamond->activeSelf(), !coins);
    EXPECT_TRUE(GlobalManager::Instance->isDontEnoughtWindowOpened);
    // A refused purchase must neither take the balance below zero nor save anything.
    EXPECT_EQ(Game().coins, 0);
    EXPECT_EQ(Game().diamonds, 0);
    EXPECT_EQ(saves, 0);
    // The window is in front of whatever fell short.
    Transform* shade = window->uiWindowDontEnoughtCoins->transform();
    // Later siblings are drawn over earlier ones, so the window has to hold the last index: 4 when
    // the parent has five children.
    EXPECT_EQ(shade->GetSiblingIndex(), shade->parent()->childCount() - 1);
    TapOn("Not Enough Close");
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(GlobalManager::Instance->isDontEnoughtWindowOpened);
    GameDataManager::OnSaveData.Remove(this);
  }
}

TEST_F(NotEnough, TheShopButtonOpensTheShopOnThePageOfTheCurrency) {
  Enter("Hangar");
  Shop* shop = FindInScene<Shop>();
  ASSERT_NE(shop, nullptr);
  // Leaves the shop on the loot box page, so the coin page seen below can only come from the
  // window's button and not from the shop's last state.
  shop->OpenShopWindow(Shop::PAGE_LOOT_BOXES);
  shop->CloseShopWindow();

  DontEnoughtCoins::OpenDontEnoughtCoinsWindow("Coins");
  TapOn("Go To Shop");
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(GlobalManager::Instance->isDontEnoughtWindowOpened);
  ASSERT_TRUE(shop->IsOpen());
  EXPECT_TRUE(GlobalManager::Instance->isShopWindowOpened);
  EXPECT_TRUE(shop->uiShopCoins->activeSelf());
  EXPECT_FALSE(shop->uiShopLootBoxes->activeSelf());

  // Short of diamonds from the box page: back to the shop as it was.
  shop->OpenShopWindow(Shop::PAGE_LOOT_BOXES);
  // No balance is set in this test, so it relies on the authored diamonds not covering box 2.
  // Authored data that did cover it would stop the window from opening.
  FindInScene<ShopLootBoxes>()->BuyLootBox(2);
  ASSERT_TRUE(window->IsOpen());
  TapOn("Go To Shop");
  EXPECT_TRUE(shop->IsOpen());
  EXPECT_TRUE(shop->uiShopLootBoxes->activeSelf());
}

TEST_F(NotEnough, CancelClosesIt) {
  Enter("MainMenu");
  DontEnoughtCoins::OpenDontEnoughtCoinsWindow("Diamonds");
  game.RunFrames(1);
  // The press is held over one frame so that the frame's input check can see it, and released
  // afterwards so it does not stay down.
  Input::Press("Cancel");
  game.RunFrames(1);
  Input::Release("Cancel");
  game.RunFrames(1);
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(GlobalManager::Instance->isDontEnoughtWindowOpened);
}

TEST_F(NotEnough, TheVideoButtonWaitsForAVideo) {
  Enter("Hangar");
  ApplovinManager* ads = ApplovinManager::instance.get();
  ASSERT_NE(ads, nullptr);
  // Set before the window opens, because the button's state is checked right after opening, with
  // no frame run in between.
  ads->rewardedReady = false;
  DontEnoughtCoins::OpenDontEnoughtCoinsWindow("Coins");
  Button* video = window->buttonVideo.get();
  EXPECT_FALSE(video->interactable);
  // Zeroed so that a tap that got through would show as a changed placement, besides the request
  // count.
  Params::adsPlacement(0);
  int requests = ads->rewardedRequests;
  TapOn("Not Enough Video");
  EXPECT_EQ(ads->rewardedRequests, requests);
  EXPECT_EQ(Params::adsPlacement(), 0);
  // The window is opened a second time for the new state: this test covers what the button shows
  // on opening, not a video that arrives while the window is up.
  window->CloseWindow();
  ads->rewardedReady = true;
  DontEnoughtCoins::OpenDontEnoughtCoinsWindow("Coins");
  EXPECT_TRUE(video->interactable);
}

// The tap only asks for the video; the test then delivers the reward itself. The balance and the
// save are checked at that moment, the header's figure only after its count has run.
TEST_F(NotEnough, AVideoPaysOnceInEitherSceneAndTheHeaderCountsItIn) {
  struct Case {
    const char* scene;
    const char* currency;
    // The value the tap must leave in Params::adsPlacement: 5 for coins, 4 for diamonds.
    int placement;
  };
  const Case cases[] = {{"Hangar", "Coins", 5},
                        {"Hangar", "Diamonds", 4},
                        {"MainMenu", "Coins", 5},
                        {"MainMenu", "Diamonds", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.currency);
    RecordAssets::ResetToAuthored();
    Game().playerLevel = 4;
    Game().coins = 100;
    Game().diamonds = 10;
    Enter(c.scene);
    saves = 0;
    ApplovinManager* ads = ApplovinManager::instance.get();
    ads->rewardedReady = true;
    DontEnoughtCoins::OpenDontEnoughtCoinsWindow(c.currency);
    int requests = ads->rewardedRequests;
    TapOn("Not Enough Video");
    EXPECT_EQ(Params::adsPlacement(), c.placement);
    EXPECT_EQ(ads->rewardedRequests, requests + 1);
    // The window stays open while the video plays.
    EXPECT_TRUE(window->IsOpen());

    // Stands for the end of the video, so the payout happens exactly here and can be checked
    // without waiting.
    ads->ReciveReward();
    bool coins = c.placement == 5;
    // 3 x level 4 + 12 coins, or 5 diamonds; once, and saved at the payout.
    EXPECT_EQ(Game().coins, coins ? 124 : 100);
    EXPECT_EQ(Game().diamonds, coins ? 10 : 15);
    EXPECT_EQ(saves, 1);
    HeaderUI* header = FindInScene<HeaderUI>();
    Text* shown = (coins ? header->textCoins : header->textDiamonds).get();
    // The record already holds 124 or 15, but the header still shows the old balance because it
    // counts the reward in over time.
    EXPECT_EQ(shown->text, coins ? "100" : "10");
    game.RunSeconds(2.5);
    EXPECT_EQ(shown->text, coins ? "124" : "15");
    // Both counters must be back at zero, with none of the reward left to count in. The save count
    // below stays at 1, so counting in does not save again.
    EXPECT_EQ(HeaderUI::coinsCountingIn, 0);
    EXPECT_EQ(HeaderUI::diamondsCountingIn, 0);
    EXPECT_EQ(saves, 1);
    GameDataManager::OnSaveData.Remove(this);
    ads->rewardedReady = false;
  }
}

}  // namespace
