#pragma once
// LootBoxes: the window that opens one loot box and shows what it held.
//
// The box is drawn and everything in it credited to the player record, with one save, the
// moment the window opens (LootRandom). What follows is the show: the box slides in, shakes and
// bursts in a flash, one card per item flies into a row of slots, coins and diamonds fly to the
// header counters and count up there, a tank won is presented on a dark backdrop with rays, and
// the window closes by itself. The header counts up on screen while the record already holds
// the amounts, so leaving mid-show loses nothing.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/render/renderer2d.h"
#include "progression/loot_random.h"

class Animator;
struct Booster_Database;
class Game_Database;
class GameObject;
class LocalizedLabel;
class RectTransform;
class Transform;
struct LootTable;
struct Tank_Data;
struct Template;

class LootBoxes : public Component {
 public:
  /// Opens the window on a box already taken from the player's counts: 0 small, 1 medium,
  /// 2 large.
  static inline Event<int> OnOpenLootBoxesWindow;

  /// The waits of the show, seconds.
  static constexpr float MOVE_SECONDS = 0.7f;
  static constexpr float SHAKE_SECONDS = 1.23f;
  static constexpr float FLASH_SECONDS = 0.1f;
  /// From the box's arrival to the cards: MOVE + SHAKE + FLASH.
  static constexpr float CARDS_AFTER = MOVE_SECONDS + SHAKE_SECONDS + FLASH_SECONDS;
  /// One card leaves the stack every CARD_GAP seconds.
  static constexpr float CARD_GAP = 0.5f;
  /// Per card of the box, then the rest before the close or the tank presentation.
  static constexpr float SECONDS_PER_CARD = 0.7f;
  static constexpr float CLOSE_REST = 2.5f;
  static constexpr float TANK_REST = 1.5f;
  /// The tank presentation: the model shows after the flash, the rays shrink, the close.
  static constexpr float TANK_SHOW_AFTER = 0.04f;
  static constexpr float RAYS_HOLD = 2;
  static constexpr float RAYS_SHRINK = 1;
  static constexpr float TANK_CLOSE_AFTER_SHRINK = 0.8f;
  /// The rays' scale when the tank shows.
  static constexpr float RAYS_SCALE = 2;
  /// Count-ups take at most this many steps, over COUNT_SECONDS.
  static constexpr int COUNT_STEPS = 30;
  static constexpr float COUNT_SECONDS = 0.5f;
  /// The gap between two diamond clinks.
  static constexpr float DIAMOND_CLINK_GAP = 0.15f;

  /// The records and catalogues (the shared live ones unless set otherwise).
  Game_Database* Game_DB = nullptr;
  const Tank_Data* Tank_DB = nullptr;
  const Booster_Database* Booster_DB = nullptr;
  const LootTable* lootTable = nullptr;

  /// The box (its image shows the size's picture; triggers "Move" and "Shake") and the flash
  /// over the screen (trigger "Flash").
  Ref<Animator> lootBoxAnimation;
  Ref<Animator> flashAnimation;
  /// The window root, the shade behind the box and cards, the layer of the cards (the slot row
  /// is its first child), the row of slots, the tank presentation's backdrop and rays.
  Ref<GameObject> panel;
  Ref<GameObject> fon;
  Ref<GameObject> lootsPanel;
  Ref<RectTransform> contentsItems;
  Ref<GameObject> blackFon;
  Ref<GameObject> rays;
  /// An empty slot, a card frame, one flying coin and one flying diamond.
  const Template* slotTemplate = nullptr;
  const Template* cardTemplate = nullptr;
  const Template* coinTemplate = nullptr;
  const Template* diamondTemplate = nullptr;
  /// The box's title and its string table entries by size.
  Ref<LocalizedLabel> boxTitle;
  std::string boxTitleTable;
  std::vector<std::string> boxTitleKeys;
  /// Box pictures by size, and the part icons: power, engine, armour.
  std::vector<SpritePtr> lootBoxSprites;
  std::vector<SpritePtr> upgradeTankSprites;
  /// Makes a booster icon from its catalogue picture for the size it is drawn at.
  std::function<SpritePtr(const std::string& art, Vector2 drawnSize)> iconPicture;
  /// Draws a tank's side view into a card's icon box.
  std::function<void(RectTransform* box, int tank)> drawTankIcon;
  /// Builds the presentation of a won tank (its hangar model and name) under parent.
  std::function<GameObject*(Transform* parent, int tank)> buildNewTank;
  /// The header bar: drawn above the window while a box shows, so that its counters stay in
  /// sight as they count up; it goes back to its place on closing.
  Ref<Transform> headerBar;
  /// Easing of the card flights, where the coins and diamonds fly and their easing.
  Ease easeType = Ease::OutBack;
  Ref<Transform> coinTarget;
  Ease coinsEaseType = Ease::InBack;
  Ref<Transform> diamondTarget;
  Ease diamondsEaseType = Ease::InBack;
  /// Flight time of a coin or diamond, seconds, and the half-size of their scatter at the start
  /// (canvas units).
  float minAnimDuration = 0.6f;
  float maxAnimDuration = 1.0f;
  Vector2 animSpread{60, 60};
  /// Slot spacing of the row, canvas units.
  float slotSpacing = 290;

  /// Run-time state of the box being shown.
  std::deque<Ref<GameObject>> itemQueue;
  int itemsCount = 0;
  int coinsCount = 0;
  int diamondsCount = 0;
  static constexpr int maxCoins = 250;
  static constexpr int maxDiamonds = 5;
  bool newTank = false;
  Ref<GameObject> newTankObject;
  /// The draw of the box being shown.
  LootRandom lootRandom;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Starts the show of a box already taken from the counts. A box asked for while another is
  /// showing is shown after it.
  void OpenLootBoxWindow(int index);
  /// Makes the cards, starts their flights and the coin and diamond flights, and schedules the
  /// tank presentation or the close.
  void OpenLootBox();
  /// Tears the window down: header unlocked, music back, drawn lists emptied, every card, slot
  /// and tank model gone, saved.
  void CloseLootBoxWindow();

  /// The window is showing a box.
  bool isOpen() const { return open_; }
  /// The slot objects of the row and the cards made, for as long as the box shows.
  const std::vector<Ref<GameObject>>& slots() const { return slots_; }
  const std::vector<Ref<GameObject>>& cards() const { return cards_; }
  /// Seconds from the cards to the close: itemsCount x 0.7 + 2.5, or with a tank won
  /// itemsCount x 0.7 + 1.5 to the presentation and 2.84 more to the close.
  static float CloseAfterCards(int cards, bool tank);

 private:
  struct Counting;

  Routine Show(int show);
  Routine FlyCards(int show);
  void FlyCard(int slot);
  Routine WaitCoinAnimate(int show, Vector3 position, int count, float delay, bool diamonds);
  Routine Count(int show, std::shared_ptr<Counting> counting);
  Routine DiamondClinks(int show, int clinks);
  Routine GetNewTank(int show, float delay);
  Routine CloseAfter(int show, float delay);
  void FillCard(GameObject* contents, int index);
  Vector3 SlotPosition(int slot) const;
  void StartCount(const std::shared_ptr<Counting>& counting);
  /// What the header still holds back for this box goes; the header shows the record.
  void ReleaseCountingIn();
  void Abandon();

  bool open_ = false;
  /// Counts the shows: a routine of an earlier show stops at its next wait.
  int show_ = 0;
  bool coinFlightStarted_ = false;
  bool diamondFlightStarted_ = false;
  float coinsHeldBack_ = 0;
  float diamondsHeldBack_ = 0;
  std::vector<Ref<GameObject>> slots_;
  std::vector<Ref<GameObject>> cards_;
  std::vector<Ref<GameObject>> flying_;
  std::vector<int> pending_;
  int headerIndex_ = -1;
};
