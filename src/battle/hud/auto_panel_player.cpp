/*
 * Answers the repair offer and the end panel by pressing their own buttons. Each frame Update
 * picks the open panel, with the repair offer first, lets Watch time it, and hands it to the
 * matching Answer method. That method waits out its delay and presses one button per showing.
 * While neither panel is open, the battle clock runs instead.
 */
#include "battle/hud/auto_panel_player.h"

#include "battle/game_manager_cs.h"
#include "battle/hud/ui_end_game.h"
#include "battle/hud/ui_manager.h"
#include "battle/hud/ui_repair_tank.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

namespace {

bool Shown(const Ref<Button>& button) {
  return button && button->gameObject()->activeInHierarchy() && button->IsInteractable();
}

}  // namespace

// Must run before the Answer methods, which rely on its timer and flag. A change of panel restarts
// both.
void AutoPanelPlayer::Watch(GameObject* panel) {
  if (watching_.get() == panel) {
    watchedFor_ += Time::deltaTime;
    return;
  }
  watching_ = panel;
  watchedFor_ = 0;
  answered_ = false;
}

void AutoPanelPlayer::Update() {
  UIManager* ui = GetComponent<UIManager>();
  if (!ui) return;
  GameObject* repair = ui->tankRepairPanel.get();
  GameObject* end = ui->endGamePanel.get();
  if (repair && repair->activeInHierarchy()) {
    Watch(repair);
    AnswerRepairOffer(repair);
  } else if (end && end->activeInHierarchy()) {
    Watch(end);
    AnswerEndPanel(end);
  } else {
    // Forgetting the closed panel lets the same object be timed and answered afresh when it opens
    // again.
    Watch(nullptr);
    battleSeconds_ += Time::deltaTime;
    if (homeAfterEveryBattle && !gaveUp_ && battleSeconds_ >= giveUpSeconds) {
      // Set first so that the menu is asked for only once, although the clock stays past the
      // limit.
      gaveUp_ = true;
      Log::Info("AutoPanelPlayer: the battle dragged on for ", battleSeconds_,
                " s; back to the main menu");
      ui->GoToMainMenu();
    }
  }
}

void AutoPanelPlayer::AnswerRepairOffer(GameObject* panel) {
  if (answered_ || watchedFor_ < lookSeconds) return;
  auto* offer = panel->GetComponent<UIRepairTank>();
  if (!offer) return;
  const Game_Database* game = offer->Game_DB ? offer->Game_DB : &RecordAssets::Game();
  Button* choice = nullptr;
  // An affordable repair still needs its button shown and interactable; otherwise the offer is
  // declined.
  if (game->diamonds >= static_cast<float>(UIRepairTank::REPAIR_PRICE) &&
      Shown(offer->buttonRepairTankForDiamonds)) {
    choice = offer->buttonRepairTankForDiamonds.get();
  } else if (Shown(offer->buttonClose)) {
    choice = offer->buttonClose.get();
  }
  if (!choice) return;  // the decline button is not up yet
  // Marked only once a button is found, so until then the search repeats every frame.
  answered_ = true;
  lastPressed = choice->gameObject()->name;
  ++presses;
  Log::Info("AutoPanelPlayer: repair offer, ", lastPressed);
  choice->Press();
}

void AutoPanelPlayer::AnswerEndPanel(GameObject* panel) {
  if (answered_ || watchedFor_ < endPanelSeconds) return;
  auto* result = panel->GetComponent<UIEndGame>();
  if (!result) return;
  GlobalManager* global = GlobalManager::Instance.get();
  // Without a global manager the battle counts as a story one.
  bool story = !global || global->selectGameMode == GlobalManager::GameMode::Story;
  GameManagerCS* manager = GameManagerCS::Instance.get();
  bool lost = manager && manager->isDead;
  Button* choice = nullptr;
  if (story && !homeAfterEveryBattle)
    choice = lost ? result->buttonRestart.get() : result->buttonContinue.get();
  // The arcade goes home, and so does a player with a new level waiting in the menus.
  if (!choice || !Shown(choice)) choice = result->buttonGoToMainMenu.get();
  // With no usable button yet, answered_ stays false and the next frame tries again.
  if (!choice || !Shown(choice)) return;
  answered_ = true;
  lastPressed = choice->gameObject()->name;
  ++presses;
  Log::Info("AutoPanelPlayer: end panel, ", lastPressed);
  choice->Press();
}
