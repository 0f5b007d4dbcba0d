#pragma once
// Booster: the selected tank's three booster cells in the hangar. Each cell shows the icon of
// the booster in its slot (or the empty-cell icon); pressing any of them opens the booster
// window for a tank the player owns. While the first booster won is waiting to be noticed, a
// hint points at the cells and their icons pulse; the first press ends it for good.

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/renderer2d.h"

class Button;
class Game_Database;
class Transform;
struct Booster_Database;
struct TankItem;

class Booster : public Component {
 public:
  /// The selected tank or its boosters changed: the cells are drawn again.
  static inline Event<> OnUpdateBoosterCells;

  /// A picture of an art name (ui/icon_booster_shield) for an icon drawn this big (canvas units).
  using IconPicture = std::function<SpritePtr(const std::string& art, Vector2 drawnSize)>;

  /// The player record and the booster catalogue (the shared ones unless set otherwise).
  Game_Database* Game_DB = nullptr;
  const Booster_Database* Booster_DB = nullptr;
  /// Children 0 to 2 are the three cells; each cell's child 0 is its icon, whose animator
  /// pulses while its "Anim" flag is on.
  Ref<Transform> buttonsCellBoosterParent;
  /// The icon of a cell without a booster.
  SpritePtr spriteEmptyCellBooster;
  /// The three cells as buttons.
  Ref<Button> buttonFirstCellBooster, buttonSecondCellBooster, buttonThirdCellBooster;
  /// The hint that points at the cells.
  Ref<GameObject> boosterTrain;
  /// Makes the booster icons; the art library's own sprite when empty.
  IconPicture iconPicture;

  /// Draws the three cells for the selected tank, and the hint when it is due.
  void UpdateBoosterCells();
  /// A cell's press: opens the booster window for an owned tank; ends a showing hint.
  void OpenBoosterWindow();
  /// The hint is on screen: a booster was won, the hint is pending and the tank is owned.
  bool hintShowing() const { return hintShowing_; }

  /// The icon of a catalogue booster by name, or null when the catalogue has no such booster.
  static SpritePtr BoosterIcon(const Booster_Database* catalogue, const std::string& name,
                               const IconPicture& picture, Vector2 drawnSize);
  /// The selected tank of a record; null when the index is outside the record.
  static TankItem* SelectedTank(Game_Database* game);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  Button* CellButton(int cell) const;
  void SetCellsPulsing(bool on);

  bool hintShowing_ = false;
  int clicks_[3] = {-1, -1, -1};
};
