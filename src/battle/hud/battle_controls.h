#pragma once
// Keyboard, gamepad and on-screen holds for the battle: the named controls "Left"/"Right" drive
// (letting go stops the tank), "Up"/"Down" aim (letting go stops the gun), "Fire" held keeps
// firing, "Booster1".."Booster3" press the booster cells in row order and "Pause" pauses and
// resumes. The driving, aim and fire buttons of the overlay press the same named controls while
// a pointer holds them, so every source ends up in the same few calls to UIManager.
//
// While the player drives with keys or a gamepad the on-screen driving, aiming and fire buttons
// fade out of the way (the pause button and the booster cells stay); the first touch or mouse
// press brings them back, and a press on a faded button works as it always does.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

class CanvasGroup;
class UIManager;
class Selectable;

class BattleControls : public Component {
 public:
  /// An on-screen button that holds a named control while a pointer is down on it.
  struct HoldButton {
    std::string control;
    Ref<Selectable> button;
  };

  /// The overlay's controller; the UIManager on this object when left empty.
  Ref<UIManager> ui;
  std::vector<HoldButton> holdButtons;
  /// The layouts of on-screen driving, aiming and fire buttons that fade while keys drive.
  std::vector<Ref<CanvasGroup>> onScreenButtons;

  static constexpr const char* BOOSTER_CONTROLS[3] = {"Booster1", "Booster2", "Booster3"};
  /// Input source ids of the on-screen holds: this base plus the button's position in the list.
  static constexpr int SCREEN_SOURCE = 700;

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  enum Action { Left, Right, Up, Down, Fire, Booster1, Booster2, Booster3, PauseKey, ACTIONS };
  bool held_[ACTIONS] = {};
  std::vector<bool> screenHeld_;

  void SyncScreenHolds();
  /// Keys or a gamepad fade the on-screen buttons; a touch or a click shows them again.
  void FollowInputKind(bool keyPressed);
  bool HeldOnScreen(const std::string& control) const;
  bool keysDrive_ = false;
  void Rise(int action);
  void Fall(int action);
};
