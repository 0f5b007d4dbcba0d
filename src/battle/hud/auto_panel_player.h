#pragma once
// The computer player's hand on the panels that close a battle. It sits on the battle overlay
// (the first AutoPlayer of a battle puts it there) and, after looking at a panel for a moment as
// a person would, presses its real buttons: the repair offer is paid with diamonds when the
// record has them and declined once the decline button shows otherwise; the end panel goes on
// to the next level after a story victory, restarts after a story defeat, and goes back to the
// main menu after an arcade battle or when a new player level waits there. With
// homeAfterEveryBattle it goes back to the main menu after every battle, so the menus' own
// computer player shops between battles.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

class GameObject;
class UIManager;

class AutoPanelPlayer : public Component {
 public:
  /// Game seconds a panel is looked at before its first press.
  float lookSeconds = 1.2f;
  /// Game seconds the end panel is looked at (the stars and the counts come in first).
  float endPanelSeconds = 2.5f;

  /// The end panel always leads back to the main menu.
  static inline bool homeAfterEveryBattle = false;
  /// With homeAfterEveryBattle: game seconds after which a battle that has not ended is left
  /// for the main menu, so an enemy out of reach does not hold a long run up.
  float giveUpSeconds = 900;

  /// Name of the button pressed last ("" before the first).
  std::string lastPressed;
  int presses = 0;

  void Update() override;

 private:
  Ref<GameObject> watching_;
  float watchedFor_ = 0;
  float battleSeconds_ = 0;
  bool gaveUp_ = false;
  bool answered_ = false;

  void Watch(GameObject* panel);
  void AnswerRepairOffer(GameObject* panel);
  void AnswerEndPanel(GameObject* panel);
};
