#include "battle/hud/auto_panel_player.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/hud/auto_player.h"
#include "battle/hud/end_panel_fixture.h"
#include "content/autoplay.h"

using namespace end_panel_fixture;

namespace {

class AutoPanelTest : public EndPanelBattle {
 protected:
  void TearDown() override {
    EnableAutoplay(false);
    AutoPanelPlayer::homeAfterEveryBattle = false;
    EndPanelBattle::TearDown();
  }
  /// A battle with the computer at the controls.
  void PlayAuto(const std::string& scene, bool keepRecords = false) {
    Play(scene, keepRecords);
    EnableAutoplay(true);
    manager->SpawnPlayerTank();  // the pilot takes the tank, and its hand the overlay
    game().RunFrames(2);
  }
  AutoPanelPlayer* Hand() { return ui->GetComponent<AutoPanelPlayer>(); }
};

}  // namespace

TEST_F(AutoPanelTest, TheEndPanelIsAnsweredAsAPlayerWouldAfterAMoment) {
  struct Case {
    const char* scene;
    bool won;
    bool levelUp;
    /// The menus' computer player waits in the main menu to shop between battles.
    bool home;
    const char* pressed;
    const char* next;  // GlobalManager::levelToLoad after the press ("" for the main menu)
  };
  const Case cases[] = {
      {"Story Field 1", true, false, false, "Continue", "Story Field 2"},
      {"Story Field 1", false, false, false, "Restart", "Story Field 1"},
      {"Arcade Field", false, false, false, "Main Menu", ""},
      {"Story Field 1", true, true, false, "Main Menu", ""},
      {"Story Field 1", true, false, true, "Main Menu", ""},
      {"Story Field 1", false, false, true, "Main Menu", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.pressed);
    PlayAuto(c.scene);
    ASSERT_NE(Hand(), nullptr);
    AutoPanelPlayer::homeAfterEveryBattle = c.home;
    if (c.levelUp) Records().experienceAdd = 1e5f;
    if (c.won) {
      Win(250);
    } else {
      manager->isPlayerTankRepaired = true;
      DestroyPlayerTank();
      game().RunSeconds(PANEL_OPENS);
    }
    ASSERT_TRUE(Active(ui->endGamePanel));
    Ref<AutoPanelPlayer> hand = Hand();
    Ref<UIManager> hud = ui;
    game().RunSeconds(1);
    EXPECT_EQ(hand->presses, 0);  // the stars and counts come in first
    EXPECT_FALSE(ui->asyncOperation);
    // Pressed, and the battle fades out (it is gone once the next scene comes in).
    game().RunSeconds(hand->endPanelSeconds - 1 + 0.2);
    ASSERT_TRUE(hand && hud);
    EXPECT_EQ(hand->presses, 1);
    EXPECT_EQ(hand->lastPressed, c.pressed);
    ASSERT_TRUE(ui->asyncOperation);
    if (*c.next) {
      EXPECT_EQ(GlobalManager::Instance->levelToLoad, c.next);
    } else {
      EXPECT_TRUE(Params::isBackFromGame);
    }
    Params::isBackFromGame = false;
  }
}

TEST_F(AutoPanelTest, ABattleThatDragsOnIsLeftForTheMainMenu) {
  PlayAuto("Story Field 1");
  ASSERT_NE(Hand(), nullptr);
  Ref<AutoPanelPlayer> hand = Hand();
  hand->giveUpSeconds = 2;
  AutoPanelPlayer::homeAfterEveryBattle = false;
  game().RunSeconds(2.5);
  EXPECT_FALSE(ui->asyncOperation);  // only the computer player going home gives up
  AutoPanelPlayer::homeAfterEveryBattle = true;
  game().RunSeconds(0.2);
  ASSERT_TRUE(ui->asyncOperation);
  EXPECT_TRUE(Params::isBackFromGame);
  Params::isBackFromGame = false;
}

TEST_F(AutoPanelTest, TheRepairOfferIsPaidWithDiamondsOrDeclined) {
  struct Case {
    float diamonds;
    const char* pressed;
  };
  const Case cases[] = {{5, "Repair For Diamonds"}, {4, "No Thanks"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diamonds);
    PlayAuto("Story Field 1");
    Records().diamonds = c.diamonds;
    DestroyPlayerTank();
    game().RunSeconds(PANEL_OPENS);
    ASSERT_TRUE(Active(ui->tankRepairPanel));
    game().RunSeconds(0.5);
    EXPECT_EQ(Hand()->presses, 0);
    game().RunSeconds(UIRepairTank::CLOSE_BUTTON_DELAY);
    EXPECT_EQ(Hand()->presses, 1);
    EXPECT_EQ(Hand()->lastPressed, c.pressed);
    bool paid = c.diamonds >= UIRepairTank::REPAIR_PRICE;
    EXPECT_EQ(manager->isDead, !paid);
    EXPECT_FALSE(Active(ui->tankRepairPanel));
    EXPECT_EQ(Active(ui->endGamePanel), !paid);
    if (paid) {
      EXPECT_EQ(Records().diamonds, 0);
      // The new tank is driven by the computer too.
      EXPECT_NE(manager->selectedTank->GetComponent<AutoPlayer>(), nullptr);
    }
  }
}
