// The hangar's booster cells and the booster window, played on the real Hangar scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/hud/ui_manager.h"
#include "menus/booster.h"
#include "menus/dont_enought_coins.h"
#include "menus/header_ui.h"
#include "menus/localized_label.h"
#include "menus/menu_test_support.h"
#include "menus/scroll_boosters.h"
#include "platform/core/game_object.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/booster_database.h"
#include "state/catalogues.h"
#include "state/daily_rewards_events.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"
#include "state/tank_data.h"
#include "support/test_game.h"

namespace {

// Sprite name expected in a cell or slot that holds no booster, or holds a name the catalogue does
// not have.
constexpr const char* EMPTY_ICON = "ui/icon_booster_empty";

// Takes the expected picture from the catalogue instead of spelling it out, so a change of art
// does not break the tests. The name must be in the catalogue, because the index is used without a
// check.
std::string IconOf(const std::string& booster) {
  const Booster_Database& db = Catalogues::Shared().Booster_DB;
  return db.boosterItems[static_cast<size_t>(db.IndexOf(booster))].image;
}

// activeInHierarchy also takes the parents into account, so a button inside a hidden window is not
// shown. Null counts as not shown.
bool Shown(const Component* c) {
  return c && c->gameObject()->activeInHierarchy();
}

// Common ground for the window tests. A test may prepare the record first, then calls Enter, which
// loads the scene, finds the two components and starts the counters. The tap helpers, Open and the
// icon readers work only after that, since cells and shop are null until then.
class BoosterShop : public ::testing::Test {
 protected:
  TestGame game;
  // A reference to the shared record, not a copy: what a test writes here is what the screens
  // read, and what a purchase changes can be checked here.
  Game_Database& record = RecordAssets::Game();
  Booster* cells = nullptr;
  ScrollBoosters* shop = nullptr;
  // Both counters run from the end of Enter, or from the last place where a test set them back to
  // zero.
  int saves = 0;
  int headerRedraws = 0;

  // Gives tank 0 a known state: owned, with empty slots, no boosters bought and no money. Other
  // tanks are not touched, so a test that uses tank 1 sets the fields it depends on itself.
  void SetUp() override {
    record.selectedTank = 0;
    record.diamonds = 0;
    record.coins = 0;
    record.boosterTrain = 0;
    record.tankItems[0].isPurchased = true;
    record.tankItems[0].selectedBooster = {"", "", ""};
    // Only the purchase flag and the level are cleared. The name has to stay, because the tests
    // look up the expected card picture by it.
    for (TankBooster& b : record.tankItems[0].tankBoosters) b = {b.name, false, 0};
  }
  // The events are static and outlive the fixture, while the handlers capture this. Left in place,
  // they would be called on a destroyed test. googletest runs TearDown after a failed assertion as
  // well.
  void TearDown() override {
    GameDataManager::OnSaveData.Remove(this);
    HeaderUI::OnChangeValueHeaderUI.Remove(this);
  }

  /// Builds the hangar and waits out its entering fade, which catches taps.
  void Enter() {
    game.Load("Hangar");
    game.RunSeconds(1.5);
    cells = FindInScene<Booster>();
    shop = FindInScene<ScrollBoosters>();
    ASSERT_NE(cells, nullptr);
    ASSERT_NE(shop, nullptr);
    // Added after the load and the fade, so a save or redraw raised while the scene comes up is
    // not counted.
    GameDataManager::OnSaveData.Add(this, [this] { ++saves; });
    HeaderUI::OnChangeValueHeaderUI.Add(this, [this] { ++headerRedraws; });
  }

  // Looked up again on each call, so it follows a change of selectedTank.
  TankItem& tank() { return record.tankItems[static_cast<size_t>(record.selectedTank)]; }
  // The catalogue's side of a booster: its price and upgrade steps. The index is the position in
  // the tank's list, the same one the tests use for tankBoosters and for the cards.
  const TankBoosterData& data(int booster) {
    return Catalogues::Shared()
        .Tank_DB.tankDataItems[static_cast<size_t>(record.selectedTank)]
        .tankBoosterDatas[static_cast<size_t>(booster)];
  }

  // The ASSERT macros can stand only in a function that returns void, which is why the tap helpers
  // return nothing.
  void TapButton(const Ref<Button>& b) {
    ASSERT_TRUE(b);
    Tap(game, RectOf(b.get()));
  }
  // Cells count from 0, and a number other than 0 or 1 means the third cell.
  void TapHangarCell(int cell) {
    TapButton(cell == 0   ? cells->buttonFirstCellBooster
              : cell == 1 ? cells->buttonSecondCellBooster
                          : cells->buttonThirdCellBooster);
  }
  void TapSlot(int slot) {
    TapButton(slot == 0   ? shop->buttonFirstCell
              : slot == 1 ? shop->buttonSecondCell
                          : shop->buttonThirdCell);
  }
  // Only the upper bound is checked, so the card must not be negative. The cast turns the card's
  // general transform into the rectangle to tap.
  void TapCard(int card) {
    ASSERT_LT(card, static_cast<int>(shop->cards().size()));
    Tap(game, dynamic_cast<RectTransform*>(shop->cards()[static_cast<size_t>(card)]->transform()));
  }
  // Goes through the first hangar cell as a player does, so the selected tank must be owned or the
  // assertion fails.
  void Open() {
    TapHangarCell(0);
    ASSERT_TRUE(shop->windowOpen());
  }

  // The child is given by one of the CARD_ constants, so these readers depend on the order in
  // which a card's children are laid out.
  GameObject* CardChild(int card, int child) {
    return shop->cards()[static_cast<size_t>(card)]->transform()->GetChild(child)->gameObject();
  }
  std::string CardLevel(int card) {
    return CardChild(card, ScrollBoosters::CARD_LEVEL)->GetComponent<Text>()->text;
  }
  bool CardOwned(int card) { return CardChild(card, ScrollBoosters::CARD_OWNED)->activeSelf(); }

  // Reads the picture from the scene rather than from the record, so it shows whether a redraw
  // really happened. A missing image or sprite gives an empty string instead of a null access.
  static std::string IconName(Transform* parent, int cell, int child) {
    auto* image = parent->GetChild(cell)->GetChild(child)->gameObject()->GetComponent<Image>();
    return image && image->sprite ? image->sprite->name : "";
  }
  // In the hangar the icon is the cell's first child; in the window its place is given by
  // CELL_ICON.
  std::string HangarIcon(int cell) {
    return IconName(cells->buttonsCellBoosterParent.get(), cell, 0);
  }
  std::string SlotIcon(int slot) {
    return IconName(shop->boosterCellButtonsParent.get(), slot, ScrollBoosters::CELL_ICON);
  }
  // A child without an animator counts as not pulsing.
  static bool Pulsing(Transform* parent, int cell, int child) {
    auto* a = parent->GetChild(cell)->GetChild(child)->gameObject()->GetComponent<Animator>();
    return a && a->GetBool("Anim");
  }
  // The three cells must agree. The state of the first is returned, and a cell that differs from
  // it fails the test right here.
  bool HangarPulsing() {
    Transform* p = cells->buttonsCellBoosterParent.get();
    bool first = Pulsing(p, 0, 0);
    EXPECT_EQ(Pulsing(p, 1, 0), first);
    EXPECT_EQ(Pulsing(p, 2, 0), first);
    return first;
  }
  // The same agreement for the window's slots, where the animator sits on the CELL_PULSE child
  // instead of the icon.
  bool SlotsPulsing() {
    Transform* p = shop->boosterCellButtonsParent.get();
    bool first = Pulsing(p, 0, ScrollBoosters::CELL_PULSE);
    EXPECT_EQ(Pulsing(p, 1, ScrollBoosters::CELL_PULSE), first);
    EXPECT_EQ(Pulsing(p, 2, ScrollBoosters::CELL_PULSE), first);
    return first;
  }
  /// The currency the not-enough window is open for; "" while it is closed.
  std::string Shortfall() {
    DontEnoughtCoins* window = FindInScene<DontEnoughtCoins>();
    return window && window->IsOpen() ? window->value : "";
  }
};

TEST_F(BoosterShop, HangarCellsShowTheSlotsAndANameNotInTheCatalogueAsEmpty) {
  record.tankItems[0].selectedBooster = {BoosterNames::SHIELD, "", BoosterNames::AIR_STRIKE};
  record.tankItems[1].isPurchased = true;
  record.tankItems[1].selectedBooster = {"Laser Beam", BoosterNames::REPAIR_KIT, ""};
  Enter();
  EXPECT_EQ(HangarIcon(0), IconOf(BoosterNames::SHIELD));
  EXPECT_EQ(HangarIcon(1), EMPTY_ICON);
  EXPECT_EQ(HangarIcon(2), IconOf(BoosterNames::AIR_STRIKE));

  // The next tank's unknown booster does not keep the shield of the tank before.
  record.selectedTank = 1;
  // Changing selectedTank redraws nothing by itself; this event makes the cells read the new
  // tank's slots.
  Booster::OnUpdateBoosterCells();
  EXPECT_EQ(HangarIcon(0), EMPTY_ICON);
  EXPECT_EQ(HangarIcon(1), IconOf(BoosterNames::REPAIR_KIT));
  EXPECT_EQ(HangarIcon(2), EMPTY_ICON);
}

// boosterTrain moves from 0 (no booster won) to 1 (hint pending) to 2 (done). A cell tap takes it
// from 1 to 2, with one save, only if the hint was on screen. That holds even when the tank
// selected by then is not owned and the window stays shut.
TEST_F(BoosterShop, TheHintShowsForAnOwnedTankAndEndsOnlyOnceSeen) {
  struct Case {
    const char* what;
    int train;
    bool owned;
    bool switchToTankNotOwned;  // after the hint was drawn, without a redraw
    bool hint, window;
    int trainAfter, savesAfter;
  };
  const Case cases[] = {
      {"pending, owned", 1, true, false, true, true, 2, 1},
      {"pending, not owned: never seen", 1, false, false, false, false, 1, 0},
      {"seen, then a tank not owned", 1, true, true, true, false, 2, 1},
      {"no booster won yet", 0, true, false, false, true, 0, 0},
      {"done", 2, true, false, false, true, 2, 0},
  };
  // Tank 1 plays the tank that is not owned in the rows below, tank 0 the owned one.
  record.tankItems[1].isPurchased = false;
  Enter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    saves = 0;
    // The switching row draws the hint with tank 0 and moves to tank 1 only after the redraw, so
    // the hint is still on screen when the cell is tapped.
    record.selectedTank = c.switchToTankNotOwned ? 0 : (c.owned ? 0 : 1);
    record.boosterTrain = c.train;
    Booster::OnUpdateBoosterCells();
    EXPECT_EQ(Shown(cells->boosterTrain->transform()), c.hint);
    EXPECT_EQ(HangarPulsing(), c.hint);
    if (c.switchToTankNotOwned) record.selectedTank = 1;

    TapHangarCell(2);
    EXPECT_EQ(shop->windowOpen(), c.window);
    EXPECT_EQ(GlobalManager::Instance->isBoosterWindowOpened, c.window);
    EXPECT_EQ(record.boosterTrain, c.trainAfter);
    EXPECT_EQ(saves, c.savesAfter);
    if (c.trainAfter == 2) {
      EXPECT_FALSE(cells->boosterTrain->activeSelf());
      EXPECT_FALSE(HangarPulsing());
    }
    // The rows share one scene. Without this, the window opened by the first row would still be
    // open when the second expects it shut.
    shop->CloseBoosterWindow();
  }
}

TEST_F(BoosterShop, TheWindowListsTheTanksBoostersWithTheFirstSelected) {
  record.tankItems[0].tankBoosters[2].isPurchased = true;
  record.tankItems[0].tankBoosters[2].upgradeLVL = 3;
  record.tankItems[0].selectedBooster = {"", BoosterNames::FAST_RELOAD, ""};
  Enter();
  Open();
  const auto& boosters = record.tankItems[0].tankBoosters;
  ASSERT_EQ(shop->cards().size(), boosters.size());
  for (size_t p = 0; p < boosters.size(); ++p) {
    SCOPED_TRACE(p);
    int card = static_cast<int>(p);
    EXPECT_EQ(CardChild(card, ScrollBoosters::CARD_FRAME)->activeSelf(), p == 0);
    auto* icon = CardChild(card, ScrollBoosters::CARD_ICON)->GetComponent<Image>();
    ASSERT_TRUE(icon->sprite);
    EXPECT_EQ(icon->sprite->name, IconOf(boosters[p].name));
    // Levels are stored from 0 and shown from 1: upgradeLVL 3 reads "4/5", and a booster not yet
    // bought already reads "1/5".
    EXPECT_EQ(CardLevel(card), p == 2 ? "4/5" : "1/5");
    EXPECT_EQ(CardOwned(card), p == 2);
  }
  EXPECT_EQ(SlotIcon(0), EMPTY_ICON);
  EXPECT_EQ(SlotIcon(1), IconOf(BoosterNames::FAST_RELOAD));
  EXPECT_EQ(SlotIcon(2), EMPTY_ICON);
  // The first booster is not owned: only the buy button, with its diamond price.
  EXPECT_TRUE(Shown(shop->buttonBuyBooster.get()));
  EXPECT_FALSE(Shown(shop->buttonUpgradeBooster.get()));
  EXPECT_FALSE(Shown(shop->buttonChooseBooster.get()));
  EXPECT_EQ(shop->textBuyBoosterPrice->text, std::to_string(data(0).price));

  TapCard(2);
  EXPECT_EQ(shop->selectedBooster, 2);
  EXPECT_FALSE(CardChild(0, ScrollBoosters::CARD_FRAME)->activeSelf());
  EXPECT_TRUE(CardChild(2, ScrollBoosters::CARD_FRAME)->activeSelf());
  EXPECT_FALSE(Shown(shop->buttonBuyBooster.get()));
  EXPECT_TRUE(Shown(shop->buttonUpgradeBooster.get()));
  EXPECT_TRUE(Shown(shop->buttonChooseBooster.get()));
  // The button shows the price of the next level. Booster 2 is at upgradeLVL 3, so the price comes
  // from step 4, the last of the five.
  EXPECT_EQ(shop->textUpgradeBoosterPrice->text, std::to_string(data(2).upgradeBoosters[4].price));
}

TEST_F(BoosterShop, BuyingWithExactlyThePriceLeavesNoDiamondsAndOffersUpgradeAndChoose) {
  // Exactly the price is the edge case: the purchase must go through and leave 0, so the check may
  // not ask for more than the price.
  record.diamonds = static_cast<float>(data(1).price);
  Enter();
  Open();
  TapCard(1);
  TapButton(shop->buttonBuyBooster);
  EXPECT_EQ(record.diamonds, 0);
  EXPECT_TRUE(tank().tankBoosters[1].isPurchased);
  EXPECT_TRUE(CardOwned(1));
  EXPECT_FALSE(CardOwned(0));
  EXPECT_FALSE(Shown(shop->buttonBuyBooster.get()));
  EXPECT_TRUE(Shown(shop->buttonUpgradeBooster.get()));
  EXPECT_TRUE(Shown(shop->buttonChooseBooster.get()));
  // A booster is bought at level 0, so the next price is that of step 1.
  EXPECT_EQ(shop->textUpgradeBoosterPrice->text, std::to_string(data(1).upgradeBoosters[1].price));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(headerRedraws, 1);
  EXPECT_EQ(Shortfall(), "");
}

TEST_F(BoosterShop, ABoosterWonWhileTheWindowIsOpenIsNotBoughtAgain) {
  record.diamonds = 100;
  Enter();
  Open();
  ASSERT_TRUE(Shown(shop->buttonBuyBooster.get()));
  // A loot box gives the shown booster while the window is open.
  tank().tankBoosters[0].isPurchased = true;
  // Writing to the record raised no event, so the buy button is still on screen. The handler must
  // look at the record again: it takes no diamonds and saves nothing, but it redraws the card and
  // swaps the buttons.
  TapButton(shop->buttonBuyBooster);
  EXPECT_EQ(record.diamonds, 100);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(headerRedraws, 0);
  EXPECT_TRUE(CardOwned(0));
  EXPECT_FALSE(Shown(shop->buttonBuyBooster.get()));
  EXPECT_TRUE(Shown(shop->buttonUpgradeBooster.get()));
}

// Buying costs diamonds and upgrading costs coins. The rows that miss by 1 test the edge just
// below the price; the exact price is covered by the tests where the purchase succeeds.
TEST_F(BoosterShop, AShortPurchaseSpendsNothingAndOpensTheNotEnoughWindow) {
  struct Case {
    bool upgrade;
    int missing;
    const char* currency;
  };
  const Case cases[] = {
      {false, 5, "Diamonds"},
      {false, 1, "Diamonds"},
      {true, 50, "Coins"},
      {true, 1, "Coins"},
  };
  // Owned at level 0, so its card offers the upgrade and the price to fall short of is that of
  // step 1.
  tank().tankBoosters[3].isPurchased = true;
  Enter();
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.currency) + " short by " + std::to_string(c.missing));
    saves = headerRedraws = 0;
    TapCard(c.upgrade ? 3 : 1);
    if (c.upgrade)
      record.coins = static_cast<float>(data(3).upgradeBoosters[1].price - c.missing);
    else
      record.diamonds = static_cast<float>(data(1).price - c.missing);
    // Both balances are noted, because a row sets only one of them and the other keeps what
    // earlier rows left. A refusal may touch neither.
    float coins = record.coins, diamonds = record.diamonds;
    TapButton(c.upgrade ? shop->buttonUpgradeBooster : shop->buttonBuyBooster);
    EXPECT_EQ(Shortfall(), c.currency);
    EXPECT_EQ(record.coins, coins);
    EXPECT_EQ(record.diamonds, diamonds);
    EXPECT_FALSE(tank().tankBoosters[1].isPurchased);
    EXPECT_EQ(tank().tankBoosters[3].upgradeLVL, 0);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(headerRedraws, 0);
    // The window opens over the booster window, which stays open under it.
    EXPECT_TRUE(shop->windowOpen());
    // The next row has to tap a card, which this window would cover, so it is closed through its
    // own button first.
    Tap(game, RectOf(FindIn(FindInScene<DontEnoughtCoins>()->uiWindowDontEnoughtCoins.get(),
                            "Not Enough Close")
                         ->GetComponent<Button>()));
    EXPECT_EQ(Shortfall(), "");
    EXPECT_TRUE(shop->windowOpen());
  }
}

TEST_F(BoosterShop, TheNotEnoughWindowNamesTheCurrencyInEitherLanguage) {
  Enter();
  Open();
  // The language is set before the window opens and changed again while it is open, so the title
  // must follow without being reopened.
  LocalizationSettings::SetSelectedLocale("ru");
  record.diamonds = static_cast<float>(data(0).price - 3);
  TapButton(shop->buttonBuyBooster);
  DontEnoughtCoins* window = FindInScene<DontEnoughtCoins>();
  ASSERT_EQ(Shortfall(), "Diamonds");
  GameObject* message = window->textDontEnoughtDiamond.get();
  EXPECT_TRUE(message->activeInHierarchy());
  EXPECT_FALSE(window->textDontEnoughtCoins->activeInHierarchy());
  Text* title = FindIn(message, "Title")->GetComponentInChildren<Text>();
  EXPECT_EQ(title->text, "Недостаточно алмазов");
  LocalizationSettings::SetSelectedLocale("en");
  EXPECT_EQ(title->text, "Not enough diamonds");
}

TEST_F(BoosterShop, EachUpgradeLevelShowsItsPriceAndTheLastShowsMax) {
  tank().tankBoosters[0].isPurchased = true;
  Enter();
  Open();
  const auto& steps = data(0).upgradeBoosters;
  ASSERT_EQ(steps.size(), 5u);
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE(level);
    tank().tankBoosters[0].upgradeLVL = level;
    // The level was written straight into the record, so the window needs this event before its
    // texts can be compared.
    ScrollBoosters::OnUpdateBoosterStatus();
    bool top = level == 4;
    EXPECT_EQ(CardLevel(0), std::to_string(level + 1) + "/5");
    // Step level + 1 is read only below the top. At level 4 there is no step 5, and the
    // conditional leaves that index alone.
    EXPECT_EQ(
        shop->textUpgradeBoosterPrice->text,
        top ? std::string("MAX") : std::to_string(steps[static_cast<size_t>(level + 1)].price));
    EXPECT_EQ(shop->buttonUpgradeBooster->interactable, !top);
    // The coin mark shows only with a price.
    EXPECT_EQ(shop->textUpgradeBoosterPrice->transform()->GetChild(0)->gameObject()->activeSelf(),
              !top);
  }
  // At the top nothing is spent, even when the handler is called directly.
  record.coins = 100000;
  // The loop has left the booster at level 4. The coins are plentiful, so a refusal comes from the
  // level and not from a lack of money.
  shop->UpgradeBooster();
  EXPECT_EQ(tank().tankBoosters[0].upgradeLVL, 4);
  EXPECT_EQ(record.coins, 100000);
  EXPECT_EQ(saves, 0);
}

TEST_F(BoosterShop, AnUpgradeWithExactlyThePriceRaisesTheLevel) {
  tank().tankBoosters[0].isPurchased = true;
  tank().tankBoosters[0].upgradeLVL = 1;
  // At level 1 the next level is step 2, so that is the price to pay. Afterwards the stored level
  // is 2, the card reads "3/5" and the button shows the price of step 3.
  record.coins = static_cast<float>(data(0).upgradeBoosters[2].price);
  Enter();
  Open();
  TapButton(shop->buttonUpgradeBooster);
  EXPECT_EQ(tank().tankBoosters[0].upgradeLVL, 2);
  EXPECT_EQ(record.coins, 0);
  EXPECT_EQ(CardLevel(0), "3/5");
  EXPECT_EQ(shop->textUpgradeBoosterPrice->text, std::to_string(data(0).upgradeBoosters[3].price));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(headerRedraws, 1);
}

// A booster may sit in only one slot. The shield starts in slot 0 and is put into slot 2, where it
// replaces the repair kit, so slot 0 must end up empty.
TEST_F(BoosterShop, ABoosterMovedToAnotherSlotLeavesItsOldSlotEmpty) {
  tank().tankBoosters[0].isPurchased = true;
  tank().selectedBooster = {BoosterNames::SHIELD, "", BoosterNames::REPAIR_KIT};
  Enter();
  Open();
  // Without the choose button a slot tap does nothing.
  TapSlot(1);
  EXPECT_EQ(tank().selectedBooster[1], "");
  EXPECT_EQ(saves, 0);

  // Card 0 is selected when the window opens. It is owned, so the choose button is there to be
  // tapped.
  TapButton(shop->buttonChooseBooster);
  EXPECT_TRUE(shop->cellActiveToChooseBooster);
  EXPECT_TRUE(SlotsPulsing());
  EXPECT_TRUE(shop->chooseHint->activeSelf());
  TapSlot(2);
  EXPECT_EQ(tank().selectedBooster, (std::vector<std::string>{"", "", BoosterNames::SHIELD}));
  EXPECT_EQ(SlotIcon(0), EMPTY_ICON);
  EXPECT_EQ(SlotIcon(2), IconOf(BoosterNames::SHIELD));
  EXPECT_EQ(HangarIcon(0), EMPTY_ICON);
  EXPECT_EQ(HangarIcon(2), IconOf(BoosterNames::SHIELD));
  EXPECT_FALSE(shop->cellActiveToChooseBooster);
  EXPECT_FALSE(SlotsPulsing());
  EXPECT_FALSE(shop->chooseHint->activeSelf());
  EXPECT_EQ(saves, 1);

  // Choose mode ended with the pick: another tap changes nothing.
  TapSlot(0);
  // Had choose mode still been on, this tap would have moved the shield back to slot 0.
  EXPECT_EQ(tank().selectedBooster[0], "");
}

TEST_F(BoosterShop, AnotherWindowOpeningClosesTheBoosterWindowAndItsCards) {
  Enter();
  Open();
  ASSERT_EQ(shop->cards().size(), 5u);
  Transform* content = shop->content.get();
  // What the settings window and the shop raise as they open.
  ScrollBoosters::OnCloseBoosterWindow();
  EXPECT_FALSE(shop->windowOpen());
  EXPECT_FALSE(shop->boosterWindow->activeSelf());
  EXPECT_FALSE(GlobalManager::Instance->isBoosterWindowOpened);
  EXPECT_TRUE(shop->cards().empty());
  // The list of cards is emptied at once, but the card objects leave the scene only when the frame
  // has run.
  game.RunFrames(1);
  EXPECT_EQ(content->childCount(), 0);
  // Opened again, it has one row of cards, not two.
  Open();
  // This taps the same spot with the window already open. The window must still be open
  // afterwards, and a second set of cards must not be added to the first.
  Open();
  game.RunFrames(1);
  EXPECT_EQ(content->childCount(), 5);
}

TEST_F(BoosterShop, ClosingTheWindowLetsAWaitingDailyRewardShow) {
  int offers = 0;
  // The address of the counter is the handler's key, so the Remove at the end must pass the same
  // one. It has to happen before the test returns, as the handler writes to this local variable.
  DailyRewardsEvents::OnTimeFromServerLoaded.Add(&offers, [&offers] { ++offers; });
  Enter();
  GlobalManager::Instance->dateTimeLoaded = true;
  Open();
  // While the window is open the reward keeps waiting.
  GlobalManager::Instance->CheckForOpenedWindows();
  EXPECT_EQ(offers, 0);
  TapButton(shop->buttonCloseWindow);
  EXPECT_FALSE(shop->windowOpen());
  EXPECT_EQ(offers, 1);
  // A close of a window that was not open asks nothing.
  ScrollBoosters::OnCloseBoosterWindow();
  EXPECT_EQ(offers, 1);
  DailyRewardsEvents::OnTimeFromServerLoaded.Remove(&offers);
}

TEST_F(BoosterShop, ATankNotOwnedOpensNoWindowAndItsBoostersCannotBeBought) {
  record.selectedTank = 1;
  record.tankItems[1].isPurchased = false;
  // Enough money is on hand that a shortage cannot be the reason the window stays shut.
  record.diamonds = 1000;
  Enter();
  TapHangarCell(0);
  EXPECT_FALSE(shop->windowOpen());
  // Raised from elsewhere, the window still stays shut for a tank not owned.
  ScrollBoosters::OnOpenBoosterWindow();
  EXPECT_FALSE(shop->windowOpen());
  EXPECT_FALSE(GlobalManager::Instance->isBoosterWindowOpened);
}

// Runs without the fixture, so it prepares tank 0 itself. It then follows one booster from
// purchase in the hangar to the battle scene, with the shared record carrying the choice from one
// scene to the other.
TEST(BoosterShopBattle, ABoosterPlacedInTheWindowIsInTheNextBattlesBar) {
  TestGame game;
  Game_Database& record = RecordAssets::Game();
  record.selectedTank = 0;
  record.tankItems[0].isPurchased = true;
  record.tankItems[0].selectedBooster = {"", "", ""};
  for (TankBooster& b : record.tankItems[0].tankBoosters) b = {b.name, false, 0};
  // The catalogue index is also used for the tank's price list and for the card, so the test
  // relies on these lists having the same order. The assertion on the filled slot below would
  // catch a difference.
  const int fastReload = Catalogues::Shared().Booster_DB.IndexOf(BoosterNames::FAST_RELOAD);
  ASSERT_GE(fastReload, 0);
  record.diamonds = static_cast<float>(Catalogues::Shared()
                                           .Tank_DB.tankDataItems[0]
                                           .tankBoosterDatas[static_cast<size_t>(fastReload)]
                                           .price);
  game.Load("Hangar");
  game.RunSeconds(1.5);
  auto* shop = FindInScene<ScrollBoosters>();
  ASSERT_NE(shop, nullptr);
  ScrollBoosters::OnOpenBoosterWindow();
  // The handlers are called directly, in the order a player would cause them. The order matters:
  // buying and choosing act on the selected card, and a slot is filled only in choose mode.
  shop->ScrollSelectBooster(fastReload);
  shop->BuyBooster();
  shop->ChooseBooster();
  shop->ChooseCellBooster(1);
  ASSERT_EQ(record.tankItems[0].selectedBooster[1], BoosterNames::FAST_RELOAD);

  game.Load("Story Field 1");
  game.RunSeconds(1);
  auto* ui = FindInScene<UIManager>();
  ASSERT_NE(ui, nullptr);
  // The battle bar has cells only for filled slots. Slots 0 and 2 are empty, so the booster in
  // slot 1 gets the only cell, and CellOfSlot(1) is 0.
  ASSERT_EQ(ui->boosterCells().size(), 1u);
  auto* icon = ui->boosterCells()[0]
                   ->transform()
                   ->GetChild(UIManager::CELL_ICON)
                   ->gameObject()
                   ->GetComponent<Image>();
  ASSERT_TRUE(icon && icon->sprite);
  EXPECT_EQ(icon->sprite->name, IconOf(BoosterNames::FAST_RELOAD));
  EXPECT_EQ(ui->CellOfSlot(1), 0);
}

}  // namespace
