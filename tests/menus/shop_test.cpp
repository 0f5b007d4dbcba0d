// The shop window: coin packs, box purchases and their flight, tabs, opening and closing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menus/dont_enought_coins.h"
#include "menus/header_ui.h"
#include "menus/menu_test_support.h"
#include "menus/scroll_boosters.h"
#include "menus/shop.h"
#include "menus/shop_coins.h"
#include "menus/shop_loot_boxes.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "sound/sound_manager.h"
#include "state/catalogues.h"
#include "state/daily_rewards_events.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"
#include "state/shop_database.h"

namespace {

using Sound = SoundManager::Sound;

/// The record as each save saw it.
struct SavedState {
  // SetUp fills this by position from the record, so the order of the members must match that
  // list: coins, diamonds, then the small, medium and large box counts.
  float coins, diamonds;
  int small, medium, large;
};

// Loads the real hangar for each test and listens for saves and shortfalls. The scene pointers
// hold only until the next scene load, so a test that changes scene has to look its objects up
// again.
class ShopWindow : public ::testing::Test {
 protected:
  TestGame game;
  Shop* shop = nullptr;
  ShopCoins* coins = nullptr;
  ShopLootBoxes* boxes = nullptr;
  HeaderUI* header = nullptr;
  std::vector<SavedState> saves;
  std::vector<std::string> shortfalls;

  Game_Database& Game() { return RecordAssets::Game(); }

  // The record is reset before the load so that the scene is built from authored values. The
  // listeners are added only after the scene has run for 1.5 seconds, so saves made while it
  // starts are not counted.
  void SetUp() override {
    RecordAssets::ResetToAuthored();
    game.Load("Hangar");
    game.RunSeconds(1.5);
    shop = FindInScene<Shop>();
    coins = FindInScene<ShopCoins>();
    boxes = FindInScene<ShopLootBoxes>();
    header = FindInScene<HeaderUI>();
    ASSERT_TRUE(shop && coins && boxes && header);
    // The fixture's address is the key, and TearDown removes by the same key. The lambda captures
    // this, so a listener left behind would write into a destroyed fixture.
    GameDataManager::OnSaveData.Add(this, [this] {
      const Game_Database& g = Game();
      saves.push_back(
          {g.coins, g.diamonds, g.smallLootBoxCount, g.mediumLootBoxCount, g.largeLootBoxCount});
    });
    DontEnoughtCoins::OpenDontEnoughtCoinsWindow.Add(
        this, [this](std::string currency) { shortfalls.push_back(currency); });
  }
  void TearDown() override {
    GameDataManager::OnSaveData.Remove(this);
    DontEnoughtCoins::OpenDontEnoughtCoinsWindow.Remove(this);
    RecordAssets::ResetToAuthored();
  }

  // Searches only below the shop window, so an object of the same name elsewhere in the scene
  // cannot match. A missing name records a failure and returns null.
  GameObject* Named(const std::string& name) {
    GameObject* go = FindIn(shop->uiShopWindow.get(), name);
    EXPECT_NE(go, nullptr) << name;
    return go;
  }
  // Sends a pointer tap to the button's rectangle instead of calling its handler. With a missing
  // object the tap is skipped, as Named has already recorded the failure.
  void TapOn(const std::string& name) {
    if (GameObject* go = Named(name)) Tap(game, RectOf(go->GetComponent<Button>()));
  }
  // A null object or one without a Text gives an empty string, so the caller's comparison fails
  // instead of crashing.
  std::string TextOf(GameObject* go) {
    Text* t = go ? go->GetComponentInChildren<Text>() : nullptr;
    return t ? t->text : "";
  }
};

TEST_F(ShopWindow, CoinPacksExchangeExactlyWhatTheTableSays) {
  struct Case {
    float diamonds;
    int pack;
    float coinsGained;
    float diamondsLeft;
  };
  // Pack n: 25 -> 1000, 50 -> 2400, 100 -> 7000; short or unknown packs change nothing.
  const Case cases[] = {
      {49, 2, 0, 49},   {49, 1, 1000, 24}, {100, 3, 7000, 0}, {99, 3, 0, 99},   {50, 2, 2400, 0},
      {25, 1, 1000, 0}, {24, 1, 0, 24},    {500, 0, 0, 500},  {500, 4, 0, 500},
  };
  // Worked rows: 49 diamonds and pack 1 give 300 + 1000 = 1300 coins and leave 49 - 25 = 24; the
  // same 49 are one short of pack 2, so both balances stay.
  for (const Case& c : cases) {
    SCOPED_TRACE("pack " + std::to_string(c.pack) + " with " + std::to_string(c.diamonds));
    Game().coins = 300;
    Game().diamonds = c.diamonds;
    // Cleared for each row, so the size checked below counts the saves of this purchase alone.
    saves.clear();
    coins->BuyCoins(c.pack);
    EXPECT_EQ(Game().coins, 300 + c.coinsGained);
    EXPECT_EQ(Game().diamonds, c.diamondsLeft);
    EXPECT_EQ(saves.size(), c.coinsGained > 0 ? 1u : 0u);
    // Balances are written straight into the record here, which does not tell the header. Only a
    // purchase that goes through refreshes it, so a refused row may still show an older balance.
    if (c.coinsGained > 0) {
      EXPECT_EQ(header->textCoins->text, HeaderUI::BalanceText(Game().coins));
    }
  }
  // A short pack is only ignored: the not-enough window is for boxes and the hangar.
  EXPECT_TRUE(shortfalls.empty());
}

TEST_F(ShopWindow, EachPackGrantsTheAmountItShows) {
  // The header's coin button opens the real shop on its coins page.
  Tap(game, RectOf(header->buttonOpenShopCoins.get()));
  ASSERT_TRUE(shop->IsOpen());
  ASSERT_TRUE(shop->uiShopCoins->activeInHierarchy());
  const Shop_Database& prices = Catalogues::Shared().Shop_DB;
  // Packs are numbered from 1. The balance is set from the price on the label, so ending at zero
  // proves that the price shown is the price charged.
  for (int pack = 1; pack <= SHOP_COIN_PACKS; ++pack) {
    SCOPED_TRACE(pack);
    const std::string name = "Pack " + std::to_string(pack);
    std::string shown = TextOf(FindIn(Named(name), "Amount"));
    std::string price = TextOf(FindIn(Named(name), "Price"));
    EXPECT_EQ(price, std::to_string(prices.Pack(pack)->Diamonds));
    Game().coins = 0;
    Game().diamonds = static_cast<float>(std::stoi(price));
    TapOn("Buy Pack " + std::to_string(pack));
    EXPECT_EQ(HeaderUI::BalanceText(Game().coins), shown);
    EXPECT_EQ(Game().diamonds, 0);
  }
  // Coins are zeroed before each pack, so this is the grant of the last pack alone and not a sum.
  EXPECT_EQ(Game().coins, 7000);
}

TEST_F(ShopWindow, ABoughtBoxIsPaidCountedAndSavedAtTheTapAndCountedInOnArrival) {
  struct Case {
    int index;
    // A pointer to member lets each row name the saved count its box must raise; it is read below
    // as saves[0].*c.count.
    int SavedState::*count;
  };
  const Case cases[] = {{0, &SavedState::small}, {1, &SavedState::medium}, {2, &SavedState::large}};
  Tap(game, RectOf(header->buttonOpenShopLootBoxes.get()));
  ASSERT_TRUE(shop->uiShopLootBoxes->activeInHierarchy());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    int price = Catalogues::Shared().Shop_DB.Box(c.index)->Price;
    EXPECT_EQ(TextOf(FindIn(Named("Box " + std::to_string(c.index)), "Price")),
              std::to_string(price));
    // Exactly the balance buys the box and leaves nothing.
    Game().diamonds = static_cast<float>(price);
    Game().smallLootBoxCount = Game().mediumLootBoxCount = Game().largeLootBoxCount = 0;
    // The counts were just zeroed behind the header's back. Without this refresh the label would
    // still say "1" from the row before and the in-flight check would fail.
    HeaderUI::OnChangeLootBoxHeaderUI();
    saves.clear();
    TapOn("Buy Box " + std::to_string(c.index));
    // The tap already holds the box and the price in one save.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].diamonds, 0);
    EXPECT_EQ(saves[0].*c.count, 1);
    // A sum of one shows that no box of another size was credited along with the right one.
    EXPECT_EQ(saves[0].small + saves[0].medium + saves[0].large, 1);
    EXPECT_EQ(Game().diamonds, 0);
    // In flight the header still shows the boxes before it; on arrival it counts it in.
    EXPECT_EQ(boxes->boxesInFlight(), 1);
    // The record already holds the box at this point; only the label waits for the landing.
    EXPECT_EQ(header->textLootBoxes->text, "0");
    // The extra 0.2 seconds leave room for the frame in which the box lands.
    game.RunSeconds(ShopLootBoxes::FLIGHT_SECONDS + 0.2);
    EXPECT_EQ(boxes->boxesInFlight(), 0);
    EXPECT_EQ(HeaderUI::lootBoxesCountingIn, 0);
    EXPECT_EQ(header->textLootBoxes->text, "1");
    // Still the one save from the tap: landing changes what is shown, not what is stored.
    EXPECT_EQ(saves.size(), 1u);
  }
  EXPECT_TRUE(shortfalls.empty());
}

TEST_F(ShopWindow, ABoxShortOfDiamondsOpensTheNotEnoughWindowAndSpendsNothing) {
  shop->OpenShopWindow(Shop::PAGE_LOOT_BOXES);
  int price = Catalogues::Shared().Shop_DB.Box(1)->Price;
  // One diamond under the price is the smallest whole shortfall.
  Game().diamonds = static_cast<float>(price - 1);
  TapOn("Buy Box 1");
  // Comparing the whole list also proves that the event fired exactly once.
  EXPECT_EQ(shortfalls, std::vector<std::string>{"Diamonds"});
  DontEnoughtCoins* window = FindInScene<DontEnoughtCoins>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsOpen());
  EXPECT_EQ(Game().diamonds, price - 1);
  EXPECT_EQ(Game().mediumLootBoxCount, 0);
  EXPECT_TRUE(saves.empty());
  EXPECT_EQ(boxes->boxesInFlight(), 0);
}

TEST_F(ShopWindow, LeavingMidFlightKeepsTheBoxAndClearsTheCountingIn) {
  shop->OpenShopWindow(Shop::PAGE_LOOT_BOXES);
  Game().diamonds = 1000;
  // No frame runs between the two purchases and the load, so both boxes are still in flight when
  // the scene goes.
  boxes->BuyLootBox(2);
  boxes->BuyLootBox(2);
  EXPECT_EQ(HeaderUI::lootBoxesCountingIn, 2);
  game.Load("MainMenu");
  // The counter is static and outlives the scene. Left at 2, it would keep the new scene's header
  // from showing boxes that are already owned.
  EXPECT_EQ(HeaderUI::lootBoxesCountingIn, 0);
  EXPECT_EQ(Game().largeLootBoxCount, 2);
  game.RunSeconds(1);
  EXPECT_EQ(FindInScene<HeaderUI>()->textLootBoxes->text, "2");
}

TEST_F(ShopWindow, TabsShowTheirPageAndDrawTheChosenTabOverTheFrame) {
  shop->OpenShopWindow(Shop::PAGE_COINS);
  Transform* frame = shop->imageWindowShop.get();
  // Later siblings are drawn over earlier ones, so the chosen tab must come after the frame and
  // the other tab before it. The second child of a tab is active only while that tab is chosen.
  auto check = [&](bool coinsShown) {
    EXPECT_EQ(shop->uiShopCoins->activeSelf(), coinsShown);
    EXPECT_EQ(shop->uiShopLootBoxes->activeSelf(), !coinsShown);
    Button* chosen = (coinsShown ? shop->buttonCoins : shop->buttonLootBoxes).get();
    Button* other = (coinsShown ? shop->buttonLootBoxes : shop->buttonCoins).get();
    EXPECT_GT(chosen->transform()->GetSiblingIndex(), frame->GetSiblingIndex());
    EXPECT_LT(other->transform()->GetSiblingIndex(), frame->GetSiblingIndex());
    EXPECT_TRUE(chosen->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(other->transform()->GetChild(1)->gameObject()->activeSelf());
  };
  check(true);
  TapOn("Shop Tab Loot Boxes");
  check(false);
  // A name that is no page keeps the page shown.
  shop->OpenShopWindow("Diamonds");
  // The loot box page was showing, so falling back to the coins page on an unknown name would fail
  // here.
  check(false);
  TapOn("Shop Tab Coins");
  check(true);
}

TEST_F(ShopWindow, OpeningClosesTheBoosterWindowAndClosingRunsTheDailyCheck) {
  GlobalManager* global = GlobalManager::Instance.get();
  ASSERT_NE(global, nullptr);
  int dailyChecks = 0;
  DailyRewardsEvents::OnTimeFromServerLoaded.Add(&dailyChecks, [&] { ++dailyChecks; });
  ScrollBoosters* boosters = FindInScene<ScrollBoosters>();
  ScrollBoosters::OnOpenBoosterWindow();
  game.RunFrames(1);
  ASSERT_TRUE(boosters->windowOpen());

  shop->OpenShopWindow(Shop::PAGE_COINS);
  EXPECT_FALSE(boosters->windowOpen());
  EXPECT_TRUE(global->isShopWindowOpened);
  // Set by hand so that closing finds the server time loaded; it is put back to false at the end
  // of the test.
  global->dateTimeLoaded = true;
  // Counting from here leaves out checks that ran before the tap on the close button.
  int before = dailyChecks;
  TapOn("Shop Close");
  EXPECT_FALSE(shop->IsOpen());
  EXPECT_FALSE(global->isShopWindowOpened);
  EXPECT_EQ(dailyChecks, before + 1);

  // Cancel closes it too.
  shop->OpenShopWindow(Shop::PAGE_LOOT_BOXES);
  game.RunFrames(1);
  // Press and release each get a frame of their own, so the shop sees the key go down and the key
  // is not left held.
  Input::Press("Cancel");
  game.RunFrames(1);
  Input::Release("Cancel");
  game.RunFrames(1);
  EXPECT_FALSE(shop->IsOpen());
  EXPECT_FALSE(global->isShopWindowOpened);
  global->dateTimeLoaded = false;
  DailyRewardsEvents::OnTimeFromServerLoaded.Remove(&dailyChecks);
}

TEST_F(ShopWindow, EachStepPlaysItsSound) {
  // The table only stores the actions; each runs when the loop reaches its row. Two rows buy the
  // same box because one purchase plays two sounds, the click and the take-off.
  struct Case {
    const char* name;
    std::function<void()> act;
    Sound sound;
    float volume;
  };
  DontEnoughtCoins* window = FindInScene<DontEnoughtCoins>();
  const Case cases[] = {
      {"tab", [&] { TapOn("Shop Tab Loot Boxes"); }, Sound::buttonClick, 0.3f},
      {"coin pack", [&] { coins->BuyCoins(1); }, Sound::purchaseDone, 1},
      {"box bought", [&] { boxes->BuyLootBox(0); }, Sound::buttonClick, 0.2f},
      {"box takes off", [&] { boxes->BuyLootBox(0); }, Sound::lootBoxGet, 0.5f},
      {"box lands",
       [&] {
         // Just past the landing: late enough for its sound to have started, early enough for it
         // to be still playing.
         boxes->BuyLootBox(0);
         game.RunSeconds(ShopLootBoxes::FLIGHT_SECONDS + 0.05);
       },
       Sound::lootBoxAdd, 0.5f},
      {"shop closed", [&] { TapOn("Shop Close"); }, Sound::buttonClickExit, 0.3f},
      {"not-enough window to the shop",
       [&] {
         window->Open("Coins");
         window->GoToShop();
       },
       Sound::buttonClick, 0.3f},
      {"not-enough window closed",
       [&] {
         window->Open("Coins");
         window->Close();
       },
       Sound::buttonClickExit, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows leave the shop closed or on another page, so each starts by opening it on coins. This
    // comes before the wait, which lets any sound of the opening end as well.
    shop->OpenShopWindow(Shop::PAGE_COINS);
    Game().diamonds = 1000;
    // Let the sounds of the step before end.
    game.RunSeconds(3);
    c.act();
    // A list of one volume demands that the sound plays once, at that volume.
    EXPECT_EQ(Playing(c.sound), std::vector<float>{c.volume});
  }
}

}  // namespace
