#pragma once
// The battle screen's controller: forwards the driving, gun and fire buttons to the player's
// tank, draws the reload indicator, shows the counters, the boss label and the panels, builds the
// booster cells and activates boosters (two free uses, a third for a rewarded video), and runs
// the end-of-battle sequence.

#include <string>
#include <vector>

#include "battle/game_manager_cs.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene_manager.h"

class Game_Database;
class Levels_Database;
struct Tank_Data;
struct Booster_Database;
struct BoosterItem;
struct Upgrade;
struct TankPowerItem;
class Image;
class Text;
class GameObject;
class Animator;
class Transform;
class PlayerTankMovement;
class PlayerGunController;
struct Template;

class UIManager : public Component {
 public:
  // The battle controller raises these; the HUD's names stand for the same events.
  static inline Event<>& OnCoinsOrDiamondsGet = GameManagerCS::OnCoinsOrDiamondsGet;
  static inline Event<>& OnPlayerTankSpawn = GameManagerCS::OnPlayerTankSpawn;
  /// A rewarded video paid for a booster use: the chosen booster is used.
  static inline Event<> OnActivateBoosterForReward;

  std::shared_ptr<AsyncOperation> asyncOperation;

  Game_Database* Game_DB = nullptr;
  const Tank_Data* Tank_DB = nullptr;
  Levels_Database* Levels_DB = nullptr;
  const Booster_Database* Booster_DB = nullptr;
  Ref<Image> uiFireRadialImage;
  /// The same dial over the fire button of the other control layout.
  Ref<Image> uiFireRadialImage2;
  Ref<Text> textCoins, textDiamonds;
  Ref<GameObject> uiPanel, pausePanel, endGamePanel, tankRepairPanel;
  Ref<Animator> crossFade;
  Ref<Animator> levelTextAnim;
  /// The row holding the booster cells.
  Ref<Transform> content;
  const Template* boosterCellTemplate = nullptr;
  Ref<GameObject> uiControls_1, uiControls_2;
  Ref<GameObject> bossLabel;
  /// The level title's label (written by the opening sequence).
  Ref<Text> levelTitleText;

  Ref<Text> textBoosterTimer;
  std::string activeBoosterName;
  Ref<GameObject> shield;
  Ref<GameObject> airplane;
  int childIndex = 0;
  int activateBoosterIndex = 0;
  Ref<PlayerTankMovement> playerTankMovement;
  Ref<PlayerGunController> playerGunController;

  /// Seconds of reload left and the full reload time, for the indicator.
  static inline float reload = 0;
  static inline float reloadTime = 1;
  /// Fire is held; handed to the player's gun, and to every new one.
  static inline bool isFirePressed = false;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  /// Starts the reload dial over reloadTime (the boosters keep it equal to the gun's reload).
  static void ReloadGun() { reload = reloadTime; }

  void MoveRight();
  void MoveLeft();
  void MoveStop();
  void GunUp();
  void GunDown();
  void GunStop();
  void Fire();
  void StopFire();
  void Pause();
  void Resume();
  void ChooseControls(int variant);
  void UpdateUITexts();
  void PlayerTankSpawn();
  void ActivateBooster(int index);
  void ActivateDesiredBooster();
  void StopBoosters();
  void EndGame();
  void ShowBossLabel();

  /// Makes every booster cell's button interactive again.
  void UnlockButton();

  // Scene changes out of the battle: each behind a cross-fade, only the first request counts.
  void GoToMainMenu();
  void Continue();
  void Restart();

  /// Game seconds every cell stays locked after an activation.
  static constexpr float UNLOCK_DELAY = 2;
  /// Uses per battle before the next one needs a rewarded video; the rewarded one is the last.
  static constexpr int FREE_BOOSTER_USES = 2;
  /// Params::adsPlacement of a rewarded video that pays for a booster use.
  static constexpr int BOOSTER_AD_PLACEMENT = 3;
  /// The end panel or the repair offer follows the end of the battle after this many seconds.
  static constexpr float END_PANEL_DELAY = 1.5f;
  /// Length of the cross-fade before a scene change, game seconds.
  static constexpr float LEAVE_FADE = 0.5f;
  // Children of a booster cell, by position.
  static constexpr int CELL_ICON = 1;
  static constexpr int CELL_VIDEO_MARKER = 2;
  static constexpr int CELL_TIMER = 3;

  /// The booster cells in row order (the last slot's cell first).
  const std::vector<Ref<GameObject>>& boosterCells() const { return cells_; }
  /// Row position of a slot's cell; -1 for a slot without a cell.
  int CellOfSlot(int slot) const;

 private:
  std::vector<Ref<GameObject>> cells_;
  /// Slot index -> row position of its cell (-1: none).
  std::vector<int> slotCell_;
  /// Game seconds until the cells unlock; negative when no unlock is pending.
  float unlockLeft_ = -1;
  /// Timed boosters still counting down.
  int runningTimers_ = 0;

  const BoosterItem* ActiveBoosterItem() const;
  /// The current upgrade of the booster at catalogue position k, or null.
  const Upgrade* CurrentUpgrade(int k) const;
  /// The catalogue power level of the selected tank, or null.
  const TankPowerItem* SelectedPowerLevel() const;
  PlayerGunController* CurrentGun() const;
  void SetCellsInteractable(bool on);
  void SetCellChild(int cell, int child, bool on);
  void ApplyBoosterEffect(const std::string& name, int k);
  void UndoBoosterEffect(const std::string& name);
  void StartLeaving(const std::string& scene);
  Routine BoosterTimer(float seconds, int cell, std::string name);
  Routine OpeningSequence();
  Routine EndGameSequence();
  Routine LeaveBattle();
};
