/*
 * Turns the named controls into calls on the battle overlay. Each Update first passes on-screen
 * holds into Input, then compares each control with held_ and sends a change to Rise or Fall. Rise
 * checks the pause state and the panel before it acts, while Fall looks in held_ for the opposite
 * direction. Last, the kind of input seen this frame decides whether the on-screen buttons are
 * faded.
 */
#include "battle/hud/battle_controls.h"

#include "battle/game_manager_cs.h"
#include "battle/hud/ui_manager.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"

namespace {

// Update uses an Action value as the index here, so the order must match that enum.
constexpr const char* CONTROL_NAMES[] = {"Left",     "Right",    "Up",       "Down", "Fire",
                                         "Booster1", "Booster2", "Booster3", "Pause"};

bool Paused() {
  GameManagerCS* manager = GameManagerCS::Instance.get();
  return manager && manager->isPause;
}

}  // namespace

void BattleControls::Awake() {
  if (!ui) ui = GetComponent<UIManager>();
}

void BattleControls::OnDisable() {
  // Holds are otherwise released from Update, so those still down are let go here, with the same
  // source ids they were pressed with.
  for (size_t i = 0; i < screenHeld_.size(); ++i)
    if (screenHeld_[i]) Input::Release(holdButtons[i].control, SCREEN_SOURCE + static_cast<int>(i));
  screenHeld_.assign(screenHeld_.size(), false);
}

void BattleControls::SyncScreenHolds() {
  screenHeld_.resize(holdButtons.size(), false);
  for (size_t i = 0; i < holdButtons.size(); ++i) {
    Selectable* button = holdButtons[i].button.get();
    bool down = button && button->isActiveAndEnabled() && button->isPointerDown();
    // Input hears about a hold only when it changes, not on each frame it lasts.
    if (down == screenHeld_[i]) continue;
    screenHeld_[i] = down;
    int source = SCREEN_SOURCE + static_cast<int>(i);
    if (down)
      Input::Press(holdButtons[i].control, source);
    else
      Input::Release(holdButtons[i].control, source);
  }
}

void BattleControls::Update() {
  if (!ui) return;
  SyncScreenHolds();
  // Edges are taken from the held state rather than from the frame's down/up flags so that an
  // on-screen hold pressed just above counts in this same frame.
  bool keyPressed = false;
  for (int a = 0; a < ACTIONS; ++a) {
    bool now = Input::GetButton(CONTROL_NAMES[a]);
    if (now == held_[a]) continue;
    // Stored before Rise or Fall runs, so a quick swap ends the right way: with Right let go and
    // Left pressed in one frame, Left is already marked held when Fall(Right) looks, and the tank
    // goes left.
    held_[a] = now;
    if (now) {
      // A press that came from the screen must not count as a key, or it would fade the buttons
      // being touched.
      keyPressed = keyPressed || !HeldOnScreen(CONTROL_NAMES[a]);
      Rise(a);
    } else {
      Fall(a);
    }
  }
  FollowInputKind(keyPressed);
}

bool BattleControls::HeldOnScreen(const std::string& control) const {
  for (size_t i = 0; i < holdButtons.size() && i < screenHeld_.size(); ++i)
    if (screenHeld_[i] && holdButtons[i].control == control) return true;
  return false;
}

void BattleControls::FollowInputKind(bool keyPressed) {
  bool pointer = false;
  for (const PointerEvent& e : Input::pointerEvents())
    pointer = pointer || e.type == PointerEvent::Type::Down;
  // A pointer press wins over a key pressed in the same frame; with neither, the last kind stays.
  bool keys = pointer ? false : keyPressed ? true : keysDrive_;
  if (keys == keysDrive_) return;
  keysDrive_ = keys;
  for (auto& group : onScreenButtons)
    if (CanvasGroup* g = group.get()) g->alpha = keys ? 0 : 1;
}

void BattleControls::Rise(int action) {
  UIManager& hud = *ui;
  // Pause comes before the playing check below, which would otherwise block resuming.
  if (action == PauseKey) {
    if (Paused())
      hud.Resume();
    else if (hud.uiPanel && hud.uiPanel->activeInHierarchy())
      hud.Pause();
    return;
  }
  // Only while playing (not paused, no panel over the battle) do the keys reach the tank and
  // the boosters; letting go always counts.
  if (Paused() || !hud.uiPanel || !hud.uiPanel->activeInHierarchy()) return;
  switch (action) {
    case Left:
      hud.MoveLeft();
      break;
    case Right:
      hud.MoveRight();
      break;
    case Up:
      hud.GunUp();
      break;
    case Down:
      hud.GunDown();
      break;
    case Fire:
      hud.Fire();
      break;
    case Booster1:
    case Booster2:
    case Booster3: {
      // Booster1 gives cell 0 and Booster3 cell 2, which needs the three enum values to stay
      // consecutive.
      size_t cell = static_cast<size_t>(action - Booster1);
      const auto& cells = hud.boosterCells();
      if (cell < cells.size() && cells[cell])
        if (auto* button = cells[cell]->GetComponent<Button>()) button->Press();
      break;
    }
    default:
      break;
  }
}

void BattleControls::Fall(int action) {
  UIManager& hud = *ui;
  switch (action) {
    // Letting go of one direction while the other is still held drives that way.
    case Left:
      if (held_[Right])
        hud.MoveRight();
      else
        hud.MoveStop();
      break;
    case Right:
      if (held_[Left])
        hud.MoveLeft();
      else
        hud.MoveStop();
      break;
    case Up:
      if (held_[Down])
        hud.GunDown();
      else
        hud.GunStop();
      break;
    case Down:
      if (held_[Up])
        hud.GunUp();
      else
        hud.GunStop();
      break;
    case Fire:
      hud.StopFire();
      break;
    default:
      break;
  }
}
