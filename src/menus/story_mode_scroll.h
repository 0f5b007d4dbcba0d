#pragma once
// StoryModeScroll: the main menu's story map. Three pages sit side by side and one is shown at a
// time: the mode page (story or arcade), the locations page (the five story locations) and the
// levels page (the chosen location's levels with their stars). A level, or the open arcade mode,
// hands over to MenuManager, which loads the hangar. The arcade mode opens by itself from player
// level ARCADE_FREE_LEVEL and can be bought for ARCADE_PRICE coins before that; a bought arcade
// stays open.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class Button;
class Game_Database;
class GameObject;
class Levels_Database;
class RectTransform;
struct StoryLevel;

class StoryModeScroll : public Component {
 public:
  static constexpr int ARCADE_PRICE = 200;
  static constexpr int ARCADE_FREE_LEVEL = 2;
  /// Share of the gap to the chosen page the scroll closes per second (capped at the whole gap).
  static constexpr float SCROLL_RATE = 7;
  /// The levels page is this much wider and taller than the screen.
  static constexpr float LEVELS_PAGE_MARGIN = 10;
  /// Number colours of an open and a closed level.
  static constexpr Color OPEN_LEVEL_COLOR{1, 1, 0, 1};
  static constexpr Color CLOSED_LEVEL_COLOR{200.0f / 255, 200.0f / 255, 0, 1};

  /// The records (the shared live ones unless set otherwise).
  Levels_Database* Levels_DB = nullptr;
  Game_Database* Game_DB = nullptr;

  /// Shown on the locations and levels pages only.
  Ref<Button> buttonBack;
  /// The object whose rectangle gives the screen size.
  Ref<RectTransform> canvas;
  /// The pages' container: children 0, 1 and 2 are the mode, locations and levels pages.
  Ref<RectTransform> content;
  Vector2 canvasSize;
  /// The page shown or being scrolled to.
  int selectedPos = 0;
  /// The current scroll position, 0 at the first page and 1 at the last.
  float selectedPosValue = 0;
  float distance = 0;
  std::vector<float> posObjects;
  /// Cell i shows level i + 1: children 0 the passed mark, 1 the open mark, 2 the padlock,
  /// 3 the star row (stars as its children 0 to 2) and 4 the number text.
  Ref<RectTransform> levelsContent;
  /// The container of the location buttons (the locations page unless set): button i belongs to
  /// location i and its last child is its lock, drawn over the rest.
  Ref<RectTransform> locationsContent;

  /// The lock over the arcade choice and the line that tells how the mode opens.
  Ref<GameObject> arcadeModeClosed;
  Ref<GameObject> textOpenArcadeMode;
  /// The panel that offers the arcade mode for coins, and its buttons.
  Ref<GameObject> OpenArcadeModePanel;
  Ref<Button> buttonCloseArcadeModePanel;
  Ref<Button> buttonOpenArcadeMode;

  void SelectStoryMode();
  void SelectArcadeMode();
  /// A location button; a closed location or an index outside the list stays on its page.
  void LocationButtons(int index);
  /// A level cell: the 1-based level number.
  void SelectLevel(int level);
  void Back();
  void OpenArcadeModeWindow();
  void CloseArcadeModeWindow();
  /// The panel's confirm: buys the arcade mode when the coins suffice at the press; otherwise
  /// closes the panel for the not-enough window and spends nothing.
  void OpenArcadeMode();

  /// Coins still missing for the arcade mode (0 when the balance suffices).
  int CoinsShort() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void FillLevels(const std::vector<StoryLevel>& levels);
  void ShowArcadeOpened();
  void BindButtons();
  void LayOutPages();

  bool buttonsBound_ = false;
};
