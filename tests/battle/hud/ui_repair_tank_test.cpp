#include "battle/hud/ui_repair_tank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/hud/end_panel_fixture.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using namespace end_panel_fixture;

namespace {

constexpr float GREY = 165.0f / 255.0f;

class RepairOfferTest : public EndPanelBattle {
 protected:
  /// The player's tank goes for the first time in the battle: the offer is open.
  void OpenOffer(float diamonds, bool video = false) {
    Records().diamonds = diamonds;
    Ads().rewardedReady = video;
    DestroyPlayerTank();
    game().RunSeconds(PANEL_OPENS);
    ASSERT_TRUE(Active(ui->tankRepairPanel));
  }
  bool Repaired() const {
    return !manager->isDead && !ui->tankRepairPanel->activeSelf() && ui->uiPanel->activeSelf() &&
           Time::timeScale == 1;
  }
};

}  // namespace

TEST_F(RepairOfferTest, TheFirstDestructionOffersARepairThatRunsOutIntoTheEndPanel) {
  Play("Story Field 1");
  EXPECT_FALSE(manager->isPlayerTankRepaired);
  OpenOffer(0);
  EXPECT_FALSE(Active(ui->endGamePanel));
  EXPECT_TRUE(manager->isPlayerTankRepaired);
  EXPECT_FALSE(Active(repair->buttonClose));
  std::vector<std::string> seen{repair->textRepairTankTimer->text};
  for (int i = 0; i < 4; ++i) {
    game().RunSeconds(1);
    seen.push_back(repair->textRepairTankTimer->text);
    EXPECT_EQ(Active(repair->buttonClose), i >= 2);  // shown 3 s in
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  EXPECT_FALSE(Active(ui->endGamePanel));
  game().RunSeconds(1);
  // Out of time: the defeat.
  EXPECT_FALSE(Active(ui->tankRepairPanel));
  ASSERT_TRUE(Active(ui->endGamePanel));
  EXPECT_TRUE(Active(end->endGameText));
  EXPECT_TRUE(Active(end->buttonRestart));
}

TEST_F(RepairOfferTest, DiamondsRepairOnlyWhenThereAreEnoughAndStopBothTimers) {
  struct Case {
    float diamonds;
    bool repaired;
    float left;
  };
  const Case cases[] = {{5, true, 0}, {12, true, 7}, {4, false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diamonds);
    Play("Story Field 1");
    OpenOffer(c.diamonds);
    Raises repairs(UIRepairTank::OnRepairTankForReward);
    Ref<GameObject> wreck = manager->selectedTank;
    game().RunSeconds(1);
    repair->buttonRepairTankForDiamonds->Press();
    EXPECT_EQ(Records().diamonds, c.left);
    EXPECT_EQ(repairs.count, c.repaired ? 1 : 0);
    if (!c.repaired) {
      // Nothing happened: the offer counts on and ends in the defeat.
      EXPECT_TRUE(repair->countdownRunning());
      game().RunSeconds(4.1);
      EXPECT_TRUE(Active(ui->endGamePanel));
      continue;
    }
    EXPECT_TRUE(Repaired());
    EXPECT_NE(manager->selectedTank.get(), wreck.get());
    EXPECT_FALSE(repair->countdownRunning());
    EXPECT_FALSE(repair->closeDelayRunning());
    std::optional<nlohmann::json> saved = SavedPlayer();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["diamonds"].get<float>(), c.left);
    // Well past where the countdown would have run out: the battle goes on, nothing recorded.
    game().RunSeconds(6);
    EXPECT_FALSE(Active(ui->endGamePanel));
    EXPECT_TRUE(ui->uiPanel->activeSelf());
    EXPECT_FALSE(manager->isDead);
    EXPECT_TRUE(BattleReport::Shared().finished.empty());
    EXPECT_FALSE(Levels().fieldLevels[0].passed);
    // The offer is made once a battle: the next destruction ends it.
    DestroyPlayerTank();
    game().RunSeconds(PANEL_OPENS);
    EXPECT_FALSE(Active(ui->tankRepairPanel));
    EXPECT_TRUE(Active(ui->endGamePanel));
  }
}

// The offer on its own, with nothing around it that hides it on a repair: paying must end the
// countdown by itself, or it opens the end panel in the middle of the battle.
TEST(RepairOfferAlone, PayingWithDiamondsStopsTheCountdownAndTheDeclineDelay) {
  TestGame game;
  Game_Database records = RecordAssets::Game();
  records.diamonds = 5;
  GameObject* endPanel = GameObject::Create("End Panel");
  endPanel->SetActive(false);
  GameObject* panel = GameObject::Create("Repair Panel");
  auto* offer = panel->AddComponent<UIRepairTank>();
  offer->Game_DB = &records;
  offer->endGamePanel = endPanel;
  GameObject* close = GameObject::Create("Close", panel->transform());
  offer->buttonClose = close->AddComponent<Button>();
  game.RunSeconds(1);
  ASSERT_TRUE(offer->countdownRunning());
  ASSERT_TRUE(offer->closeDelayRunning());
  offer->RepairTankForDiamonds();
  EXPECT_EQ(records.diamonds, 0);
  EXPECT_FALSE(offer->countdownRunning());
  EXPECT_FALSE(offer->closeDelayRunning());
  game.RunSeconds(6);
  EXPECT_FALSE(endPanel->activeSelf());
  EXPECT_FALSE(close->activeSelf());
}

TEST_F(RepairOfferTest, DecliningOpensTheEndPanel) {
  Play("Story Field 1");
  OpenOffer(20);
  game().RunSeconds(UIRepairTank::CLOSE_BUTTON_DELAY + 0.1);
  ASSERT_TRUE(Active(repair->buttonClose));
  repair->buttonClose->Press();
  EXPECT_FALSE(Active(ui->tankRepairPanel));
  EXPECT_TRUE(Active(ui->endGamePanel));
  EXPECT_EQ(Records().diamonds, 20);
  EXPECT_TRUE(manager->isDead);
}

TEST_F(RepairOfferTest, TheVideoButtonIsDecidedWhenTheOfferOpens) {
  for (bool video : {false, true}) {
    SCOPED_TRACE(video);
    Play("Story Field 1");
    OpenOffer(0, video);
    EXPECT_EQ(repair->buttonRepairTankForRWD->interactable, video);
    Color tint = video ? Color::white() : Color{GREY, GREY, GREY, 1};
    EXPECT_EQ(repair->btnRepairTankForRWD->color, tint);
    Ads().rewardedReady = !video;
    game().RunFrames(2);
    EXPECT_EQ(repair->buttonRepairTankForRWD->interactable, video);
    // A press asks for a video only from a button that was usable, and only with one loaded.
    Ads().rewardedReady = true;
    repair->buttonRepairTankForRWD->Press();
    EXPECT_EQ(Ads().rewardedRequests, video ? 1 : 0);
  }
}

TEST_F(RepairOfferTest, AVideoThatPaysRepairsAndOneClosedUnpaidDeclines) {
  for (bool pays : {true, false}) {
    SCOPED_TRACE(pays);
    Play("Story Field 1");
    OpenOffer(0, true);
    repair->buttonRepairTankForRWD->Press();
    EXPECT_EQ(Params::adsPlacement(), UIRepairTank::REPAIR_AD_PLACEMENT);
    EXPECT_TRUE(repair->waitingForVideo());
    EXPECT_FALSE(repair->countdownRunning());
    EXPECT_FALSE(repair->closeDelayRunning());
    // The video takes its time; the offer waits for it.
    game().RunSeconds(8);
    EXPECT_TRUE(Active(ui->tankRepairPanel));
    EXPECT_FALSE(Active(ui->endGamePanel));
    if (pays) {
      UIRepairTank::OnRepairTankForReward();
      EXPECT_TRUE(Repaired());
      game().RunSeconds(6);
      EXPECT_FALSE(Active(ui->endGamePanel));
      continue;
    }
    // A video of another placement closing is none of the offer's business.
    Params::adsPlacement(3);
    Ads().RewardedClosedWithoutReward();
    EXPECT_TRUE(Active(ui->tankRepairPanel));
    Params::adsPlacement(UIRepairTank::REPAIR_AD_PLACEMENT);
    Ads().RewardedClosedWithoutReward();
    EXPECT_FALSE(Active(ui->tankRepairPanel));
    EXPECT_TRUE(Active(ui->endGamePanel));
    EXPECT_TRUE(Active(end->endGameText));
    EXPECT_TRUE(manager->isDead);
  }
}

TEST_F(RepairOfferTest, ARepairAfterTheLastEnemyWentWinsTheBattle) {
  Play("Story Field 1");
  OpenOffer(5);
  // A shell still in the air destroys the last enemy while the player's tank is a wreck.
  manager->enemyCount = 0;
  game().RunSeconds(1);
  repair->buttonRepairTankForDiamonds->Press();
  ASSERT_TRUE(Repaired());
  game().RunSeconds(1 + PANEL_OPENS);
  ASSERT_TRUE(Active(ui->endGamePanel));
  EXPECT_TRUE(Active(end->levelCompletedText));
  EXPECT_TRUE(Levels().fieldLevels[0].passed);
  EXPECT_EQ(Levels().fieldLevels[0].stars, 3);  // a new tank, whole
  ASSERT_EQ(BattleReport::Shared().finished.size(), 1u);
  EXPECT_EQ(BattleReport::Shared().finished[0].result, BattleReport::Result::Won);
}
