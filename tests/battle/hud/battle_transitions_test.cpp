// The ways into and out of a battle on the game's own scenes: the opening, leaving from the
// pause panel, a kill while the leaving fade runs, and the interstitials asked for on the way.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/game_manager_cs.h"
#include "battle/hud/ui_manager.h"
#include "battle/player_tank_movement.h"
#include "menus/menu_test_support.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/store/player_prefs.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/applovin_manager.h"
#include "services/interstitial_pacing.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

namespace {

using Mode = GlobalManager::GameMode;

// A fresh run of the game per case on a new player's records, a real battle scene in it, and
// the scenes loaded since the battle came in, in order.
class Transitions : public ::testing::Test {
 protected:
  std::optional<TestGame> run;
  std::vector<std::string> loaded;
  UIManager* ui = nullptr;
  double battleStart = 0;

  TestGame& game() { return *run; }

  void TearDown() override {
    SceneManager::OnSceneLoaded.Remove(this);
    run.reset();
    RecordAssets::ResetToAuthored();
  }

  /// A new run (a case of a table starts here); the battle comes with StartBattle.
  void Fresh() {
    SceneManager::OnSceneLoaded.Remove(this);
    run.reset();
    RecordAssets::ResetToAuthored();
    run.emplace();
    loaded.clear();
  }
  void StartBattle(const std::string& scene) {
    game().Load(scene);
    ui = FindInScene<UIManager>();
    ASSERT_NE(ui, nullptr);
    battleStart = Time::realtimeExact;
    SceneManager::OnSceneLoaded.Add(this, [this](std::string name) { loaded.push_back(name); });
  }
  /// The next battle scene has come in: its overlay and its start.
  void BattleCameIn() {
    ui = FindInScene<UIManager>();
    ASSERT_NE(ui, nullptr);
    battleStart = Time::realtimeExact;
  }
  /// Runs until this many seconds after the battle scene came in.
  void RunTo(double t) { game().RunSeconds(battleStart + t - Time::realtimeExact); }

  Button* PauseButton(const char* name) {
    Transform* t = ui->pausePanel->transform()->Find(std::string("Box/") + name);
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
  }
  /// Taps the HUD's pause button, then this button of the pause panel, as a player does.
  void LeaveFromPausePanel(const char* button) {
    GameObject* pause = GameObject::Find("Pause");
    ASSERT_NE(pause, nullptr);
    Tap(game(), dynamic_cast<RectTransform*>(pause->transform()));
    ASSERT_TRUE(ui->pausePanel->activeSelf());
    ASSERT_FLOAT_EQ(Time::timeScale, 0);
    Button* b = PauseButton(button);
    ASSERT_NE(b, nullptr) << button;
    Tap(game(), dynamic_cast<RectTransform*>(b->transform()));
  }
  void Kill() {
    GameManagerCS* manager = GameManagerCS::Instance.get();
    ASSERT_TRUE(manager && manager->selectedTank);
    auto* tank = manager->selectedTank->GetComponentInChildren<PlayerTankMovement>();
    ASSERT_NE(tank, nullptr);
    tank->Damage(1.0e6f);
    ASSERT_TRUE(manager->isDead);
  }
  /// Leaves the battle 2 s after it came in, runs until the next scene, and notes how many
  /// interstitials were asked for so far.
  void LeaveAndCount(void (UIManager::*how)(), const std::string& next,
                     std::vector<int>* requests) {
    RunTo(2);
    (ui->*how)();
    // A battle comes through the preload scene (a restart comes back to the same name).
    if (next != "MainMenu") RunUntilScene(game(), "SceneLoader", 1);
    RunUntilScene(game(), next, 3);
    ASSERT_EQ(SceneManager::activeSceneName(), next);
    ASSERT_TRUE(ApplovinManager::instance);
    requests->push_back(ApplovinManager::instance->interstitialRequests);
  }
  Animator* Fade() const { return ui->crossFade.get(); }
  bool Catching() const { return Fade()->GetComponent<Image>()->raycastTarget; }
};

TEST_F(Transitions, LeavingFromThePausePanelRunsTheClockAndReachesTheNextScene) {
  struct Case {
    const char* button;  // on the pause panel; "" calls Continue while paused
    std::vector<std::string> road;
  };
  const Case cases[] = {
      {"Restart", {"SceneLoader", "Story Field 2"}},
      {"", {"SceneLoader", "Story Field 3"}},
      {"Main Menu", {"MainMenu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.button ? c.button : "Continue");
    Fresh();
    StartBattle("Story Field 2");
    RunTo(2);  // past the opening
    loaded.clear();
    if (*c.button) {
      LeaveFromPausePanel(c.button);
    } else {
      ui->Pause();
      ui->Continue();
    }
    ASSERT_TRUE(ui->asyncOperation);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(Fade()->gameObject()->activeSelf());
    EXPECT_TRUE(Catching());
    EXPECT_TRUE(loaded.empty());

    RunUntilScene(game(), c.road[0], UIManager::LEAVE_FADE + 0.1);
    EXPECT_EQ(SceneManager::activeSceneName(), c.road[0]);
    if (c.road.size() > 1) RunUntilScene(game(), c.road[1], 3);
    EXPECT_EQ(loaded, c.road);
  }
}

TEST_F(Transitions, AfterTheLastLevelsContinueLeadsToMountainThenIntoTheArcadeMode) {
  struct Case {
    const char* from;
    const char* next;  // a prefix of the next battle's name
    Mode mode;
  };
  const Case cases[] = {
      {"Story Jungle 10", "Story Mountain 1", Mode::Story},
      {"Story Mountain 10", "Arcade ", Mode::Arcade},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    Fresh();
    StartBattle(c.from);
    RunTo(2);
    ui->Continue();
    RunUntilScene(game(), "SceneLoader", 1);
    std::string battle = GlobalManager::Instance->levelToLoad;
    EXPECT_EQ(battle.rfind(c.next, 0), 0u) << battle;
    RunUntilScene(game(), battle, 3);
    ASSERT_EQ(SceneManager::activeSceneName(), battle);
    EXPECT_EQ(GlobalManager::Instance->selectGameMode, c.mode);
    // The battle played is the one a restart names again.
    BattleCameIn();
    RunTo(2);
    ui->Restart();
    EXPECT_EQ(GlobalManager::Instance->levelToLoad, battle);
    RunUntilScene(game(), "SceneLoader", 1);
    RunUntilScene(game(), battle, 3);
    EXPECT_EQ(SceneManager::activeSceneName(), battle);
  }
}

TEST_F(Transitions, AKillWhileTheLeavingFadeRunsStillLeaves) {
  struct Case {
    const char* leave;
    double killAfter;  // seconds after the leave
    const char* next;
  };
  const Case cases[] = {
      {"Restart", 0.0, "SceneLoader"},
      {"Restart", 0.45, "SceneLoader"},
      {"Continue", 0.2, "SceneLoader"},
      {"Main Menu", 0.3, "MainMenu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.leave) + " " + std::to_string(c.killAfter));
    Fresh();
    StartBattle("Story Field 1");
    RunTo(2);
    std::string leave = c.leave;
    if (leave == "Continue") {
      ui->Continue();
    } else {
      LeaveFromPausePanel(c.leave);
    }
    game().RunSeconds(c.killAfter);
    Kill();
    RunUntilScene(game(), c.next, 1);
    EXPECT_EQ(SceneManager::activeSceneName(), c.next);
  }
}

TEST_F(Transitions, AnOpeningTheBattleEndsInStillUncoversTheBattle) {
  Fresh();
  StartBattle("Story Field 1");
  RunTo(0.3);
  GameManagerCS::OnEndGame();  // the end of the battle under the opening's cover
  RunTo(1.45);
  EXPECT_FALSE(Fade()->gameObject()->activeSelf());
  EXPECT_FALSE(Catching());
  EXPECT_TRUE(ui->levelTextAnim->IsInState("Gone"));
}

TEST_F(Transitions, LeavingAtTheEndOfTheOpeningKeepsTheLeavingFadeUp) {
  Fresh();
  StartBattle("Story Field 1");
  RunTo(1.2);  // touches pass, the overlay is about to go
  ASSERT_TRUE(Fade()->gameObject()->activeSelf());
  ASSERT_FALSE(Catching());
  ui->Restart();
  RunTo(1.5);  // where the opening would have switched the overlay off
  EXPECT_TRUE(Fade()->gameObject()->activeSelf());
  EXPECT_TRUE(Catching());
  EXPECT_TRUE(Fade()->IsInState("Closing"));
  EXPECT_FALSE(ui->levelTextAnim->gameObject()->activeSelf());
  RunUntilScene(game(), "SceneLoader", 1);
  EXPECT_EQ(SceneManager::activeSceneName(), "SceneLoader");
}

TEST_F(Transitions, TheOpeningWaitsAndNamesTheStoryLevelBeforeTheTitleCloses) {
  struct Case {
    const char* scene;
    const char* lang;
    const char* title;  // "" for the arcade: no number, hidden when the fade clears
  };
  const Case cases[] = {
      {"Story Desert 4", "en", "Level 4"},
      {"Story Forest 10", "ru", "Уровень 10"},
      {"Arcade Forest", "en", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Fresh();
    LocalizationSettings::SetSelectedLocale(c.lang);
    StartBattle(c.scene);
    bool story = *c.title != 0;
    GameObject* title = ui->levelTextAnim->gameObject();
    GameObject* fade = Fade()->gameObject();
    // 0 .. 0.7 s: covered, touches caught, the title standing.
    RunTo(0.65);
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_TRUE(Catching());
    EXPECT_TRUE(title->activeSelf());
    EXPECT_TRUE(ui->levelTextAnim->IsInState("Shown"));
    // 0.7 s: the fade clears; the story title has its number, the arcade one goes.
    RunTo(0.75);
    EXPECT_TRUE(Fade()->IsInState("Clear"));
    EXPECT_EQ(title->activeSelf(), story);
    if (story) {
      EXPECT_EQ(ui->levelTitleText->text, c.title);
      EXPECT_TRUE(ui->levelTextAnim->IsInState("Shown"));
      RunTo(0.85);  // 0.8 s: the title closes
      EXPECT_TRUE(ui->levelTextAnim->IsInState("Gone"));
    }
    // Touches pass after 0.7 + 0.1 + 0.3 (story) or 0.7 + 0.3 (arcade), the overlay goes
    // 0.3 s later.
    double uncovered = story ? 1.1 : 1.0;
    RunTo(uncovered - 0.05);
    EXPECT_TRUE(Catching());
    RunTo(uncovered + 0.05);
    EXPECT_FALSE(Catching());
    EXPECT_TRUE(fade->activeSelf());
    RunTo(uncovered + 0.25);
    EXPECT_TRUE(fade->activeSelf());
    RunTo(uncovered + 0.35);
    EXPECT_FALSE(fade->activeSelf());
  }
}

TEST_F(Transitions, InterstitialsAreAskedForOnTheWayUnlessAdsAreOff) {
  struct Case {
    bool adsOff;
    int storedCount;  // transitions counted before this run
    // Requests after a Restart, a Continue and a return to the main menu, in that order.
    std::vector<int> requests;
    int countAfter;
  };
  const Case cases[] = {
      // Restart and Continue ask themselves; the transition asks from the second of an install.
      {false, 0, {1, 3, 4}, 1},
      {false, 1, {2, 4, 5}, 1},
      {true, 0, {0, 0, 0}, 0},
      {true, 1, {0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.adsOff) + " " + std::to_string(c.storedCount));
    Fresh();  // the ad holder counts from zero
    RecordAssets::Game().adsDesactivate = c.adsOff;
    PlayerPrefs::SetInt(InterstitialPacing::COUNT_KEY, c.storedCount);
    StartBattle("Story Field 1");
    std::vector<int> requests;
    LeaveAndCount(&UIManager::Restart, "Story Field 1", &requests);
    BattleCameIn();
    LeaveAndCount(&UIManager::Continue, "Story Field 2", &requests);
    BattleCameIn();
    LeaveAndCount(&UIManager::GoToMainMenu, "MainMenu", &requests);
    EXPECT_EQ(requests, c.requests);
    EXPECT_EQ(PlayerPrefs::GetInt(InterstitialPacing::COUNT_KEY, 0), c.countAfter);
  }
}

}  // namespace
