#pragma once
// The battle screen's controller: forwards the driving, gun and fire buttons to the player's
// tank, draws the reload indicator, shows the counters, the boss label and the panels, and runs
// the opening, the end-of-battle sequence and the ways out of the battle. The booster cells are
// its BoosterBar, reached through the booster methods and constants below.

#include <memory>
#include <string>
#include <vector>

#include "battle/game_manager_cs.h"
#include "battle/hud/booster_bar.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene_manager.h"

class Game_Database;
class Levels_Database;
struct Tank_Data;
struct Booster_Database;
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

  // The booster chosen last: its countdown label, name, cell and catalogue position (the booster
  // bar keeps them).
  Ref<Text> textBoosterTimer;
  std::string activeBoosterName;
  int childIndex = 0;
  int activateBoosterIndex = 0;
  /// The shield and the airplane the boosters brought in last.
  Ref<GameObject> shield;
  Ref<GameObject> airplane;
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
  /// The window lost the focus: a battle in play pauses (as with the pause key) and stays
  /// paused when the focus comes back. Nothing happens over the end or repair panel, in an
  /// open pause, once the battle has ended or while leaving it.
  void OnApplicationFocus(bool focused);
  void ChooseControls(int variant);
  void UpdateUITexts();
  void PlayerTankSpawn();
  void ActivateBooster(int index);
  void ActivateDesiredBooster();
  /// Ends the booster countdowns, keeping their effects. The HUD's other routines go on: a
  /// scene change under way still lets its scene in, an opening still uncovers the battle.
  void StopBoosters();
  void EndGame();
  void ShowBossLabel();

  /// Makes every booster cell's button interactive again.
  void UnlockButton();

  // Scene changes out of the battle: each behind a cross-fade that runs the clock again (the
  // pause panel offers them), only the first request counts. An opening still running is cut
  // short. Restart and Continue ask for an interstitial, and so does every transition but the
  // first of an install, unless Game_DB->adsDesactivate is set.
  /// Back to the main menu.
  void GoToMainMenu();
  /// The next battle (NextBattle::After) through the preload scene; after the last story level
  /// the game goes on in the arcade mode.
  void Continue();
  /// The same battle again through the preload scene.
  void Restart();

  static constexpr float UNLOCK_DELAY = BoosterBar::UNLOCK_DELAY;
  static constexpr int FREE_BOOSTER_USES = BoosterBar::FREE_BOOSTER_USES;
  static constexpr int BOOSTER_AD_PLACEMENT = BoosterBar::BOOSTER_AD_PLACEMENT;
  /// The end panel or the repair offer follows the end of the battle after this many seconds.
  static constexpr float END_PANEL_DELAY = 1.5f;
  /// Length of the cross-fade before a scene change, game seconds.
  static constexpr float LEAVE_FADE = 0.5f;
  static constexpr int CELL_ICON = BoosterBar::CELL_ICON;
  static constexpr int CELL_VIDEO_MARKER = BoosterBar::CELL_VIDEO_MARKER;
  static constexpr int CELL_TIMER = BoosterBar::CELL_TIMER;

  /// The booster cells in row order (the last slot's cell first).
  const std::vector<Ref<GameObject>>& boosterCells() const { return bar_.cells(); }
  /// Row position of a slot's cell; -1 for a slot without a cell.
  int CellOfSlot(int slot) const { return bar_.CellOfSlot(slot); }

 private:
  BoosterBar bar_{*this};

  RoutineHandle opening_;
  /// The opening has not uncovered the battle yet: a leaving fade keeps the cover as it is.
  bool openingCovers_ = false;

  /// Starts the held-back load of the scene, cuts the opening short and runs the clock; false
  /// (and the battle goes on as it was) when the scene cannot be loaded.
  bool StartLeaving(const std::string& scene);
  /// Starts leaving for a battle scene, through the loader scene when the build has one.
  bool StartLeavingForBattle(const std::string& battle);
  /// Asks the ad holder for an interstitial unless ads are switched off for this player.
  void AskForInterstitial();
  Routine OpeningSequence();
  Routine EndGameSequence();
  /// The running end-of-battle sequence: a second end of the battle replaces it.
  RoutineHandle endSequence_;
  Routine LeaveBattle();
};
