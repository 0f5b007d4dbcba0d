#pragma once
// The end-of-battle panel. When it is first shown it lays itself out for a story victory, a
// story defeat or an arcade result, sends the player back to the menus when a player level is
// waiting there, shows the battle's coins and destroyed enemies, posts an arcade result to the
// leaderboard, and on a story victory awards one to three stars and records the level. It offers
// twice the battle's coins on top for a rewarded video: the coins are credited and saved the
// moment the video pays, then fly to the balance and count up on it.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/tween.h"

class Game_Database;
class Levels_Database;
struct PlayerLevel_Database;
class Text;
class Image;
class Button;
class GameObject;
class RectTransform;
class BalanceCounter;
class PostToLeaderboard;
struct Template;

class UIEndGame : public Component {
 public:
  /// A rewarded video shown for the double coins (placement 1) paid out.
  static inline Event<> OnDoubleCoinsForReward;

  Ref<Text> textCoinsCount;
  Ref<Text> textDiedEnemyCount;
  /// Title of an arcade result and of a defeat.
  Ref<GameObject> endGameText;
  /// Title of a story victory.
  Ref<GameObject> levelCompletedText;
  Ref<Button> buttonGoToMainMenu;
  Ref<Button> buttonContinue;
  Ref<Button> buttonRestart;
  /// The group of the double-coins offer.
  Ref<GameObject> buttonBonusCoins;
  /// Three stars; its children 1 and 2 are the second and the third.
  Ref<GameObject> starsObject;
  Ref<Button> buttonGetDoubleCoinsForRWD;
  /// The double-coins button's picture, tinted white or grey to show whether it can be used.
  Ref<Image> btnGetDoubleCoinsForRWD;
  /// The coins the offer pays.
  Ref<Text> textCoinsCountX2;
  Game_Database* Game_DB = nullptr;
  const PlayerLevel_Database* PlayerLevel_DB = nullptr;
  Levels_Database* Levels_DB = nullptr;
  const Template* coinTemplate = nullptr;
  Ease coinsEaseType = Ease::InOutSine;
  /// Most coins shown flying.
  int maxCoins = 5;
  /// Coins collected in this battle (the battle controller's count when the panel starts).
  int coins = 0;

  /// The coin balance on the panel: the coins fly to it and count up on it.
  Ref<BalanceCounter> coinsBalance;
  /// Shown and hidden with the stars: what stands behind them (the empty star places, rays).
  Ref<GameObject> victoryGlow;
  /// The scene's leaderboard door.
  Ref<PostToLeaderboard> postToLeaderboard;
  /// Canvas units either way a flying coin starts from the battle's coin count.
  float coinScatter = 36;

  /// Stars the panel awarded (0 for a defeat or an arcade battle).
  int starsEarned = 0;
  /// A player level waits in the menus (the navigation buttons were reduced to the main menu).
  bool levelUpPending = false;

  void OnEnable() override;
  void OnDisable() override;
  /// The panel's start: layout, counters, the story record and the offer's state.
  void Start() override;

  /// Records a story victory: stars, the level passed, the next level or location opened.
  void LevelCompleted();
  /// Decides once whether the double-coins button can be used.
  void ActivateRewardButton();
  /// Asks for the rewarded video of the double coins.
  void GetDoubleCoinsForRWD();
  /// The video paid: twice the battle's coins go on the balance and are saved, then fly in.
  void SetDoubleCoins();

  /// Stars for the health left: 50 % or more 3, 25 % or more 2, less 1.
  static int StarsFor(float health, float maxHealth);

  static constexpr int DOUBLE_COINS_AD_PLACEMENT = 1;
  /// Colour of an offer button without a loaded video.
  static constexpr float NO_VIDEO_GREY = 165.0f / 255.0f;
  /// The count-up of the doubled coins: at most this many steps over this many game seconds.
  static constexpr int MAX_COUNT_STEPS = 30;
  static constexpr float COUNT_UP_SECONDS = 0.7f;
  static constexpr float COIN_SOUND_INTERVAL = 0.15f;
  /// Game seconds of one coin's flight, shortest and longest.
  static constexpr float MIN_FLIGHT = 0.6f;
  static constexpr float MAX_FLIGHT = 1;
  /// The main-menu button goes this much lower when it is left alone in an arcade result.
  static constexpr float ARCADE_ALONE_DROP = 30;

 private:
  bool paid_ = false;
  bool countStarted_ = false;

  bool LevelUpPending() const;
  void ShowStars(bool on);
  /// Where the coins fly to, in the panel's space.
  Vector3 CoinTarget() const;
  Routine AddCoins(int count);
  Routine AddCoinsSound(int count);
  void StartCountUp(int count, int sounds);
};
