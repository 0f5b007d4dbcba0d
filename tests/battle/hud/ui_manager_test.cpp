/*
 * Exercises the battle overlay: the booster row, the reload dial, the fire button, the pause,
 * repair and end panels, and the fades into and out of a battle. Build makes the controller, the
 * tank and the overlay; a test then presses cells, calls the overlay or raises static events, and
 * steps game time before it reads the result. The fire flag and the reload values are static
 * members of UIManager, so they outlive a single overlay. Tests that build once per table row call
 * Fresh first to remove the previous battle.
 */
#include "battle/hud/ui_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/boss_marker.h"
#include "battle/game_manager_cs.h"
#include "battle/player_gun_controller.h"
#include "battle/player_tank_movement.h"
#include "content/battle_hud.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/applovin_manager.h"
#include "state/booster_database.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"
#include "state/tank_data.h"
#include "support/test_game.h"

namespace {

// A battle overlay over a stand-in tank: the battle controller and the tank are inert objects
// (they never update), so only the overlay moves them. The overlay reads private copies of the
// records and catalogues, set up with round numbers.
class HudTest : public ::testing::Test {
 protected:
  static constexpr float RELOAD = 2;
  static constexpr float DAMAGE = 25;

  TestGame game;
  Game_Database records = RecordAssets::Game();
  Tank_Data tanks = Catalogues::Shared().Tank_DB;
  Booster_Database boosters = Catalogues::Shared().Booster_DB;
  GameManagerCS* manager = nullptr;
  PlayerTankMovement* movement = nullptr;
  PlayerGunController* gun = nullptr;
  UIManager* ui = nullptr;

  // Gives a reference into the private records, so Build can change the selected tank's slots in
  // place.
  TankItem& tank() { return records.tankItems[static_cast<size_t>(records.selectedTank)]; }
  // Finds the upgrade that applies to the selected tank: the booster's index picks the tank's own
  // level for it, and that level picks the catalogue entry. The name has to be in the catalogue,
  // because the index is used unchecked. The result is a reference, so tests can set timer and
  // percent after Build and before the press.
  Upgrade& UpgradeOf(const std::string& booster) {
    int k = boosters.IndexOf(booster);
    int level = tank().tankBoosters[static_cast<size_t>(k)].upgradeLVL;
    return boosters.boosterItems[static_cast<size_t>(k)].upgrade[static_cast<size_t>(level)];
  }

  void SetUp() override {
    // The flag is static and could still be set from an earlier test.
    UIManager::isFirePressed = false;
    // Only the entry for the selected tank at its unlocked power gets the round numbers. Build
    // puts the same values on the gun, so a booster that ends and goes back to the catalogue lands
    // exactly where the gun started.
    TankPowerItem& power = tanks.tankDataItems[static_cast<size_t>(records.selectedTank)]
                               .tankPowerItems[static_cast<size_t>(tank().unlockPower)];
    power.gunReloadTime = RELOAD;
    power.gunDamage = DAMAGE;
  }

  void Build(std::vector<std::string> slots) {
    // The slots have to be written before the overlay is built, since its row of cells follows
    // them.
    tank().selectedBooster = std::move(slots);
    GameObject* managerGo = GameObject::Create("Controller");
    // Switched off before the component is added, so that the controller stays inert. Instance is
    // therefore set by hand below.
    managerGo->SetActive(false);
    manager = managerGo->AddComponent<GameManagerCS>();
    GameManagerCS::Instance = manager;
    // With enemies left the battle isn't won; tests that want a victory set this to 0.
    manager->enemyCount = 3;

    GameObject* tankGo = GameObject::Create("Tank");
    tankGo->SetActive(false);
    movement = tankGo->AddComponent<PlayerTankMovement>();
    gun = tankGo->AddComponent<PlayerGunController>();
    gun->gunTimeReload = RELOAD;
    gun->gunDamage = DAMAGE;
    gun->gunReloaded = false;  // no shells: a press only marks fire as held
    // The overlay finds its gun through selectedTank when a tank spawns, so this has to be set
    // before the event below.
    manager->selectedTank = tankGo;

    ui = BuildBattleHud()->GetComponent<UIManager>();
    // The private copies go in before the spawn event and the first frame, so that what the
    // overlay works out then rests on them and not on the shared data.
    ui->Game_DB = &records;
    ui->Tank_DB = &tanks;
    ui->Booster_DB = &boosters;
    UIManager::OnPlayerTankSpawn();
    game.RunFrames(1);
  }

  /// Clears the scene for the next case of a table.
  void Fresh() {
    // Removes scene objects only. Changes to the copied records and catalogues stay, so each table
    // row sets the upgrade values it depends on.
    Engine::Get().UnloadSceneObjects();
    game.RunFrames(1);
    // Time scale and the fire flag belong to no scene object, so unloading doesn't reset them.
    Time::timeScale = 1;
    UIManager::isFirePressed = false;
  }

  GameObject* Cell(int i) { return ui->boosterCells()[static_cast<size_t>(i)].get(); }
  // Reads the child's own flag, so the answer doesn't depend on whether the panel around the cell
  // is visible.
  bool Shown(int cell, int child) {
    return Cell(cell)->transform()->GetChild(child)->gameObject()->activeSelf();
  }
  std::string TimerText(int cell) {
    return Cell(cell)
        ->transform()
        ->GetChild(UIManager::CELL_TIMER)
        ->gameObject()
        ->GetComponentInChildren<Text>(true)
        ->text;
  }
  // One usable cell is enough for true. False means that all cells are locked, or that the row is
  // empty.
  bool AnyCellInteractable() {
    for (auto& c : ui->boosterCells())
      if (c->GetComponent<Button>()->interactable) return true;
    return false;
  }
  void Press(int cell) { Cell(cell)->GetComponent<Button>()->Press(); }
};

// Cells are packed to the left while slots keep their places, so the two numbers can differ. An
// empty or unknown name gets no cell and CellOfSlot gives -1: with slots "", shield, fast reload,
// slot 1 is cell 0 and slot 2 is cell 1.
TEST_F(HudTest, CellsFollowSlotsLeftToRightAndEachPressAddressesItsOwnCell) {
  struct Case {
    std::vector<std::string> slots;
    std::vector<std::string> rowIcons;  // booster names, row order
    std::vector<int> cellOfSlot;
  };
  const Case cases[] = {
      {{BoosterNames::SHIELD, BoosterNames::AIR_STRIKE, BoosterNames::REPAIR_KIT},
       {BoosterNames::SHIELD, BoosterNames::AIR_STRIKE, BoosterNames::REPAIR_KIT},
       {0, 1, 2}},
      // An empty slot in front: the rule "cell = slot" would pick the wrong cell here.
      {{"", BoosterNames::SHIELD, BoosterNames::FAST_RELOAD},
       {BoosterNames::SHIELD, BoosterNames::FAST_RELOAD},
       {-1, 0, 1}},
      {{BoosterNames::POWER_INCREASE, "Nonsense", BoosterNames::SHIELD},
       {BoosterNames::POWER_INCREASE, BoosterNames::SHIELD},
       {0, -1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slots[0] + "/" + c.slots[1] + "/" + c.slots[2]);
    Fresh();
    Build(c.slots);
    ASSERT_EQ(ui->boosterCells().size(), c.rowIcons.size());
    for (size_t i = 0; i < c.rowIcons.size(); ++i) {
      const auto& item =
          boosters.boosterItems[static_cast<size_t>(boosters.IndexOf(c.rowIcons[i]))];
      auto* icon = Cell(static_cast<int>(i))
                       ->transform()
                       ->GetChild(UIManager::CELL_ICON)
                       ->gameObject()
                       ->GetComponent<Image>();
      ASSERT_TRUE(icon->sprite);
      EXPECT_EQ(icon->sprite->name, item.image);
      EXPECT_FALSE(Shown(static_cast<int>(i), UIManager::CELL_VIDEO_MARKER));
      EXPECT_FALSE(Shown(static_cast<int>(i), UIManager::CELL_TIMER));
    }
    for (int slot = 0; slot < 3; ++slot) {
      EXPECT_EQ(ui->CellOfSlot(slot), c.cellOfSlot[static_cast<size_t>(slot)]) << "slot " << slot;
      int cell = c.cellOfSlot[static_cast<size_t>(slot)];
      if (cell < 0) continue;
      // Three presses in a row would run past the two free uses and the third would ask for a
      // video, so the count starts again for each slot.
      manager->countOfUseBoosters = 0;
      Press(cell);
      EXPECT_EQ(ui->childIndex, cell);
      EXPECT_EQ(ui->activeBoosterName, c.slots[static_cast<size_t>(slot)]);
      const auto& item = boosters.boosterItems[static_cast<size_t>(ui->activateBoosterIndex)];
      // Every used cell shows its state: a timed booster its time, any other the wait until
      // the cells work again.
      for (int other = 0; other < static_cast<int>(ui->boosterCells().size()); ++other)
        EXPECT_EQ(Shown(other, UIManager::CELL_TIMER), other == cell)
            << "slot " << slot << " cell " << other;
      // A booster without a timer shows the timer child only while the cells are locked. A timed
      // one keeps it longer, so it isn't checked here.
      if (!item.withTimer) {
        game.RunSeconds(UIManager::UNLOCK_DELAY + 0.1);
        EXPECT_FALSE(Shown(cell, UIManager::CELL_TIMER)) << "slot " << slot;
      }
      // Ends a timed booster before the next slot is tried, then waits out the lock, because a
      // press on a locked cell would do nothing.
      ui->StopBoosters();
      game.RunSeconds(UIManager::UNLOCK_DELAY + 0.1);
    }
  }
}

TEST_F(HudTest, TwoFreeUsesThenAVideoThenNothing) {
  Build({BoosterNames::AIR_STRIKE, BoosterNames::REPAIR_KIT, BoosterNames::POWER_INCREASE});
  // One free use is already spent, so a single press reaches the limit of two.
  manager->countOfUseBoosters = 1;
  Press(0);
  EXPECT_EQ(manager->countOfUseBoosters, 2);
  // The uses are counted for the battle and not for each booster, so the video marker appears on
  // all three cells at once.
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(Shown(c, UIManager::CELL_VIDEO_MARKER)) << c;

  // The third use needs a video; with none ready the press does nothing at all.
  game.RunSeconds(UIManager::UNLOCK_DELAY + 0.1);
  ASSERT_TRUE(AnyCellInteractable());
  // Refused, yet it matters below: it makes the repair kit the booster last pressed, which is the
  // one the reward activates. A refused press also must not lock the cells.
  Press(1);
  EXPECT_EQ(manager->countOfUseBoosters, 2);
  EXPECT_EQ(ApplovinManager::instance->rewardedRequests, 0);
  EXPECT_TRUE(AnyCellInteractable());

  // A video that pays out activates the booster last pressed; after it every press is ignored.
  UIManager::OnActivateBoosterForReward();
  EXPECT_EQ(manager->countOfUseBoosters, 3);
  EXPECT_EQ(ui->activeBoosterName, BoosterNames::REPAIR_KIT);
  game.RunSeconds(UIManager::UNLOCK_DELAY + 0.1);
  Press(2);
  EXPECT_EQ(manager->countOfUseBoosters, 3);

  // Presses while the tank is dead never count.
  manager->countOfUseBoosters = 0;
  // The count is back at 0, so a free use is available and only the dead tank can stop this press.
  manager->isDead = true;
  Press(2);
  EXPECT_EQ(manager->countOfUseBoosters, 0);
}

// The label is the remaining time rounded up, and the booster runs for the rounded time as well:
// 2.5 s shows 3, 2, 1 and is still active 2.5 s after the press, but over at 3.5 s.
TEST_F(HudTest, TimerCountsWholeSecondsDownAndEndsAtTheRoundedUpTime) {
  struct Case {
    float timer;
    std::vector<std::string> labels;  // at 0.5 s, 1.5 s, ...
  };
  const Case cases[] = {
      {10, {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}},
      {2.5f, {"3", "2", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    Fresh();
    Build({BoosterNames::FAST_RELOAD, "", ""});
    // Written after Build and before the press, because the running time is taken when the booster
    // starts.
    UpgradeOf(BoosterNames::FAST_RELOAD).timer = c.timer;
    Press(0);
    ASSERT_TRUE(manager->boosterActive);
    EXPECT_EQ(TimerText(0), c.labels[0]);
    // Moves the samples to the middle of each second, away from the moments when the label
    // changes, so the frame step can't decide the result.
    game.RunSeconds(0.5);
    for (size_t s = 0; s < c.labels.size(); ++s) {
      EXPECT_EQ(TimerText(0), c.labels[s]) << "at " << s + 0.5 << " s";
      EXPECT_TRUE(Shown(0, UIManager::CELL_TIMER));
      EXPECT_TRUE(manager->boosterActive);
      game.RunSeconds(1);
    }
    // labels.size() + 0.5 s after the press: over.
    EXPECT_FALSE(Shown(0, UIManager::CELL_TIMER));
    EXPECT_FALSE(manager->boosterActive);
    EXPECT_FLOAT_EQ(gun->gunTimeReload, RELOAD);
  }
}

// The table names the gun's field through a member pointer, so one loop covers a booster that
// lowers the reload time and one that raises the damage.
TEST_F(HudTest, GunBoostersChangeTheCurrentGunAndReturnToTheCatalogue) {
  struct Case {
    const char* booster;
    float percent;
    float PlayerGunController::*field;
    float boosted;
  };
  // Damage is rounded to a whole number, 28.75 to 29, while the reload time keeps its fraction.
  const Case cases[] = {
      {BoosterNames::FAST_RELOAD, 30, &PlayerGunController::gunTimeReload,
       1.4f},                                                                   // 2 - 2 * 30 / 100
      {BoosterNames::POWER_INCREASE, 15, &PlayerGunController::gunDamage, 29},  // 25 * 1.15 = 28.75
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.booster);
    Fresh();
    Build({c.booster, "", ""});
    UpgradeOf(c.booster).percent = c.percent;
    UpgradeOf(c.booster).timer = 5;
    float before = gun->*c.field;
    Press(0);
    EXPECT_FLOAT_EQ(gun->*c.field, c.boosted);
    // The booster lasts 5 s: at 4.5 s the effect must still hold, at 5.5 s it must be gone.
    game.RunSeconds(4.5);
    EXPECT_FLOAT_EQ(gun->*c.field, c.boosted);
    game.RunSeconds(1);
    EXPECT_FLOAT_EQ(gun->*c.field, before);
  }
}

TEST_F(HudTest, ReloadDialEmptiesOverTheBoostedReloadTime) {
  Build({BoosterNames::FAST_RELOAD, "", ""});
  EXPECT_FLOAT_EQ(UIManager::reloadTime, RELOAD);
  UpgradeOf(BoosterNames::FAST_RELOAD).percent = 30;
  UpgradeOf(BoosterNames::FAST_RELOAD).timer = 10;
  Press(0);
  EXPECT_FLOAT_EQ(UIManager::reloadTime, 1.4f);
  // Starts the dial after the press, so it runs on the boosted 1.4 s: half is left after 0.7 s and
  // nothing after 1.45 s.
  UIManager::ReloadGun();
  game.RunSeconds(0.7);
  EXPECT_NEAR(ui->uiFireRadialImage->fillAmount, 0.5f, 0.02f);
  game.RunSeconds(0.75);
  // Not an exact zero, since the last frame may carry the value slightly below it.
  EXPECT_LE(ui->uiFireRadialImage->fillAmount, 0.0f);
  // Brings the total to 10.45 s, just past the booster's 10 s, so the plain reload time is back.
  game.RunSeconds(9);
  EXPECT_FLOAT_EQ(UIManager::reloadTime, RELOAD);
}

// The lock counts game time. One second before the pause and 0.9 s after it make 1.9 s, still
// locked; another 0.2 s make 2.1 s and the cells work again. The 5 s spent paused count for
// neither the lock nor the label.
TEST_F(HudTest, CellsStayLockedTwoGameSecondsAndAPauseFreezesLockAndLabel) {
  Build({BoosterNames::FAST_RELOAD, BoosterNames::AIR_STRIKE, ""});
  UpgradeOf(BoosterNames::FAST_RELOAD).timer = 10;
  Press(0);  // slot 0, the first cell
  EXPECT_FALSE(AnyCellInteractable());
  game.RunSeconds(1);
  EXPECT_EQ(TimerText(0), "9");

  ui->Pause();
  EXPECT_TRUE(manager->isPause);
  EXPECT_FALSE(ui->uiPanel->activeSelf());
  EXPECT_TRUE(ui->pausePanel->activeSelf());
  game.RunSeconds(5);
  EXPECT_FALSE(AnyCellInteractable());
  EXPECT_EQ(TimerText(0), "9");

  ui->Resume();
  EXPECT_FALSE(manager->isPause);
  EXPECT_TRUE(ui->uiPanel->activeSelf());
  EXPECT_FALSE(ui->pausePanel->activeSelf());
  game.RunSeconds(0.9);
  EXPECT_FALSE(AnyCellInteractable());
  game.RunSeconds(0.2);
  EXPECT_TRUE(AnyCellInteractable());
  EXPECT_EQ(TimerText(0), "8");
}

TEST_F(HudTest, FireWhileDeadIsRefusedWithALogLine) {
  Build({"", "", ""});
  ui->Fire();
  EXPECT_TRUE(UIManager::isFirePressed);
  ui->StopFire();
  EXPECT_FALSE(UIManager::isFirePressed);

  manager->isDead = true;
  // Created after the accepted press, so the captured line can only come from the refused one.
  LogCapture log;
  ui->Fire();
  EXPECT_TRUE(log.Contains("CANT FIRE"));
  EXPECT_FALSE(UIManager::isFirePressed);
}

// The overlay passes fire on at the moment of the press and again at each spawn, so a new gun
// takes over the state of the button as it is then.
TEST_F(HudTest, HeldFireReachesTheGunAndIsHandedToTheNextTank) {
  Build({"", "", ""});
  ui->Fire();
  EXPECT_TRUE(gun->isFirePressed);

  // A repaired tank comes while fire is held: its gun keeps firing at every reload.
  GameObject* next = GameObject::Create("Next Tank");
  next->SetActive(false);
  auto* nextGun = next->AddComponent<PlayerGunController>();
  // Set before the event, because the overlay looks up the new gun through selectedTank while
  // handling it.
  manager->selectedTank = next;
  GameManagerCS::OnPlayerTankSpawn();
  EXPECT_EQ(ui->playerGunController.get(), nextGun);
  EXPECT_TRUE(nextGun->isFirePressed);
  ui->StopFire();
  EXPECT_FALSE(nextGun->isFirePressed);

  // Let go while no tank stands: the next gun starts with fire let go.
  manager->selectedTank = nullptr;
  GameManagerCS::OnPlayerTankSpawn();
  ui->Fire();
  ui->StopFire();
  // Set by hand so that the spawn has to write false actively; a gun that was already let go would
  // pass without any handover.
  nextGun->isFirePressed = true;
  manager->selectedTank = next;
  GameManagerCS::OnPlayerTankSpawn();
  EXPECT_FALSE(nextGun->isFirePressed);
}

// The shot sets the static reload to 2 s and the overlay counts it down, so after 1 s the dial
// stands at half.
TEST_F(HudTest, AShotStartsTheReloadDialWhileTheHudListens) {
  Build({"", "", ""});
  ASSERT_FLOAT_EQ(UIManager::reloadTime, RELOAD);
  PlayerGunController::OnGunReload(RELOAD);
  EXPECT_FLOAT_EQ(UIManager::reload, RELOAD);
  game.RunSeconds(1);
  EXPECT_NEAR(ui->uiFireRadialImage->fillAmount, 0.5f, 0.02f);

  // Cleared first, so that an overlay which still listened would be noticed: the event would set
  // it back to 2.
  UIManager::reload = 0;
  ui->SetEnabled(false);
  PlayerGunController::OnGunReload(RELOAD);
  EXPECT_FLOAT_EQ(UIManager::reload, 0);
}

// A renamed booster is still in the catalogue, so unlike an unknown slot name it gets a cell and
// can be pressed. The use is counted, but neither a shield nor an airplane appears and the gun
// keeps its values.
TEST_F(HudTest, ABoosterTheBattleDoesNotKnowCountsAUseAndDoesNothingElse) {
  // The catalogue copy names its shield "Laser": a name without an effect.
  boosters.boosterItems[static_cast<size_t>(boosters.IndexOf(BoosterNames::SHIELD))].name = "Laser";
  Build({"Laser", "", ""});
  ASSERT_EQ(ui->boosterCells().size(), 1u);
  // The line about the missing effect needs the debug level. The old level is kept and put back
  // right after the press, so other tests log as before.
  LogLevel level = Log::level();
  Log::SetLevel(LogLevel::Debug);
  LogCapture log;
  Press(0);
  Log::SetLevel(level);
  EXPECT_EQ(manager->countOfUseBoosters, 1);
  EXPECT_FALSE(ui->shield);
  EXPECT_FALSE(ui->airplane);
  EXPECT_FLOAT_EQ(gun->gunTimeReload, RELOAD);
  EXPECT_FLOAT_EQ(gun->gunDamage, DAMAGE);
  EXPECT_TRUE(log.Contains("\"Laser\" has no effect"));
}

TEST_F(HudTest, ReachingTheBossMarkerShowsTheBossLabelWhileTheHudListens) {
  Build({"", "", ""});
  ASSERT_TRUE(ui->bossLabel);
  EXPECT_FALSE(ui->bossLabel->activeSelf());
  BossMarker::OnBossMarker();
  EXPECT_TRUE(ui->bossLabel->activeSelf());

  ui->bossLabel->SetActive(false);
  ui->SetEnabled(false);  // a switched-off HUD has let go of the event
  BossMarker::OnBossMarker();
  EXPECT_FALSE(ui->bossLabel->activeSelf());
}

// A second end of the battle within the panel's delay replaces the first: the tank is stopped
// and the panel opened once, on the latest outcome.
TEST_F(HudTest, ASecondEndOfBattleReplacesTheFirstSequence) {
  Fresh();
  Build({"", "", ""});
  // A listener on the stop event. It lives on this function's stack, so it has to be removed from
  // the event before the test returns.
  struct Counter {
    int stops = 0;
    void Stop() { ++stops; }
  } counter;
  PlayerTankMovement::OnStopPlayerTank.Add(&counter, &Counter::Stop);
  manager->enemyCount = 0;
  GameManagerCS::OnEndGame();
  game.RunSeconds(0.5);
  GameManagerCS::OnEndGame();
  // The panel opens about 1.5 s after the end. At 1.7 s the first sequence would be done, while
  // the second, begun at 0.5 s, is due at about 2 s; at 2.2 s the panel has to be open.
  game.RunSeconds(1.2);
  EXPECT_FALSE(ui->endGamePanel->activeSelf());  // the first sequence would have opened it
  game.RunSeconds(0.5);
  EXPECT_TRUE(ui->endGamePanel->activeSelf());
  // Leaves time for anything remaining of the first sequence, which would then show up as a second
  // stop.
  game.RunSeconds(2);
  PlayerTankMovement::OnStopPlayerTank.Remove(&counter);
  EXPECT_EQ(counter.stops, 1);
}

// The end panel comes when no enemy is left, or when the tank has already been repaired once.
// Enemies left and no repair so far lead to the repair panel instead.
TEST_F(HudTest, EndOfBattleShowsTheRightPanelAfterADelay) {
  struct Case {
    int enemiesLeft;
    bool repaired;
    bool endPanel;
  };
  const Case cases[] = {{0, false, true}, {2, true, true}, {2, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enemiesLeft * 10 + c.repaired);
    Fresh();
    Build({BoosterNames::FAST_RELOAD, "", ""});
    manager->enemyCount = c.enemiesLeft;
    manager->isPlayerTankRepaired = c.repaired;
    UpgradeOf(BoosterNames::FAST_RELOAD).timer = 10;
    Press(0);
    GameManagerCS::OnEndGame();
    // The running booster is stopped, its effect kept.
    EXPECT_FALSE(manager->boosterActive);
    EXPECT_FALSE(Shown(0, UIManager::CELL_TIMER));
    // The controls stay for the delay: still there at 1.4 s, replaced by the chosen panel at 1.6
    // s.
    game.RunSeconds(1.4);
    EXPECT_TRUE(ui->uiPanel->activeSelf());
    game.RunSeconds(0.2);
    EXPECT_FALSE(ui->uiPanel->activeSelf());
    EXPECT_EQ(ui->endGamePanel->activeSelf(), c.endPanel);
    EXPECT_EQ(ui->tankRepairPanel->activeSelf(), !c.endPanel);
    // The repair panel resumes the battle: the controls come back.
    ui->Resume();
    EXPECT_TRUE(ui->uiPanel->activeSelf());
    EXPECT_FALSE(ui->tankRepairPanel->activeSelf());
  }
}

TEST_F(HudTest, OpeningFadesInAndNamesTheStoryLevelOnly) {
  struct Case {
    GlobalManager::GameMode mode;
    const char* title;  // "" when the title is hidden
  };
  const Case cases[] = {{GlobalManager::GameMode::Story, "Level 4"},
                        {GlobalManager::GameMode::Arcade, ""}};
  // Made once before the loop: it survives the unloading in Fresh, and the rows rely on that when
  // they set its fields.
  GameObject::Create("Global")->AddComponent<GlobalManager>();
  ASSERT_TRUE(GlobalManager::Instance);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Fresh();
    GlobalManager::Instance->selectGameMode = c.mode;
    GlobalManager::Instance->selectLevel = 4;
    Build({"", "", ""});
    GameObject* fade = ui->crossFade->gameObject();
    EXPECT_TRUE(fade->activeSelf());
    // As a raycast target the fade catches touches, so the controls beneath it can't be used while
    // it covers them.
    EXPECT_TRUE(fade->GetComponent<Image>()->raycastTarget);
    game.RunSeconds(0.9);
    GameObject* title = ui->levelTextAnim->gameObject();
    // The first character is the terminator when the title is empty, so this is true only for the
    // story row.
    EXPECT_EQ(title->activeSelf(), *c.title != 0);
    if (*c.title) {
      EXPECT_EQ(ui->levelTitleText->text, c.title);
    }
    game.RunSeconds(0.7);  // 0.7 + 0.1 + 0.3 + 0.3 (story) and the fade object goes
    EXPECT_FALSE(fade->activeSelf());
    if (*c.title) {
      EXPECT_TRUE(ui->levelTextAnim->IsInState("Gone"));
    }
  }
}

TEST_F(HudTest, LeavingFadesOutThenLetsTheSceneInAndTakesOnlyTheFirstRequest) {
  GameObject::Create("Global")->AddComponent<GlobalManager>();
  GlobalManager::Instance->selectGameMode = GlobalManager::GameMode::Story;
  GlobalManager::Instance->selectLocation = GlobalManager::Location::Field;
  GlobalManager::Instance->selectLevel = 3;
  Build({"", "", ""});
  game.RunSeconds(2);  // past the opening
  ApplovinManager* ads = ApplovinManager::instance.get();
  ASSERT_NE(ads, nullptr);

  ui->Restart();
  // A second owner of the operation, so that it can be compared and read after the later requests.
  std::shared_ptr<AsyncOperation> op = ui->asyncOperation;
  ASSERT_TRUE(op);
  EXPECT_EQ(GlobalManager::Instance->levelToLoad, "Story Field 3");
  // The scene may load during the fade but has to wait for permission, otherwise it would cut the
  // fade short.
  EXPECT_FALSE(op->allowSceneActivation);
  EXPECT_TRUE(ui->crossFade->gameObject()->activeSelf());
  EXPECT_TRUE(ui->crossFade->GetComponent<Image>()->raycastTarget);
  EXPECT_EQ(ads->interstitialRequests, 1);  // asked for by the restart itself

  // Both requests come during the first one and must change nothing: the operation is the same
  // object and the level stays 3, where Continue alone would have moved on to 4.
  ui->Continue();
  ui->GoToMainMenu();
  EXPECT_EQ(ui->asyncOperation, op);
  EXPECT_EQ(GlobalManager::Instance->selectLevel, 3);

  // Checks 0.1 s before and 0.1 s after the end of the fade, so permission can't come early or
  // much too late.
  game.RunSeconds(UIManager::LEAVE_FADE - 0.1);
  EXPECT_FALSE(op->allowSceneActivation);
  game.RunSeconds(0.2);
  EXPECT_TRUE(op->allowSceneActivation);
  // The first transition of an install asks for no interstitial of its own.
  EXPECT_EQ(ads->interstitialRequests, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("countTransitionsToShowInterstitial", 0), 1);
}

// Within a location Continue goes to the next level, and after level 10 to level 1 of the next
// location. After the last level of Mountain it changes to arcade with any of the three fields,
// and from an arcade battle it picks a field other than the current one.
TEST_F(HudTest, ContinuePicksTheNextBattle) {
  using Mode = GlobalManager::GameMode;
  using Loc = GlobalManager::Location;
  struct Case {
    Mode mode;
    Loc location;
    int level;
    std::vector<std::string> allowed;  // scenes it may choose
    Mode nextMode;
  };
  const Case cases[] = {
      {Mode::Story, Loc::Field, 4, {"Story Field 5"}, Mode::Story},
      {Mode::Story, Loc::Desert, 10, {"Story Forest 1"}, Mode::Story},
      {Mode::Story, Loc::Forest, 10, {"Story Jungle 1"}, Mode::Story},
      {Mode::Story, Loc::Mountain, 9, {"Story Mountain 10"}, Mode::Story},
      {Mode::Story, Loc::Jungle, 10, {"Story Mountain 1"}, Mode::Story},
      {Mode::Story,
       Loc::Mountain,
       10,
       {"Arcade Field", "Arcade Desert", "Arcade Forest"},
       Mode::Arcade},
      {Mode::Arcade, Loc::Desert, 1, {"Arcade Field", "Arcade Forest"}, Mode::Arcade},
  };
  GameObject::Create("Global")->AddComponent<GlobalManager>();
  GlobalManager& global = *GlobalManager::Instance;
  Build({"", "", ""});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowed[0]);
    // Chance plays a part in some cases: a few draws each.
    for (int draw = 0; draw < 12; ++draw) {
      // Continue moves the selection on, so each draw has to set it again.
      global.selectGameMode = c.mode;
      global.selectLocation = c.location;
      global.selectLevel = c.level;
      // A pending operation makes the overlay ignore further requests; dropping it lets one
      // overlay serve all the draws.
      ui->asyncOperation.reset();
      ui->Continue();
      ASSERT_TRUE(ui->asyncOperation);
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), global.levelToLoad), c.allowed.end())
          << global.levelToLoad;
      EXPECT_EQ(global.selectGameMode, c.nextMode);
      // rfind at position 0 tests for a prefix. An arcade scene has to match the selected
      // location, so that the two can't drift apart, while a story scene must not equal an arcade
      // name.
      EXPECT_EQ(GlobalManager::BattleSceneName(Mode::Arcade, global.selectLocation, 1) ==
                    global.levelToLoad,
                global.levelToLoad.rfind("Arcade", 0) == 0);
    }
  }
}

TEST_F(HudTest, MainMenuThatDoesNotExistLeavesTheBattleAsItWas) {
  // The test needs a missing scene, so it steps aside once the menu can be loaded.
  if (SceneManager::Exists("MainMenu")) GTEST_SKIP() << "the main menu is part of the game now";
  Build({"", "", ""});
  game.RunSeconds(2);  // past the opening
  // Paused first, so there is a state that the failed request could disturb.
  ui->Pause();
  LogCapture log;
  ui->GoToMainMenu();
  // No operation may remain, because a leftover one would block later requests to leave.
  EXPECT_FALSE(ui->asyncOperation);
  EXPECT_TRUE(log.Contains("MainMenu"));
  // Still paused, still on the pause panel.
  EXPECT_FLOAT_EQ(Time::timeScale, 0);
  EXPECT_TRUE(ui->pausePanel->activeSelf());
  EXPECT_FALSE(ui->crossFade->gameObject()->activeSelf());
}

}  // namespace
