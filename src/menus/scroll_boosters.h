#pragma once
// ScrollBoosters: the booster window over the hangar. A scrolling row of cards, one for each
// booster of the selected tank (icon, level "n/5", owned mark), the selected booster's name and
// description, and its buy (diamonds), upgrade (coins) and choose buttons. Choosing makes the
// window's three slot cells pulse; the slot then tapped takes the booster, and a booster moved
// from another slot leaves that slot empty. A player short of diamonds or coins gets the
// not-enough window for that currency and nothing is spent.

#include <vector>

#include "menus/booster.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/render/renderer2d.h"

class Button;
class Game_Database;
class LocalizedLabel;
class Text;
class Transform;
struct Booster_Database;
struct Tank_Data;
struct TankBooster;
struct TankBoosterData;
struct Template;

class ScrollBoosters : public Component {
 public:
  /// Open the window for the selected tank; raised by the hangar's booster cells.
  static inline Event<> OnOpenBoosterWindow;
  /// Close the window; raised by the windows that open over it (settings, shop).
  static inline Event<> OnCloseBoosterWindow;
  /// The selected booster or its state changed: the window and the hangar cells redraw.
  static inline Event<> OnUpdateBoosterStatus;

  // Children of a booster card, by position; the card itself is a button.
  static constexpr int CARD_ICON = 0;
  static constexpr int CARD_FRAME = 1;
  static constexpr int CARD_LEVEL = 2;
  static constexpr int CARD_OWNED = 3;
  // Children of a slot cell, by position: the pulsing highlight and the icon.
  static constexpr int CELL_PULSE = 0;
  static constexpr int CELL_ICON = 1;

  /// The player record and the catalogues (the shared ones unless set otherwise).
  Game_Database* Game_DB = nullptr;
  const Tank_Data* Tank_DB = nullptr;
  const Booster_Database* Booster_DB = nullptr;

  /// One booster card; cards are made into content.
  const Template* boosterCardTemplate = nullptr;
  Ref<Transform> content;
  Ref<GameObject> boosterWindow;
  Ref<Button> buttonCloseWindow, buttonBuyBooster, buttonUpgradeBooster, buttonChooseBooster;
  /// The price texts; a price text's first child, when it has one, is its currency mark, shown
  /// only with a price.
  Ref<Text> textUpgradeBoosterPrice, textBuyBoosterPrice;
  Ref<LocalizedLabel> boosterName, boosterDescription;
  /// "Level 2 of 5" of the selected booster, when the window has one.
  Ref<LocalizedLabel> boosterLevel;
  /// Shown while the window waits for a slot to be picked.
  Ref<GameObject> chooseHint;
  /// Children 0 to 2 are the three slot cells (see CELL_PULSE, CELL_ICON).
  Ref<Transform> boosterCellButtonsParent;
  Ref<Button> buttonFirstCell, buttonSecondCell, buttonThirdCell;
  SpritePtr spriteEmptyCellBooster;
  /// Makes the booster icons; the art library's own sprite when empty.
  Booster::IconPicture iconPicture;

  /// Index of the selected card (not saved).
  int selectedBooster = 0;
  /// The window waits for the player to pick a slot.
  bool cellActiveToChooseBooster = false;

  void OpenBoosterWindow();
  void CloseBoosterWindow();
  /// The close button: a sound, then CloseBoosterWindow.
  void Close();
  void ScrollSelectBooster(int index);
  void UpdateBoosterStatus();
  void BuyBooster();
  void UpgradeBooster();
  void ChooseBooster();
  void ChooseCellBooster(int slot);

  /// The cards made for the open window, in the order of the tank's boosters.
  const std::vector<Ref<GameObject>>& cards() const { return cards_; }
  bool windowOpen() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  TankBooster* SelectedRecord() const;
  const TankBoosterData* SelectedData() const;
  Button* CellButton(int slot) const;
  GameObject* CardChild(int card, int child) const;
  void SetCardLevel(int card, int level);
  void SetSlotIcons();
  void SetSlotsPulsing(bool on);
  bool SlotsPulsing() const;

  void ClearCards();

  std::vector<Ref<GameObject>> cards_;
  struct Click {
    Ref<Button> button;
    int id;
  };
  std::vector<Click> clicks_;
  bool open_ = false;
};
