#pragma once
// DailyRewards: the daily calendar in the hangar. When the day's time arrives and no other
// window is open (DailyRewardsEvents::OnTimeFromServerLoaded), it asks DailyRewardsState what
// today brings; a present due opens the panel with today's box bobbing in its cell. The claim
// button credits the present to the player record and stores the claim at once, with one save;
// the show that follows (the box flying out and opening, the rays, the diamonds or the box
// flying to the header) only animates what is already held, and the panel closes itself.
//
// Day cell i (child i of rewardsContent), its children by position:
//   0 present box (Animator, bool "Sine": bobs)   4 claim button
//   1 claimed mark                                5 preview: a number with icon children
//   2 coming-day overlay                            0 diamond, 1 medium box, 2 large box
//   3 today highlight                             6 day label (DailyRewardDays)

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/render/renderer2d.h"
#include "progression/daily_rewards_state.h"
#include "state/date_time.h"

class Animator;
class Button;
class Game_Database;
class GameObject;
class Image;
class Text;
class Transform;
struct RewardsDatabase;

class DailyRewards : public Component {
 public:
  /// What a cell shows, by its day against the present offered next.
  enum class CellState { Claimed, Today, Coming };
  /// The name today's claim button carries; the other cells' buttons are "Claim".
  static constexpr const char* CLAIM_TODAY = "Claim Today";
  /// Backdrop alpha over the calendar, and behind the opened present.
  static constexpr float CALENDAR_SHADE = 170.0f / 255.0f;
  static constexpr float PRESENT_SHADE = 245.0f / 255.0f;

  /// The overlay root and its backdrop image.
  Ref<GameObject> rewardsPanel;
  Ref<Image> imageBlackFon;
  /// The calendar window and its day cells, one child per calendar day.
  Ref<GameObject> rewardsWindow;
  Ref<Transform> rewardsContent;
  /// Its position is the screen's centre.
  Ref<Transform> canvas;
  /// The white flash over everything (trigger "Flash").
  Ref<Animator> flashAnimator;
  Ref<GameObject> rays;
  /// The diamond card: child 0 its diamond icon; its amount text.
  Ref<GameObject> diamondCard;
  Ref<Text> textDiamondsCount;
  Ref<GameObject> diamondTemplate;
  /// The header's diamond counter.
  Ref<Transform> diamondTarget;
  /// The box card: child 0 the medium picture, child 1 the large one; its count text.
  Ref<GameObject> lootBoxCard;
  Ref<Text> textLootBoxCount;
  Ref<GameObject> lootBoxTemplate;
  /// The header's loot-box counter.
  Ref<Transform> lootBoxTarget;
  /// Where the diamonds and the box fly (above the header); rewardsPanel when empty.
  Ref<Transform> flightLayer;
  SpritePtr spriteMediumLootBox, spriteLargeLootBox;
  /// Today's box while it flies out, drawn for the size it grows to; empty keeps its own.
  SpritePtr spriteFlyingPresent;
  /// The calendar (the shared catalogue unless set otherwise).
  const RewardsDatabase* rewardsDB = nullptr;
  /// The player record (GlobalManager's, else the shared live one, unless set otherwise).
  Game_Database* Game_DB = nullptr;
  /// Easing of the present box and the rays; of the flying diamonds and box.
  Ease easeType = Ease::OutBack;
  Ease easeTypeDiamond = Ease::InBack;
  /// Most diamonds that fly, whatever the present's amount.
  int maxDiamonds = 5;

  /// The stored calendar: the present offered next and the last claim.
  DailyRewardsState daily;
  /// The present being delivered (-1 before a claim).
  int currentRewardIndex = -1;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  /// Reads the stored calendar; hides the rays and the cards.
  void Initialize();
  /// The daily check with GlobalManager's time: offers today's present when one is due, then
  /// lays the cells out.
  void WaitToCheckForRewards();
  /// Takes the waiting time (so one time gives one offer) and opens the panel.
  void ActivateReward();
  void OpenRewardsPanel();
  /// Today's claim button: credits the present, stores the claim, saves, then runs the show.
  void OnClaimButtonClick();
  void AnimatePresentBox();
  void CloseRewardsPanel();

  /// Shows and hides a cell's children for its state.
  static void LayOutCell(Transform* cell, CellState state);
  /// The state of cell index against the present offered next.
  static CellState StateOf(int index, int next);
  /// The panel is up (offering or delivering).
  bool isOpen() const;
  /// The claim is made and its show runs.
  bool isDelivering() const { return delivering_; }

 private:
  Routine OpenPresentBox(float time);
  Routine WaitToAnimateDiamond(int count, int amount);
  Routine AddDiamonds(int count);
  Routine AddDiamondsSound(int count);
  Routine WaitToAnimateLootBox(int index);
  Routine ShrinkRaysAndClose(float delay, float shrink, float close);

  void LayOutCells();
  void WritePreview(Transform* cell, int index);
  /// Puts today's box back in its cell as it was.
  void RestorePresentBox();
  /// Gives back to the header what is still counting in.
  void ReleaseCountingIn();
  void FlyDiamond(Transform* from, Transform* to, int index);

  Game_Database* record();
  Transform* flight();

  bool initialized_ = false;
  bool delivering_ = false;
  DateTime today_;
  /// Today's cell and its box, and where the box sat before it flew.
  Ref<GameObject> presentBox_;
  Ref<Transform> presentCell_;
  Vector2 boxPosition_;
  Vector3 boxScale_{1, 1, 1};
  SpritePtr boxSprite_;
  /// Diamonds and boxes credited and not yet counted in on the header.
  float diamondsCountingIn_ = 0;
  int lootBoxesCountingIn_ = 0;
  bool counting_ = false;
  std::vector<Ref<GameObject>> flying_;
};
