#pragma once
// HangarManager: the hangar's controller. It uncovers the hangar and leaves it either into
// battle (Play: through the preload scene) or back to the main menu, behind the cross-fade.
// It also owns the hangar's free rewards: a coins video, a diamonds video and, every second
// visit, a gift box that gives a small loot box for a video.
//
// A video reward is credited to the record and saved the moment the video pays out. The flying
// icons and the count-up that follow only move the balance shown (ShownCoins, ShownDiamonds)
// from the old amount up to the real one, so leaving the hangar mid-animation loses nothing.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

class Animator;
class Button;
class Game_Database;
class GameObject;
class HeaderUI;
class Text;
class Transform;
struct AsyncOperation;

class HangarManager : public Component {
 public:
  /// The live hangar controller.
  static inline Ref<HangarManager> Instance;

  /// A rewarded video started for diamonds (placement 4) paid out.
  static inline Event<> OnRewardedDiamonds;
  /// A rewarded video started for coins (placement 5) paid out.
  static inline Event<> OnRewardedCoins;

  /// Development keys: H pays the coin reward without a video. Off unless the command line
  /// asks for it.
  static inline bool devKeys = false;

  /// The rewarded-video placements the hangar asks for.
  static constexpr int PLACEMENT_DIAMONDS = 4;
  static constexpr int PLACEMENT_COINS = 5;
  static constexpr int PLACEMENT_GIFT_BOX = 6;
  /// Diamonds of one diamonds video.
  static constexpr int DIAMONDS_REWARD = 5;
  /// Steps of a count-up and how long the whole count lasts.
  static constexpr int COIN_STEPS = 30;
  static constexpr int DIAMOND_STEPS = 10;
  static constexpr float COUNT_SECONDS = 0.5f;
  /// Clinks played while a count runs, and the gap between them.
  static constexpr int COIN_CLINKS = 5;
  static constexpr int DIAMOND_CLINKS = 3;
  static constexpr float CLINK_GAP = 0.15f;
  /// The pause before the icons take off, their spread around the button (whole canvas units
  /// from -ICON_SPREAD up to but not including ICON_SPREAD) and their flight time.
  static constexpr float ICON_DELAY = 0.1f;
  static constexpr int ICON_SPREAD = 50;
  static constexpr float MIN_FLIGHT = 0.5f;
  static constexpr float MAX_FLIGHT = 0.9f;
  /// The visit of a run on which the gift box is offered (and every such count after it).
  static constexpr int GIFT_BOX_VISIT = 2;
  /// The size of the box the gift gives (0 small).
  static constexpr int GIFT_BOX_SIZE = 0;

  /// The player record (the shared live one unless set otherwise).
  Game_Database* Game_DB = nullptr;
  /// The scene's cross-fade overlay.
  Ref<Animator> crossFade;
  /// The pending scene load; while it is set, Play and Back are ignored.
  std::shared_ptr<AsyncOperation> asyncOperation;

  /// One flying diamond (kept inactive), where the diamonds fly and the button that offers them;
  /// the button's first child is its video badge.
  Ref<GameObject> diamondTemplate;
  Ref<Transform> diamondTarget;
  Ref<Button> buttonGetDiamonds;
  /// The same for coins.
  Ref<GameObject> coinTemplate;
  Ref<Transform> coinTarget;
  Ref<Button> buttonGetCoins;
  /// The gift-box screen and the button that opens it.
  Ref<GameObject> offerBoxScreen;
  Ref<GameObject> offerBoxButton;
  /// The scene's header bar, which opens the gift's box.
  Ref<HeaderUI> header;
  /// The coin reward written on the coins button ("+15").
  Ref<Text> coinsForAd;

  /// Coins of one coins video: 3 x player level + 12.
  int CoinReward() const;
  static int CoinRewardFor(int playerLevel);
  /// The balances as the hangar shows them: the record less what is still being counted in.
  float ShownCoins() const;
  float ShownDiamonds() const;

  /// Into battle: names the battle in GlobalManager::levelToLoad (story: the chosen location
  /// and level; arcade: a location drawn from Field, Desert and Forest) and loads the preload
  /// scene. A selected tank that is not owned keeps the player here ("CHOOSE ANOTHER TANK").
  void ButtonPlay();
  /// Back to the main menu.
  void ButtonBack();
  /// The leaving fade (touches caught), then the pending load may activate.
  Routine LoadScene();
  /// The short entering fade of the hangar.
  Routine EndCrossFade();

  /// A rewarded video for diamonds or coins; with no video ready the press does nothing.
  void ShowRewardVideoForDiamonds();
  void ShowRewardVideoForCoins();
  /// A rewarded video for the gift box.
  void ShowVideoOpenGiftBox();
  /// Shows and hides the gift-box screen.
  void OpenOfferBox();
  void CloseOfferBox();

  /// Payouts: the reward is credited and saved at once, then flies in.
  void RewardedViderForDiamonds();
  void RewardedViderForCoins();
  /// The gift's small box: counted and saved, the offer closed and the header asked to open
  /// the next box, which is the largest held. While no window listens, the box stays counted
  /// for later.
  void RewardedGiftBox();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Payout;

  Routine AnimateCoins(std::shared_ptr<Payout> payout);
  Routine AnimateDiamonds(std::shared_ptr<Payout> payout);
  Routine AddCoins(std::shared_ptr<Payout> payout);
  Routine AddDiamonds(std::shared_ptr<Payout> payout);
  Routine AddCoinsSound();
  Routine AddDiamondsSound();

  std::shared_ptr<Payout> Credit(bool diamonds, int amount);
  Routine Fly(std::shared_ptr<Payout> payout);
  Routine Count(std::shared_ptr<Payout> payout);
  void StartCount(const std::shared_ptr<Payout>& payout);
  void DecideVideoButton(Button* button);
  void WriteBalances();
  void RewardReceived(int placement);
  void Leave(const char* scene);

  RoutineHandle enterFade_;
  std::vector<std::shared_ptr<Payout>> payouts_;
  float coinsInFlight_ = 0;
  float diamondsInFlight_ = 0;
  /// The parts last written into the header's counting-in amounts.
  float coinsWritten_ = 0;
  float diamondsWritten_ = 0;
};
