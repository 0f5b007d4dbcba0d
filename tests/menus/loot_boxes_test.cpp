// The loot-box window on the real Hangar scene: the show's timeline (cards, close, the tank
// presentation), the header counting in what the record already holds, the roster and booster
// events, the teardown, and the header locked while a box shows.
#include "menus/loot_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "menus/booster.h"
#include "menus/hangar_manager.h"
#include "menus/header_ui.h"
#include "menus/menu_test_support.h"
#include "menus/scroll_tanks.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progression/loot_random.h"
#include "sound/audio_manager.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"
#include "state/tank_data.h"
#include "support/test_game.h"

namespace {

using Kind = LootRandom::LootItemTables;

// The show's waits, worked out from the box's timing: slide 0.7, shake 1.23, flash 0.1.
constexpr double CARDS_AT = 0.7 + 1.23 + 0.1;
// Close after itemsCount x 0.7 + 2.5 s; the tank presentation starts itemsCount x 0.7 + 1.5 s
// after the cards and closes 0.04 + 2 + 0.8 s later.
double CloseAt(int cards, bool tank) {
  return CARDS_AT + cards * 0.7 + (tank ? 1.5 + 0.04 + 2 + 0.8 : 2.5);
}
// Frame slack either side of a moment.
constexpr double SLACK = 0.05;

/// Counts an event while alive.
class Counter {
 public:
  explicit Counter(Event<>& e) : event_(e) {
    event_.Add(this, [this] { ++count; });
  }
  ~Counter() { event_.Remove(this); }
  Counter(const Counter&) = delete;
  Counter& operator=(const Counter&) = delete;
  int count = 0;

 private:
  Event<>& event_;
};

/// The middle of an element as the interface lays it out (a render syncs it so).
float MiddleX(const Ref<GameObject>& go) {
  Rect r = RectOf(go->transform())->worldRect();
  return r.x + r.width / 2;
}

/// Objects of this name under the window (the hangar has flying icons of its own).
int Named(const LootBoxes* window, const std::string& name) {
  int n = 0;
  std::vector<GameObject*> todo{window->panel.get()};
  while (!todo.empty()) {
    GameObject* go = todo.back();
    todo.pop_back();
    if (go->name == name && !go->isDestroyed()) ++n;
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) todo.push_back(t->GetChild(i)->gameObject());
  }
  return n;
}

class LootBoxWindow : public ::testing::Test {
 protected:
  TestGame game;
  HeaderUI* header = nullptr;
  LootBoxes* window = nullptr;
  double openedAt = 0;

  void SetUp() override { RecordAssets::ResetToAuthored(); }
  void TearDown() override { RecordAssets::ResetToAuthored(); }
  Game_Database& Game() { return RecordAssets::Game(); }

  void Open() {
    game.Load("Hangar");
    game.RunSeconds(1.5);
    header = FindInScene<HeaderUI>();
    window = FindInScene<LootBoxes>();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(window, nullptr);
  }
  /// Everything owned and at its top: only coins and diamonds can come out, two cards a box.
  void OwnEverything(bool exceptLastTank = false) {
    const Tank_Data& tanks = Catalogues::Shared().Tank_DB;
    for (std::size_t i = 0; i < Game().tankItems.size(); ++i) {
      TankItem& t = Game().tankItems[i];
      bool owned = !(exceptLastTank && i + 1 == Game().tankItems.size());
      t.isOpened = t.isPurchased = owned;
      t.unlockPower = t.unlockEngine = t.unlockArmor = 2;
      for (std::size_t j = 0; j < t.tankBoosters.size(); ++j) {
        t.tankBoosters[j].isPurchased = true;
        t.tankBoosters[j].upgradeLVL =
            static_cast<int>(tanks.tankDataItems[i].tankBoosterDatas[j].upgradeBoosters.size()) - 1;
      }
    }
  }
  /// Gives one box of this size and presses the header's loot-box button.
  void OpenBox(int size) {
    Game().smallLootBoxCount = size == 0 ? 1 : 0;
    Game().mediumLootBoxCount = size == 1 ? 1 : 0;
    Game().largeLootBoxCount = size == 2 ? 1 : 0;
    HeaderUI::OnChangeLootBoxHeaderUI();
    Tap(game, RectOf(header->buttonOpenLootBox.get()));
    ASSERT_TRUE(window->isOpen());
    openedAt = Time::timeExact;
  }
  /// Runs until this many seconds after the box opened.
  void RunTo(double seconds) {
    double left = openedAt + seconds - Time::timeExact;
    if (left > 0) game.RunSeconds(left);
  }
  bool Drew(Kind kind) const {
    for (Kind k : LootRandom::_lootTables)
      if (k == kind) return true;
    return false;
  }
  int ShownCoins() const { return std::stoi(header->textCoins->text); }
  int ShownDiamonds() const { return std::stoi(header->textDiamonds->text); }
};

TEST_F(LootBoxWindow, CardsComeAfterTheFlashAndTheWindowClosesAfterItsCards) {
  OwnEverything();
  Open();
  for (int size : {0, 1, 2}) {
    SCOPED_TRACE(size);
    OpenBox(size);
    int cards = window->itemsCount;
    ASSERT_EQ(cards, 2);
    GameObject* panel = window->panel.get();
    EXPECT_EQ(panel->name, "Loot Box Window");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(window->slots().size(), 2u);

    RunTo(CARDS_AT - SLACK);
    EXPECT_TRUE(window->cards().empty());
    RunTo(CARDS_AT + SLACK);
    EXPECT_EQ(window->cards().size(), 2u);
    // One card every 0.5 s leaves the stack for its slot, in slot order, in at most 0.7 s.
    const Ref<GameObject>& first = window->cards()[0];
    const Ref<GameObject>& second = window->cards()[1];
    float box = MiddleX(first);
    RunTo(CARDS_AT + 1.0 - SLACK);
    EXPECT_NEAR(MiddleX(second), box, 0.5f);
    RunTo(CARDS_AT + 1.0 + 0.7 + SLACK);
    EXPECT_NEAR(MiddleX(first), MiddleX(window->slots()[0]), 0.5f);
    EXPECT_NEAR(MiddleX(second), MiddleX(window->slots()[1]), 0.5f);
    EXPECT_GT(std::abs(MiddleX(window->slots()[0]) - MiddleX(window->slots()[1])), 100);
    RunTo(CloseAt(cards, false) - SLACK);
    EXPECT_TRUE(window->isOpen());
    RunTo(CloseAt(cards, false) + SLACK);
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(panel->activeSelf());
  }
}

TEST_F(LootBoxWindow, AWonTankIsPresentedOnTheDarkBackdropAndClosesLater) {
  OwnEverything(true);
  Open();
  OpenBox(2);
  int cards = window->itemsCount;
  // With only a tank left to win, a large box holds two of coins, diamonds and the tank; the
  // tank's weight makes it all but certain.
  ASSERT_EQ(cards, 2);
  ASSERT_TRUE(Drew(Kind::Tank));
  EXPECT_TRUE(Game().tankItems.back().isPurchased);
  RunTo(CARDS_AT + SLACK);
  ASSERT_TRUE(window->newTankObject);
  EXPECT_FALSE(window->newTankObject->activeSelf());

  double presentation = CARDS_AT + cards * 0.7 + 1.5;
  RunTo(presentation - SLACK);
  EXPECT_FALSE(window->blackFon->activeSelf());
  EXPECT_TRUE(window->fon->activeSelf());
  RunTo(presentation + 0.04 + SLACK);
  EXPECT_TRUE(window->newTankObject->activeSelf());
  EXPECT_TRUE(window->blackFon->activeSelf());
  EXPECT_TRUE(window->rays->activeSelf());
  EXPECT_FALSE(window->fon->activeSelf());
  EXPECT_FALSE(window->lootsPanel->activeSelf());
  EXPECT_FLOAT_EQ(window->rays->transform()->localScale().x, 2);
  // The rays hold for 2 s, then shrink over 1 s; the window closes 0.8 s into the shrink.
  RunTo(presentation + 0.04 + 2 - SLACK);
  EXPECT_FLOAT_EQ(window->rays->transform()->localScale().x, 2);
  RunTo(presentation + 0.04 + 2.5);
  EXPECT_LT(window->rays->transform()->localScale().x, 2);
  RunTo(CloseAt(cards, true) - SLACK);
  EXPECT_TRUE(window->isOpen());
  RunTo(CloseAt(cards, true) + SLACK);
  EXPECT_FALSE(window->isOpen());
}

TEST_F(LootBoxWindow, TheHeaderCountsInWhatTheRecordAlreadyHolds) {
  OwnEverything();
  Game().coins = 100;
  Game().diamonds = 7;
  Open();
  std::vector<std::pair<float, float>> saved;
  GameDataManager::OnSaveData.Add(
      this, [this, &saved] { saved.emplace_back(Game().coins, Game().diamonds); });
  OpenBox(2);
  GameDataManager::OnSaveData.Remove(this);
  int coins = window->coinsCount;
  int diamonds = window->diamondsCount;
  ASSERT_GE(coins, 500);
  ASSERT_LE(coins, 800);
  ASSERT_GE(diamonds, 20);
  // The draw is in the record and on disk before the show; the header still shows the old
  // balances.
  EXPECT_FLOAT_EQ(Game().coins, 100.0f + static_cast<float>(coins));
  EXPECT_FLOAT_EQ(Game().diamonds, 7.0f + static_cast<float>(diamonds));
  ASSERT_FALSE(saved.empty());
  EXPECT_FLOAT_EQ(saved.back().first, Game().coins);
  EXPECT_FLOAT_EQ(saved.back().second, Game().diamonds);
  EXPECT_EQ(ShownCoins(), 100);
  EXPECT_EQ(ShownDiamonds(), 7);

  // The cards' labels show the whole amounts, while at most 250 coins and 5 diamonds fly.
  RunTo(CARDS_AT + SLACK);
  std::vector<std::string> labels;
  for (const auto& card : window->cards())
    if (GameObject* c = card.get())
      if (Transform* label = c->transform()->Find("Contents/Label"))
        labels.push_back(label->gameObject()->GetComponentInChildren<Text>(true)->text);
  EXPECT_TRUE(std::find(labels.begin(), labels.end(), std::to_string(coins)) != labels.end());
  EXPECT_TRUE(std::find(labels.begin(), labels.end(), std::to_string(diamonds)) != labels.end());
  // The flight of the card drawn first waits 2 x 0.5 + 0.5 s, the other one 2 x 0.5 + 1.2 s.
  const auto& kinds = LootRandom::_lootTables;
  bool coinsFirst = std::find(kinds.begin(), kinds.end(), Kind::Coins) <
                    std::find(kinds.begin(), kinds.end(), Kind::Diamonds);
  RunTo(CARDS_AT + 2 * 0.5 + 0.5 - SLACK);
  EXPECT_EQ(Named(window, "Flying Coin") + Named(window, "Flying Diamond"), 0);
  RunTo(CARDS_AT + 2 * 0.5 + 0.5 + 0.1);
  EXPECT_EQ(Named(window, "Flying Coin"), coinsFirst ? 250 : 0);
  EXPECT_EQ(Named(window, "Flying Diamond"), coinsFirst ? 0 : 5);
  EXPECT_EQ(ShownCoins(), 100);
  EXPECT_EQ(ShownDiamonds(), 7);
  RunTo(CARDS_AT + 2 * 0.5 + 1.2 + 0.1);
  EXPECT_GT(Named(window, "Flying Coin"), 0);
  EXPECT_GT(Named(window, "Flying Diamond"), 0);

  // Before the close both count-ups are over and the header shows the record.
  RunTo(CloseAt(2, false) - SLACK);
  EXPECT_TRUE(window->isOpen());
  EXPECT_EQ(ShownCoins(), 100 + coins);
  EXPECT_EQ(ShownDiamonds(), 7 + diamonds);
  EXPECT_FLOAT_EQ(HeaderUI::coinsCountingIn, 0);
  EXPECT_FLOAT_EQ(HeaderUI::diamondsCountingIn, 0);
}

TEST_F(LootBoxWindow, AVideoRewardCountingInBesideABoxLeavesTheHeaderOnTheRecord) {
  OwnEverything();
  Open();
  HangarManager::OnRewardedCoins();
  OpenBox(2);
  // Both count-ups are over before the close.
  RunTo(CloseAt(window->itemsCount, false) - SLACK);
  ASSERT_TRUE(window->isOpen());
  EXPECT_EQ(ShownCoins(), static_cast<int>(Game().coins));
  EXPECT_EQ(ShownDiamonds(), static_cast<int>(Game().diamonds));
}

TEST_F(LootBoxWindow, LeavingMidShowLosesNothingAndFreesTheSharedState) {
  OwnEverything();
  Game().coins = 100;
  Open();
  OpenBox(1);
  int coins = window->coinsCount;
  RunTo(CARDS_AT + SLACK);
  game.Load("MainMenu");
  game.RunFrames(2);
  EXPECT_FLOAT_EQ(Game().coins, 100.0f + static_cast<float>(coins));
  EXPECT_FLOAT_EQ(HeaderUI::coinsCountingIn, 0);
  EXPECT_FLOAT_EQ(HeaderUI::diamondsCountingIn, 0);
  EXPECT_TRUE(LootRandom::_lootTables.empty());
  ASSERT_TRUE(GlobalManager::Instance);
  EXPECT_FALSE(GlobalManager::Instance->isLootBoxWindowOpened);
}

TEST_F(LootBoxWindow, RosterAndBoosterCellsHearOfWhatTheBoxesRaised) {
  Game().boosterTrain = 0;
  Open();
  bool sawTankChange = false, sawFirstBooster = false;
  // Small boxes from the starting record: tank parts and boosters are what they mostly hold.
  for (int box = 0; box < 6; ++box) {
    SCOPED_TRACE(box);
    Counter tankChanged(ScrollTanks::OnTankChanged);
    Counter boosterCells(Booster::OnUpdateBoosterCells);
    OpenBox(0);
    LootRandom::Credited credited = window->lootRandom.credited;
    int cards = window->itemsCount;
    // Heard when the cards come out, not before.
    RunTo(CARDS_AT - SLACK);
    int tankChangesBefore = tankChanged.count;
    RunTo(CARDS_AT + SLACK);
    bool tank = credited.tankUpgraded || credited.newTank >= 0;
    EXPECT_EQ(tankChanged.count - tankChangesBefore, tank ? 1 : 0);
    EXPECT_EQ(boosterCells.count, credited.firstBoosterWon ? 1 : 0);
    sawTankChange = sawTankChange || tank;
    sawFirstBooster = sawFirstBooster || credited.firstBoosterWon;
    RunTo(CloseAt(cards, credited.newTank >= 0) + SLACK);
    ASSERT_FALSE(window->isOpen());
  }
  EXPECT_TRUE(sawTankChange);
  EXPECT_TRUE(sawFirstBooster);
  EXPECT_EQ(Game().boosterTrain, 1);
}

TEST_F(LootBoxWindow, TheCloseLeavesNoListCardSlotOrTankModel) {
  OwnEverything(true);
  Open();
  Counter saves(GameDataManager::OnSaveData);
  OpenBox(2);
  ASSERT_TRUE(Drew(Kind::Tank));
  int cards = window->itemsCount;
  RunTo(CARDS_AT + cards * 0.5 + 1);
  EXPECT_EQ(Named(window, "Loot Card"), cards);
  EXPECT_EQ(Named(window, "Loot Slot"), cards);
  EXPECT_EQ(Named(window, "New Tank"), 1);
  int savesBeforeClose = saves.count;
  RunTo(CloseAt(cards, true) + SLACK);
  ASSERT_FALSE(window->isOpen());
  game.RunFrames(1);
  EXPECT_TRUE(LootRandom::_lootTables.empty());
  EXPECT_TRUE(LootRandom::_loots.empty());
  EXPECT_TRUE(window->cards().empty());
  EXPECT_TRUE(window->slots().empty());
  EXPECT_TRUE(window->itemQueue.empty());
  EXPECT_FALSE(window->newTankObject);
  EXPECT_EQ(Named(window, "Loot Card"), 0);
  EXPECT_EQ(Named(window, "Loot Slot"), 0);
  EXPECT_EQ(Named(window, "New Tank"), 0);
  EXPECT_EQ(Named(window, "Flying Coin") + Named(window, "Flying Diamond"), 0);
  EXPECT_GT(saves.count, savesBeforeClose);
}

TEST_F(LootBoxWindow, LocksTheHeaderMutesTheMusicAndReleasesBothOnClosing) {
  OwnEverything();
  Open();
  Counter mutes(AudioManager::OnMuteMusic);
  ASSERT_TRUE(GlobalManager::Instance);
  OpenBox(0);
  EXPECT_EQ(mutes.count, 1);
  EXPECT_TRUE(GlobalManager::Instance->isLootBoxWindowOpened);
  for (Button* b : {header->buttonOpenSettings.get(), header->buttonOpenShopCoins.get(),
                    header->buttonOpenShopLootBoxes.get(), header->buttonOpenLootBox.get()})
    EXPECT_FALSE(b->interactable);
  // A second press while it shows opens nothing.
  Game().smallLootBoxCount = 1;
  header->OpenLootBox();
  EXPECT_EQ(Game().smallLootBoxCount, 1);

  RunTo(CloseAt(window->itemsCount, false) + SLACK);
  ASSERT_FALSE(window->isOpen());
  EXPECT_EQ(mutes.count, 2);
  EXPECT_FALSE(GlobalManager::Instance->isLootBoxWindowOpened);
  for (Button* b : {header->buttonOpenSettings.get(), header->buttonOpenShopCoins.get(),
                    header->buttonOpenShopLootBoxes.get(), header->buttonOpenLootBox.get()})
    EXPECT_TRUE(b->interactable);
}

TEST_F(LootBoxWindow, ABoxAskedForDuringAShowOpensAfterIt) {
  OwnEverything();
  Open();
  OpenBox(0);
  int cards = window->itemsCount;
  Game().coins = 0;
  LootBoxes::OnOpenLootBoxesWindow(2);
  EXPECT_EQ(window->lootRandom.lootBoxIndex, 0);
  RunTo(CloseAt(cards, false) + SLACK);
  // The large box shows at once after the small one closes.
  EXPECT_TRUE(window->isOpen());
  EXPECT_EQ(window->lootRandom.lootBoxIndex, 2);
  EXPECT_GE(Game().coins, 500);
}

}  // namespace
