#pragma once
// LevelUp: the menus' level-up window. When the scene starts and the experience collected in
// battle (experienceAdd) completes the current player level, it fills the experience bar, raises
// the level and shows the level's presents: one small loot box that flies to the header's box
// counter, and the tank of that level when it is not opened yet. It repeats while the rest
// completes further levels, then folds the rest into experience, may ask the player to rate the
// game, and closes. The header's buttons are locked while it is open.
//
// Each completed level is granted in full the moment the bar is full (level, carried experience,
// the box, the tank) and saved once; the show that follows only displays what the record holds
// already, so leaving or a crash during it loses nothing.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/tween.h"

class Animator;
class Game_Database;
class GameObject;
class HeaderUI;
class Image;
class LocalizedLabel;
struct PlayerLevel_Database;
struct Tank_Data;
class Text;
class Transform;

class LevelUp : public Component {
 public:
  /// The bar fills in FILL_STEPS + 1 waits of FILL_STEP_SECONDS (game time).
  static constexpr int FILL_STEPS = 40;
  static constexpr float FILL_STEP_SECONDS = 0.0325f;
  /// Waits before the bar fills: when the window opens, and after a presents show.
  static constexpr float OPEN_LEAD_IN = 1;
  static constexpr float PRESENTS_LEAD_IN = 0.5f;
  /// From the bar stopping to the window closing.
  static constexpr float CLOSE_DELAY = 0.5f;
  /// Backdrop darkness over the bar, and over the presents.
  static constexpr float BAR_BACKDROP_ALPHA = 170.0f / 255.0f;
  static constexpr float PRESENTS_BACKDROP_ALPHA = 245.0f / 255.0f;
  /// The presents show: the rays' starting scale, the loot box's flight, the waits between.
  static constexpr float RAYS_SCALE = 2;
  static constexpr float FIRST_FLASH_SECONDS = 1.5f;
  static constexpr float BOX_REVEAL_SECONDS = 0.1f;
  static constexpr float BOX_HOLD_SECONDS = 0.5f;
  static constexpr float LOOT_BOX_FLIGHT = 0.7f;
  static constexpr float TANK_DELAY = 0.3f;
  static constexpr float TANK_REVEAL_SECONDS = 0.04f;
  static constexpr float PRESENTS_HOLD_SECONDS = 0.5f;
  static constexpr float RAYS_SHRINK_SECONDS = 1;
  static constexpr float BACK_TO_BAR_SECONDS = 0.8f;
  /// Sound volumes.
  static constexpr float FILL_VOLUME = 0.4f;
  static constexpr float PRESENTS_VOLUME = 1;
  static constexpr float LOOT_BOX_VOLUME = 0.5f;

  /// The records (GlobalManager's or the shared live ones unless set otherwise) and the
  /// catalogues (the shared ones unless set otherwise).
  Game_Database* Game_DB = nullptr;
  const Tank_Data* Tank_DB = nullptr;
  const PlayerLevel_Database* PlayerLevel_DB = nullptr;

  /// The window's root with its backdrop, and the window with the bar.
  Ref<GameObject> levelUpPanel;
  Ref<GameObject> LevelUpWindow;
  /// The backdrop; its colour is set here.
  Ref<Image> imageBlackFon;
  /// The experience bar, a filled image (0 to 1).
  Ref<Image> imageFillExp;
  /// The level numbers at the two ends of the bar.
  Ref<Text> textCurrentLevel, textNextLevel;

  /// The presents show: the flash (trigger "Flash"), the rays behind a present, the title and
  /// the new level's line (argument "level").
  Ref<Animator> flashAnimator;
  Ref<GameObject> rays;
  Ref<GameObject> textLevelUp;
  Ref<LocalizedLabel> textLevel;
  /// Copied for the flying loot box.
  Ref<GameObject> lootBox;
  /// Where the flying loot box goes (the header's box counter).
  Ref<Transform> lootBoxTarget;
  /// The loot box shown as a present, where the flying one starts.
  Ref<GameObject> lootBoxImage;
  /// Where a newly opened tank is shown.
  Ref<GameObject> newTankParent;
  /// The screen that asks the player to rate the game; a sibling of levelUpPanel, so it stays
  /// when the window closes.
  Ref<GameObject> screenRateUs;
  /// The header whose RateUs sends the player to the store page (the store page directly
  /// without one).
  Ref<HeaderUI> header;
  /// Easing of the loot box's flight.
  Ease easeType = Ease::InBack;
  /// Builds the hangar model of a catalogue tank under the parent; null when it cannot.
  std::function<GameObject*(int tank, Transform* parent)> buildTankModel;

  /// The tank model being presented (empty when none).
  Ref<GameObject> newTank;
  /// The bar's target fill; above 1 while the experience completes the level.
  float fillAmount = 0;

  void Awake() override;
  /// Opens the window when a level-up is pending, else closes it.
  void Start() override;
  /// Leaving the scene mid-window: the record is whole already; the window's marks go.
  void OnDisable() override;

  void OpenLevelUpPanel();
  void Close();
  /// Fills the bar after a lead-in of time seconds, then completes the level or finishes.
  Routine FillExp(float time);
  /// Shows the presents of the level just completed, then goes back to the bar.
  Routine GetPresents();
  /// The rate button: sends the player to the store page and closes the rate-us screen.
  void RateUs();
  /// The rate-us screen's close button.
  void CloseRateUs();

  /// The window (the bar or the presents) is showing.
  bool IsOpen() const { return open_; }

 private:
  /// Raises the level by one and grants its presents in the record, then saves once.
  void CompleteLevel();
  /// Counts the rest of the experience into experience and saves.
  void FoldExperience();
  void SetBackdropAlpha(float alpha);
  void WriteLevels();
  /// The experience that completes a level (1-based); 0 outside the catalogue.
  float Threshold(int level) const;
  void LandLootBox();

  bool open_ = false;
  /// Loot boxes in the record that the header does not show yet (one per box still to land).
  int boxesInFlight_ = 0;
  /// The tank the current presents show opens (-1: none).
  int presentedTank_ = -1;
  bool boxLanded_ = false;
  TweenHandle flight_;
};
