#pragma once
// The repair offer, shown once per battle when the player's tank is destroyed: for 5 seconds the
// tank can be brought back for 5 diamonds or for a rewarded video; a decline button comes up
// after 3 seconds; when the time runs out or the player declines, the end panel opens. Paying
// either way stops the countdown and the decline delay, and a video that closes without paying
// closes the offer as a decline does.

#include "battle/game_manager_cs.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class Game_Database;
class Button;
class Image;
class Text;
class GameObject;

class UIRepairTank : public Component {
 public:
  /// The player's tank was repaired (a new one stands in its place); enemies drive on. The
  /// battle controller owns the event.
  static inline Event<>& OnRepairTankForReward = GameManagerCS::OnRepairTankForReward;
  /// The offer is declined: the end panel opens.
  static inline Event<> OnNotRepairTankForReward;
  static inline Event<> OnDontRepairTankForReward;

  Ref<Button> buttonRepairTankForDiamonds;
  Ref<Button> buttonRepairTankForRWD;
  /// The video button's picture, tinted white or grey to show whether it can be used.
  Ref<Image> btnRepairTankForRWD;
  /// The decline button.
  Ref<Button> buttonClose;
  /// Seconds left, as a plain number.
  Ref<Text> textRepairTankTimer;
  /// The time left drawn as a filled ring (1 full, 0 out of time); optional.
  Ref<Image> timerRing;
  Ref<GameObject> endGamePanel;
  /// The player record (GlobalManager's, else the shared live one, unless set otherwise).
  Game_Database* Game_DB = nullptr;

  void OnEnable() override;
  void OnDisable() override;
  /// The offer's first showing: marks the battle's repair offer as made and starts the timers.
  void Start() override;
  /// Runs the ring down with the countdown.
  void Update() override;

  /// The tank was repaired: back to play.
  void RepairTank();
  /// The offer is declined.
  void NotRepairTank();
  /// Closes the offer into the end panel.
  void CloseRepairTankWindow();
  void RepairTankForDiamonds();
  void RepairTankForRWD();

  /// The countdown, or the delay before the decline button, is still running.
  bool countdownRunning() const { return IsRoutineRunning(countdown_); }
  bool closeDelayRunning() const { return IsRoutineRunning(closeDelay_); }
  /// A rewarded video for the repair is being watched.
  bool waitingForVideo() const { return waitingForVideo_; }

  static constexpr int REPAIR_PRICE = 5;
  static constexpr int COUNTDOWN_SECONDS = 5;
  /// Game seconds before the decline button shows.
  static constexpr float CLOSE_BUTTON_DELAY = 3;
  static constexpr int REPAIR_AD_PLACEMENT = 2;
  /// Colour of the video button without a loaded video.
  static constexpr float NO_VIDEO_GREY = 165.0f / 255.0f;

 private:
  RoutineHandle countdown_{};
  RoutineHandle closeDelay_{};
  bool waitingForVideo_ = false;
  /// Game seconds the countdown has run.
  float elapsed_ = 0;

  Routine Countdown(int seconds);
  Routine ShowCloseButton();
  void StopTimers();
  /// The network's word that a video closed unpaid; the repair's declines the offer.
  void RewardedClosed(int placement);
  void RewardedPaid(int placement);
};
