// Every rewarded placement through the game's own network and its cards: a watched video pays
// its screen's reward exactly once; a video that fails to load, fails to show or is closed
// early pays nothing, and the screen hears that it closed unpaid.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../battle/hud/end_panel_fixture.h"
#include "content/ad_cards.h"
#include "menus/hangar_manager.h"
#include "menus/loot_boxes.h"
#include "platform/ads/ad_network.h"
#include "state/booster_database.h"

using namespace end_panel_fixture;

namespace {

enum class Outcome { Watched, LoadFails, DisplayFails, ClosedEarly };

const char* Name(Outcome o) {
  switch (o) {
    case Outcome::Watched:
      return "watched";
    case Outcome::LoadFails:
      return "load fails";
    case Outcome::DisplayFails:
      return "display fails";
    case Outcome::ClosedEarly:
      return "closed early";
  }
  return "";
}

AdNetworkSettings NetworkFor(Outcome o) {
  AdNetworkSettings s;
  s.failLoads = o == Outcome::LoadFails;
  s.failDisplays = o == Outcome::DisplayFails;
  s.closeEarly = o == Outcome::ClosedEarly;
  return s;
}

// Past the manager's start-up wait, the network's initialisation and the first loads.
constexpr double ADS_READY = 3.5;

class RewardedPayoutTest : public EndPanelBattle {
 public:
  // The placement table below reaches into the battle as the fixture does.
  using EndPanelBattle::DestroyPlayerTank;
  using EndPanelBattle::end;
  using EndPanelBattle::game;
  using EndPanelBattle::manager;
  using EndPanelBattle::repair;
  using EndPanelBattle::ui;
  using EndPanelBattle::Win;

 protected:
  void SetUp() override {
    EndPanelBattle::SetUp();
    AdNetwork::SetPresenter(&AdCards::Shared());
    LootBoxes::OnOpenLootBoxesWindow.Add(this, &RewardedPayoutTest::BoxOpened);
  }
  void TearDown() override {
    LootBoxes::OnOpenLootBoxesWindow.Remove(this);
    AdNetwork::Uninstall();
    EndPanelBattle::TearDown();
  }
  void BoxOpened(int) { ++boxesOpened; }

 public:
  /// Boxes the header took from the counts and opened (the gift box opens its box at once).
  int boxesOpened = 0;
  void Hangar(Outcome o) {
    run.reset();
    RecordAssets::ResetToAuthored();
    Params::Reset();
    run = std::make_unique<TestGame>();
    AdNetwork::Install(NetworkFor(o));
    run->Load("Hangar");
    run->RunSeconds(ADS_READY);
  }
  /// A fresh battle; withBooster puts the repair kit into the tank's first booster slot.
  void Battle(Outcome o, bool withBooster = false) {
    RecordAssets::ResetToAuthored();
    if (withBooster) {
      Game_Database& g = RecordAssets::Game();
      g.tankItems[static_cast<size_t>(g.selectedTank)].selectedBooster = {BoosterNames::REPAIR_KIT};
    }
    Play("Story Field 1", true);
    AdNetwork::Install(NetworkFor(o));
    run->RunSeconds(ADS_READY);
  }

 protected:
  /// The player sits through the card, if one came up, and closes it; whether one came.
  bool Watch() {
    game().RunFrames(2);
    bool shown = AdCards::OpenCard() != nullptr;
    if (GameObject* card = AdCards::OpenCard()) {
      game().RunSeconds(AdCards::REWARDED_SECONDS + 0.2);
      AdCard* c = card->GetComponentInChildren<AdCard>();
      EXPECT_NE(c, nullptr);
      if (!c) return shown;
      EXPECT_TRUE(Active(c->closeButton));
      c->closeButton->Press();
    }
    game().RunSeconds(1.5);
    return shown;
  }
};

struct Placement {
  const char* name;
  int placement;
  int amount;
  /// Brings the game to the offer.
  std::function<void(RewardedPayoutTest&, Outcome)> reach;
  /// Asks for the video the way the screen does.
  std::function<void(RewardedPayoutTest&)> ask;
  /// What the player has of the reward.
  std::function<int(RewardedPayoutTest&)> measure;
};

HangarManager& TheHangar() {
  return *HangarManager::Instance;
}

const std::vector<Placement>& Placements() {
  static const std::vector<Placement> all = {
      {"double coins", UIEndGame::DOUBLE_COINS_AD_PLACEMENT, 24,
       [](RewardedPayoutTest& t, Outcome o) {
         t.Battle(o);
         t.manager->coinsCount = 12;
         t.Win(250);
       },
       [](RewardedPayoutTest& t) { t.end->GetDoubleCoinsForRWD(); },
       [](RewardedPayoutTest&) { return static_cast<int>(RecordAssets::Game().coins); }},
      {"repair", UIRepairTank::REPAIR_AD_PLACEMENT, 1,
       [](RewardedPayoutTest& t, Outcome o) {
         t.Battle(o);
         t.DestroyPlayerTank();
         t.game().RunSeconds(PANEL_OPENS);
       },
       [](RewardedPayoutTest& t) { t.repair->RepairTankForRWD(); },
       [](RewardedPayoutTest& t) { return t.manager->isDead ? 0 : 1; }},
      {"booster use", UIManager::BOOSTER_AD_PLACEMENT, 1,
       [](RewardedPayoutTest& t, Outcome o) {
         t.Battle(o, true);
         t.manager->countOfUseBoosters = UIManager::FREE_BOOSTER_USES;
       },
       [](RewardedPayoutTest& t) { t.ui->ActivateBooster(0); },
       [](RewardedPayoutTest& t) {
         return t.manager->countOfUseBoosters - UIManager::FREE_BOOSTER_USES;
       }},
      {"diamonds", HangarManager::PLACEMENT_DIAMONDS, HangarManager::DIAMONDS_REWARD,
       [](RewardedPayoutTest& t, Outcome o) { t.Hangar(o); },
       [](RewardedPayoutTest&) { TheHangar().ShowRewardVideoForDiamonds(); },
       [](RewardedPayoutTest&) { return static_cast<int>(RecordAssets::Game().diamonds); }},
      {"coins", HangarManager::PLACEMENT_COINS, 0,
       [](RewardedPayoutTest& t, Outcome o) { t.Hangar(o); },
       [](RewardedPayoutTest&) { TheHangar().ShowRewardVideoForCoins(); },
       [](RewardedPayoutTest&) { return static_cast<int>(RecordAssets::Game().coins); }},
      {"gift box", HangarManager::PLACEMENT_GIFT_BOX, 1,
       [](RewardedPayoutTest& t, Outcome o) { t.Hangar(o); },
       [](RewardedPayoutTest&) { TheHangar().ShowVideoOpenGiftBox(); },
       [](RewardedPayoutTest& t) {
         return RecordAssets::Game().smallLootBoxCount + t.boxesOpened;
       }},
  };
  return all;
}

TEST_F(RewardedPayoutTest, EachPlacementPaysOnceWhenWatchedAndNothingOtherwise) {
  for (const Placement& p : Placements()) {
    for (Outcome o :
         {Outcome::Watched, Outcome::LoadFails, Outcome::DisplayFails, Outcome::ClosedEarly}) {
      SCOPED_TRACE(std::string(p.name) + ", " + Name(o));
      p.reach(*this, o);
      int unpaid = 0;
      ApplovinManager::OnRewardedClosedWithoutReward.Add(
          this, Event<int>::Handler([&unpaid](int) { ++unpaid; }));
      // The hangar's coin reward depends on the player's progress.
      int amount =
          p.placement == HangarManager::PLACEMENT_COINS ? TheHangar().CoinReward() : p.amount;
      int before = p.measure(*this);
      p.ask(*this);
      bool shown = Watch();
      bool paid = o == Outcome::Watched;
      EXPECT_EQ(shown, o == Outcome::Watched || o == Outcome::ClosedEarly);
      EXPECT_EQ(p.measure(*this) - before, paid ? amount : 0);
      EXPECT_EQ(ApplovinManager::stats.rewardedPaid[static_cast<size_t>(p.placement)],
                paid ? 1 : 0);
      // Shown but unpaid: the screen hears it once; never shown: nothing to hear.
      EXPECT_EQ(unpaid, o == Outcome::DisplayFails || o == Outcome::ClosedEarly ? 1 : 0);
      if (p.placement == UIRepairTank::REPAIR_AD_PLACEMENT && !paid && o != Outcome::LoadFails) {
        // The offer takes its decline path: the end panel, not a stuck offer.
        EXPECT_FALSE(Active(ui->tankRepairPanel));
        EXPECT_TRUE(Active(ui->endGamePanel));
      }
      // Nothing more comes later.
      game().RunSeconds(2);
      EXPECT_EQ(p.measure(*this) - before, paid ? amount : 0);
      ApplovinManager::OnRewardedClosedWithoutReward.Remove(this);
    }
  }
}

}  // namespace
