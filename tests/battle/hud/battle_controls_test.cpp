#include "battle/hud/battle_controls.h"

#include <gtest/gtest.h>

#include "battle/game_manager_cs.h"
#include "battle/hud/ui_manager.h"
#include "battle/player_gun_controller.h"
#include "battle/player_tank_movement.h"
#include "content/battle_hud.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_handlers.h"
#include "state/booster_database.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "support/test_game.h"

namespace {

using Move = PlayerTankMovement::moveState;
using Dir = PlayerTankMovement::directionState;
using Gun = PlayerGunController::GunMove;

// The overlay with its keys over an inert stand-in tank (it never updates, so only the overlay
// changes its state).
class BattleControlsTest : public ::testing::Test {
 protected:
  TestGame game;
  Game_Database records = RecordAssets::Game();
  GameManagerCS* manager = nullptr;
  PlayerTankMovement* movement = nullptr;
  PlayerGunController* gun = nullptr;
  UIManager* ui = nullptr;

  void SetUp() override {
    UIManager::isFirePressed = false;
    records.tankItems[static_cast<size_t>(records.selectedTank)].selectedBooster = {
        BoosterNames::AIR_STRIKE, "", BoosterNames::REPAIR_KIT};
    GameObject* managerGo = GameObject::Create("Controller");
    managerGo->SetActive(false);
    manager = managerGo->AddComponent<GameManagerCS>();
    GameManagerCS::Instance = manager;
    GameObject* tankGo = GameObject::Create("Tank");
    tankGo->SetActive(false);
    movement = tankGo->AddComponent<PlayerTankMovement>();
    movement->maxSpeed = 600;
    movement->timeAcceleration = 2;
    gun = tankGo->AddComponent<PlayerGunController>();
    gun->gunReloaded = false;
    manager->selectedTank = tankGo;
    ui = BuildBattleHud()->GetComponent<UIManager>();
    ui->Game_DB = &records;
    UIManager::OnPlayerTankSpawn();
    game.RunFrames(1);
  }

  void Hold(const char* control) {
    game.Press(control);
    game.RunFrames(1);
  }
  void LetGo(const char* control) {
    game.Release(control);
    game.RunFrames(1);
  }
};

TEST_F(BattleControlsTest, DrivingKeysMoveAndLettingGoStops) {
  Hold("Left");
  EXPECT_EQ(movement->_moveState, Move::Acceleration);
  EXPECT_EQ(movement->_directionState, Dir::Left);
  EXPECT_FLOAT_EQ(movement->acceleratePerSec, 300);  // 600 / 2, positive rolls left

  // The other way while still holding left, then back when it is let go.
  Hold("Right");
  EXPECT_EQ(movement->_directionState, Dir::Right);
  EXPECT_FLOAT_EQ(movement->acceleratePerSec, -300);
  LetGo("Right");
  EXPECT_EQ(movement->_moveState, Move::Acceleration);
  EXPECT_EQ(movement->_directionState, Dir::Left);

  LetGo("Left");
  EXPECT_EQ(movement->_moveState, Move::Deceleration);
  EXPECT_EQ(movement->_uiMove, PlayerTankMovement::uiMove::Stop);
}

TEST_F(BattleControlsTest, AimAndFireKeysHoldAndRelease) {
  struct Case {
    const char* control;
    Gun held;
  };
  for (Case c : {Case{"Up", Gun::Up}, Case{"Down", Gun::Down}}) {
    SCOPED_TRACE(c.control);
    Hold(c.control);
    EXPECT_EQ(gun->_gunMove, c.held);
    LetGo(c.control);
    EXPECT_EQ(gun->_gunMove, Gun::Stop);
  }
  Hold("Fire");
  EXPECT_TRUE(UIManager::isFirePressed);
  EXPECT_TRUE(gun->isFirePressed);
  LetGo("Fire");
  EXPECT_FALSE(UIManager::isFirePressed);
  EXPECT_FALSE(gun->isFirePressed);
}

TEST_F(BattleControlsTest, OnScreenHoldDrivesLikeTheKey) {
  // The right arrow of the layout on screen, held by a pointer.
  BattleControls* keys = ui->GetComponent<BattleControls>();
  Button* right = nullptr;
  for (auto& h : keys->holdButtons)
    if (h.control == "Right" && h.button->isActiveAndEnabled())
      right = static_cast<Button*>(h.button.get());
  ASSERT_NE(right, nullptr);
  PointerEventData e;
  right->OnPointerDown(e);
  game.RunFrames(1);
  EXPECT_EQ(movement->_moveState, Move::Acceleration);
  EXPECT_EQ(movement->_directionState, Dir::Right);
  right->OnPointerUp(e);
  game.RunFrames(1);
  EXPECT_EQ(movement->_moveState, Move::Deceleration);
}

TEST_F(BattleControlsTest, PauseKeyTogglesAndLocksTheTankMeanwhile) {
  Hold("Pause");
  EXPECT_TRUE(manager->isPause);
  EXPECT_FLOAT_EQ(Time::timeScale, 0);
  Hold("Left");
  EXPECT_EQ(movement->_moveState, Move::Deceleration);  // untouched while paused
  LetGo("Left");
  LetGo("Pause");
  Hold("Pause");
  EXPECT_FALSE(manager->isPause);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(ui->uiPanel->activeSelf());

  // A panel over the ended battle hides the controls: the keys no longer reach the tank, and
  // the pause key does not pause it.
  LetGo("Pause");
  ui->uiPanel->SetActive(false);
  Hold("Right");
  EXPECT_EQ(movement->_moveState, Move::Deceleration);
  Hold("Pause");
  EXPECT_FALSE(manager->isPause);
}

TEST_F(BattleControlsTest, BoosterKeysPressTheCellsInRowOrder) {
  // Slots {"Air Strike", "", "Repair Kit"}: the row is Air Strike, Repair Kit; key 1 presses the
  // leftmost cell, which holds the first named booster.
  Hold("Booster1");
  EXPECT_EQ(manager->countOfUseBoosters, 1);
  EXPECT_EQ(ui->activeBoosterName, BoosterNames::AIR_STRIKE);
  LetGo("Booster1");
  Hold("Booster2");  // still locked
  EXPECT_EQ(manager->countOfUseBoosters, 1);
  LetGo("Booster2");
  game.RunSeconds(UIManager::UNLOCK_DELAY);
  Hold("Booster2");
  EXPECT_EQ(manager->countOfUseBoosters, 2);
  EXPECT_EQ(ui->activeBoosterName, BoosterNames::REPAIR_KIT);
  Hold("Booster3");  // no third cell
  EXPECT_EQ(manager->countOfUseBoosters, 2);
}

TEST_F(BattleControlsTest, KeysFadeTheOnScreenButtonsAndATouchBringsThemBack) {
  auto* keys = ui->GetComponent<BattleControls>();
  ASSERT_EQ(keys->onScreenButtons.size(), 2u);
  auto alpha = [&] { return keys->onScreenButtons[0]->alpha; };
  EXPECT_EQ(alpha(), 1);
  Hold("Right");  // a key
  EXPECT_EQ(alpha(), 0);
  EXPECT_EQ(keys->onScreenButtons[1]->alpha, 0);
  LetGo("Right");
  EXPECT_EQ(alpha(), 0);
  PointerEvent touch;
  touch.type = PointerEvent::Type::Down;
  touch.position = {960, 540};
  touch.canvasSpace = true;
  Input::PushPointer(touch);
  game.RunFrames(1);
  EXPECT_EQ(alpha(), 1);
  // The pause button and the booster cells never fade.
  Hold("Left");
  EXPECT_EQ(alpha(), 0);
  EXPECT_TRUE(ui->content->gameObject()->activeInHierarchy());
  for (const auto& cell : ui->boosterCells())
    EXPECT_EQ(cell->GetComponentInParent<CanvasGroup>(), nullptr);
}

}  // namespace
