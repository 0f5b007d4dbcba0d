#pragma once
// ScrollTanks: the hangar's tank roster. A drag or the arrow buttons move the roster; it then
// glides to the nearest tank and commits it as the selected tank, telling the hangar's panels
// through OnTankChanged and saving at once. The stored selection is committed on the first
// frame.
//
// Two scroll areas carry the roster: the draggable one the finger moves (its scrollbar holds
// its position) and the one with the tank cards, which follows the slider. Positions are
// normalised: pos[i] is tank i's snap position in scrollbar units, the slider runs fastScrool
// times the scrollbar.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

class Game_Database;
class HorizontalLayoutGroup;
class LocalizedLabel;
class RectTransform;
class ScrollRect;
class Scrollbar;
class Slider;
struct Tank_Data;

class ScrollTanks : public Component {
 public:
  /// Raised whenever the selected tank changes or its state changes (bought, opened).
  static inline Event<> OnTankChanged;

  /// Flings at or above this speed (canvas units per second) glide on before the snap.
  static constexpr float FLING_SPEED = 500;
  /// Share of the remaining gap the glide closes per second of frame time.
  static constexpr float GLIDE_RATE = 7;
  static constexpr float ARROW_VOLUME = 0.3f;

  /// The player record (the shared live one unless set otherwise).
  Game_Database* Game_DB = nullptr;
  /// The tank catalogue (the shared one unless set otherwise).
  const Tank_Data* Tank_DB = nullptr;

  /// Carries the roster position; the card area follows it.
  Ref<Slider> slider;
  /// The area the finger drags, and its scrollbar.
  Ref<ScrollRect> scrollRect;
  Ref<Scrollbar> scrollBar;
  /// The area with the tank cards, following the slider.
  Ref<ScrollRect> secondScrollRect;
  /// The draggable area's content: one child per tank, in catalogue order.
  Ref<RectTransform> content;
  Ref<HorizontalLayoutGroup> layoutGroup;
  Ref<HorizontalLayoutGroup> secondLayoutGroup;
  /// The selected tank's name.
  Ref<LocalizedLabel> textTankName;

  float canvasSize = 0;
  float contentChildSize = 0;
  int padding = 0;
  /// The tank the roster moves to or rests on.
  int posIndex = 0;
  /// posIndex as it stood during the last drag, or the target of the last arrow press.
  int secondPosIndex = 0;
  /// The last known roster position, in scrollbar units.
  float scroll_pos = 0;
  /// Spacing of the snap positions, and the snap position of each tank.
  float distance = 0;
  std::vector<float> pos;
  /// Slider value per scrollbar value.
  float fastScrool = 2;
  /// A drag is in progress.
  bool scrolling = false;
  /// The roster glides toward pos[posIndex].
  bool scroll = true;
  /// A selection is waiting to be committed; the stored one is, on the first frame.
  bool testBool = true;

  /// The arrow buttons: one tank on, or back; nothing (and no sound) at the ends.
  void next();
  void previous();
  /// Pointer callbacks of the draggable area.
  void OnBeginDrag();
  void OnEndDrag();

  /// The tank whose snap interval holds p (strict bounds), or -1 on a boundary or past the ends.
  int SnapInterval(float p) const;
  /// The tank whose snap position is nearest p, clamped to the roster; a tie goes to the lower
  /// tank unless tieUp.
  int NearestTank(float p, bool tieUp = false) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  /// The roster's layout from the card and area sizes; the first frame's position.
  void Layout();
  void Commit();
  /// Where the arrows start from: the interval holding scroll_pos, or the nearest tank.
  int ArrowOrigin(bool tieUp) const;
  void Aim(int index);

  int beginId_ = 0, endId_ = 0;
  Ref<ScrollRect> bound_;
};
