// A battle pauses when the window loses the focus and stays paused when it comes back; over the
// end of the battle, or in a pause already open, losing the focus changes nothing.
#include <gtest/gtest.h>

#include "battle/game_manager_cs.h"
#include "battle/hud/ui_manager.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "state/record_assets.h"
#include "support/test_game.h"

namespace {

class PauseOnFocusLoss : public ::testing::Test {
 protected:
  TestGame game;
  UIManager* ui = nullptr;
  GameManagerCS* manager = nullptr;

  void SetUp() override {
    RecordAssets::ResetToAuthored();
    game.Load("Story Field 1");
    game.RunSeconds(2);  // past the opening
    for (auto& root : Engine::Get().roots())
      if (!ui) ui = root->GetComponentInChildren<UIManager>(true);
    manager = GameManagerCS::Instance.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(ui->uiPanel->activeInHierarchy());
  }
  void TearDown() override {
    Application::ReportFocus(true);
    RecordAssets::ResetToAuthored();
  }

  bool PauseShown() const { return ui->pausePanel->activeInHierarchy(); }
};

TEST_F(PauseOnFocusLoss, PausesAndStaysPausedWhenTheFocusReturns) {
  Application::ReportFocus(false);
  EXPECT_TRUE(PauseShown());
  EXPECT_TRUE(manager->isPause);
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_FALSE(ui->uiPanel->activeInHierarchy());

  Application::ReportFocus(true);
  game.RunSeconds(1);
  EXPECT_TRUE(PauseShown());
  EXPECT_TRUE(manager->isPause);
  EXPECT_EQ(Time::timeScale, 0);

  // The player resumes; the next loss pauses again.
  ui->Resume();
  EXPECT_FALSE(PauseShown());
  Application::ReportFocus(false);
  EXPECT_TRUE(PauseShown());
}

TEST_F(PauseOnFocusLoss, AnOpenPauseIsLeftAsItIs) {
  ui->Pause();
  game.RunFrames(1);
  Application::ReportFocus(false);
  Application::ReportFocus(true);
  EXPECT_TRUE(PauseShown());
  ui->Resume();
  EXPECT_FALSE(PauseShown());
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(PauseOnFocusLoss, TheEndOfTheBattleIsNeverPaused) {
  manager->enemyCount = 0;
  GameManagerCS::OnEndGame();
  // Before the end panel shows ...
  Application::ReportFocus(false);
  EXPECT_FALSE(PauseShown());
  EXPECT_FALSE(manager->isPause);
  Application::ReportFocus(true);
  game.RunSeconds(4);
  ASSERT_TRUE(ui->endGamePanel->activeInHierarchy());
  // ... and over it.
  Application::ReportFocus(false);
  EXPECT_FALSE(PauseShown());
  EXPECT_TRUE(ui->endGamePanel->activeInHierarchy());
  EXPECT_FALSE(manager->isPause);
}

}  // namespace
