/*
 * Builds the main menu's objects under one canvas and hands those that change later to a
 * StoryModeScroll. Three pages, each one screen wide, lie side by side in a strip; each page
 * builder fills its page and stores rows, locks or hints in the scroll's fields. BuildMainMenu
 * makes the canvas and the scroll first, then the pages, the header and the windows, since most
 * windows take the header. Cards and cells are built with their marks all present, and the order
 * of their children has to be kept.
 */
#include "content/story_map_scene.h"

#include <initializer_list>
#include <string>

#include "content/cross_fade.h"
#include "content/header_bar.h"
#include "content/level_up_window.h"
#include "content/long_lived_holders.h"
#include "content/loot_box_window.h"
#include "content/menu_kit.h"
#include "content/not_enough_window.h"
#include "content/settings_window.h"
#include "content/shop_window.h"
#include "content/ui_kit.h"
#include "menus/localized_label.h"
#include "menus/menu_manager.h"
#include "menus/story_mode_scroll.h"
#include "platform/core/game_object.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/game_state.h"
#include "state/record_assets.h"

using namespace MenuKit;
using UiKit::AddImage;
using UiKit::INK;
using UiKit::INK_SOFT;
using UiKit::NoRaycast;
using UiKit::Place;

namespace {

// Page size, strip length and the scroll's canvasSize are all taken from this, so a page step and
// a screen stay equal.
constexpr Vector2 SCREEN{1920, 1080};
constexpr Vector2 CARD{312, 400};
constexpr Vector2 CELL{230, 230};
constexpr int CELL_COLUMNS = 5;
constexpr int CELL_ROWS = 2;
constexpr Color SHADE{0.05f, 0.07f, 0.1f, 0.55f};

/// A label on a menus table entry with numbered arguments, set before the entry is first
/// written.
Text* CountLabel(Transform* parent, const std::string& key, std::initializer_list<int> args,
                 int size, Color color, bool bold) {
  Text* t = UiKit::AddLabel(parent, "Label", size, color, bold);
  // One line that shrinks instead of wrapping: a size of 34 may drop to 17 when a translation is
  // long.
  t->wrapping = false;
  t->resizeTextForBestFit = true;
  t->resizeTextMaxSize = size;
  t->resizeTextMinSize = size / 2;
  auto* localized = t->gameObject()->AddComponent<LocalizedLabel>();
  localized->label = t;
  int index = 0;
  // Numbered from 0 in list order: for "arcade_opens" 0 is the free level and 1 the price, and the
  // table's texts depend on that.
  for (int value : args) localized->entry.SetArgument(index++, value);
  localized->Bind("menus", key);
  return t;
}

/// A page of the story map: one screen wide, at its place in the row of pages.
RectTransform* Page(const char* name, RectTransform* pages, int index) {
  // Index 2 lands at x = 3840. The strip in BuildMainMenu has room for indices 0 to 2.
  return Place(name, pages, {0, 0.5f}, {SCREEN.x * static_cast<float>(index), 0}, SCREEN);
}

/// An outlined heading at the top of a page.
void Heading(Transform* page, const std::string& table, const std::string& key) {
  OutlinedLabel(Place("Heading", page, TOP, {0, -150}, {1100, 110}), table, key, 84);
}

/// Stars won in a location out of what its levels can give.
std::string StarsText(const Levels_Database& levels, int location) {
  // A location without a level list gives "0 / 0"; three levels with 3, 2 and 0 stars give "5 /
  // 9".
  int won = 0, most = 0;
  if (const auto* list = levels.LevelsOf(location))
    for (const StoryLevel& level : *list) {
      won += level.stars;
      most += 3;
    }
  return std::to_string(won) + " / " + std::to_string(most);
}

/// A big choice on the mode page: a rounded card with a picture, its name on a coloured
/// button strip and an icon.
Button* ModeCard(const char* name, Transform* page, Vector2 pos, int picture,
                 const std::string& colour, const std::string& key, const std::string& icon) {
  // The whole card is the button. The strip and its icon go through NoRaycast so that they don't
  // take touches meant for the card.
  RectTransform* card = Place(name, page, CENTRE, pos, {620, 560});
  Image* face = AddImage(card, UiKit::Panel(), true);
  auto* button = card->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  BuildLocationPicture(Place("Picture Frame", card, TOP, {0, -24}, {572, 340}), picture);
  RectTransform* strip = Place("Strip", card, BOTTOM, {0, 40}, {520, 130});
  NoRaycast(AddImage(strip, UiKit::ButtonSprite(colour), true));
  NoRaycast(
      AddImage(Place("Icon", strip, {0, 0.5f}, {34, 4}, {78, 78}), UiKit::Icon(icon, 78), false));
  OutlinedLabel(Place("Caption", strip, CENTRE, {40, 4}, {360, 84}), "menus", key, 62);
  return button;
}

void ModePage(RectTransform* page, StoryModeScroll* map) {
  // The listeners hold this Ref, not the bare pointer, and ask it again on each click, so a click
  // after the map is gone does nothing.
  Ref<StoryModeScroll> target = map;
  OutlinedLabel(Place("Title", page, TOP, {0, -112}, {1200, 170}), "common", "game_title", 124);
  Button* story = ModeCard("Story", page, {-360, -40}, 0, "blue", "story_mode", "icon_play");
  story->defaultFocus = true;
  story->onClick.AddListener([target] {
    if (StoryModeScroll* m = target.get()) m->SelectStoryMode();
  });
  Button* arcade = ModeCard("Arcade", page, {360, -40}, 2, "orange", "arcade_mode", "icon_arcade");
  arcade->onClick.AddListener([target] {
    if (StoryModeScroll* m = target.get()) m->SelectArcadeMode();
  });

  // The lock over the arcade picture and the line that tells how it opens.
  auto* card = dynamic_cast<RectTransform*>(arcade->transform());
  // Offset and size repeat the Picture Frame in ModeCard, so the shade covers just the picture;
  // change them together.
  RectTransform* lock = Place("Arcade Lock", card, TOP, {0, -24}, {572, 340});
  NoRaycast(AddImage(lock, nullptr, false, SHADE));
  NoRaycast(AddImage(Place("Padlock", lock, CENTRE, {0, 0}, {130, 130}),
                     UiKit::Icon("icon_lock", 130), false));
  map->arcadeModeClosed = lock->gameObject();
  // A child of the page, not of the card or its lock, so the map can show or hide the two
  // separately. Its x of 360 repeats the arcade card's.
  RectTransform* hint = Place("Arcade Hint", page, CENTRE, {360, -388}, {700, 76});
  NoRaycast(AddImage(hint, UiKit::ButtonSprite("grey"), true, Color{1, 1, 1, 0.92f}));
  Text* text = CountLabel(Place("Text", hint, CENTRE, {0, 2}, {660, 60}), "arcade_opens",
                          {StoryModeScroll::ARCADE_FREE_LEVEL, StoryModeScroll::ARCADE_PRICE}, 34,
                          Color::white(), true);
  text->outline = true;
  text->outlineColor = INK;
  text->outlineWidth = 3;
  map->textOpenArcadeMode = hint->gameObject();
}

/// A location's card: its picture, its name and its stars; the last child is the lock that
/// covers a closed location.
void LocationCard(Transform* parent, int location, Vector2 pos) {
  const Levels_Database& levels = RecordAssets::Levels();
  RectTransform* card = Place(LocationArt(location).c_str(), parent, CENTRE, pos, CARD);
  Image* face = AddImage(card, UiKit::Panel(), true);
  auto* button = card->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  // A locked card stays solid: only its picture darkens under the padlock.
  button->colors.disabledColor = Color{0.86f, 0.88f, 0.91f, 1};
  button->defaultFocus = location == 0;

  RectTransform* picture = Place("Picture Frame", card, TOP, {0, -22}, {CARD.x - 44, 220});
  BuildLocationPicture(picture, location);
  Label(Place("Name", card, BOTTOM, {0, 92}, {CARD.x - 40, 60}), "menus", LocationKey(location), 46,
        INK);
  RectTransform* stars = Place("Stars", card, BOTTOM, {0, 30}, {200, 48});
  NoRaycast(AddImage(Place("Star", stars, {0, 0.5f}, {6, 0}, {44, 44}),
                     UiKit::Icon("icon_star", 44), false));
  FixedLabel(Place("Count", stars, {1, 0.5f}, {-6, 0}, {140, 44}), StarsText(levels, location), 34,
             INK_SOFT, false);

  // Takes the picture's size and offset to cover exactly that. It must stay the last part placed
  // on the card, or another would become the last child.
  RectTransform* lock = Place("Lock", card, TOP, {0, -22}, picture->sizeDelta);
  NoRaycast(AddImage(lock, nullptr, false, SHADE));
  NoRaycast(AddImage(Place("Padlock", lock, CENTRE, {0, 0}, {104, 104}),
                     UiKit::Icon("icon_lock", 104), false));
}

void LocationsPage(RectTransform* page, StoryModeScroll* map) {
  Heading(page, "menus", "choose_location");
  RectTransform* row = Place("Locations", page, CENTRE, {0, -30}, {5 * (CARD.x + 28), CARD.y});
  float step = CARD.x + 28;
  // Card i is child i of the row. Subtracting 2 centres five cards: i = 0 gives x = -680, i = 2
  // gives 0 and i = 4 gives 680. This 2 and the 5 in the row's width go with a LOCATION_COUNT of
  // five.
  for (int i = 0; i < Levels_Database::LOCATION_COUNT; ++i)
    LocationCard(row, i, {(static_cast<float>(i) - 2) * step, 0});
  map->locationsContent = row;
}

/// A level cell: 0 the passed tick, 1 the badge of an open level to play, 2 the padlock, 3 the
/// star row, 4 the number.
void LevelCell(Transform* parent, int index, Vector2 pos) {
  std::string name = "Level " + std::to_string(index + 1);
  RectTransform* cell = Place(name.c_str(), parent, CENTRE, pos, CELL);
  Image* face = AddImage(cell, UiKit::ButtonSprite("blue"), true);
  auto* button = cell->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  button->colors.disabledColor = Color{0.62f, 0.66f, 0.72f, 1};
  button->defaultFocus = index == 0;

  // The order of the Place calls from here on sets the child indices, so a new part belongs after
  // the number. The two badges share one corner and the padlock overlaps the stars, so one of each
  // pair has to be hidden for the cell to read well.
  RectTransform* passed = Place("Passed", cell, TOP_RIGHT, {14, 14}, {70, 70});
  NoRaycast(AddImage(passed, UiKit::ButtonSprite("green"), true));
  NoRaycast(AddImage(Place("Tick", passed, CENTRE, {0, 2}, {44, 44}), UiKit::Icon("icon_check", 44),
                     false));
  RectTransform* open = Place("To Play", cell, TOP_RIGHT, {14, 14}, {70, 70});
  NoRaycast(AddImage(open, UiKit::ButtonSprite("orange"), true));
  NoRaycast(
      AddImage(Place("Play", open, CENTRE, {2, 2}, {40, 40}), UiKit::Icon("icon_play", 40), false));
  NoRaycast(AddImage(Place("Lock", cell, BOTTOM, {0, 16}, {64, 64}), UiKit::Icon("icon_lock", 64),
                     false));
  RectTransform* stars = Place("Stars", cell, BOTTOM, {0, 18}, {180, 56});
  for (int j = 0; j < 3; ++j) {
    // Stars stand at x = -58, 0 and 58, which leaves 4 between pictures 54 wide, with the middle
    // one raised by 6.
    float y = j == 1 ? 6.0f : 0.0f;
    NoRaycast(
        AddImage(Place("Star", stars, CENTRE, {(static_cast<float>(j) - 1) * 58, y}, {54, 54}),
                 UiKit::Icon("icon_star", 54), false));
  }
  FixedLabel(Place("Number", cell, CENTRE, {0, 22}, {180, 110}), std::to_string(index + 1), 92,
             StoryModeScroll::OPEN_LEVEL_COLOR, true);
}

void LevelsPage(RectTransform* page, StoryModeScroll* map) {
  Heading(page, "menus", "choose_level");
  Vector2 gap{60, 60};
  // 5 * 230 + 4 * 60 = 1390 wide and 2 * 230 + 60 = 520 high; the board adds 60 on each side.
  Vector2 area{CELL_COLUMNS * CELL.x + (CELL_COLUMNS - 1) * gap.x,
               CELL_ROWS * CELL.y + (CELL_ROWS - 1) * gap.y};
  RectTransform* board = Place("Board", page, CENTRE, {0, -40}, area + Vector2{120, 120});
  NoRaycast(AddImage(board, UiKit::Panel(), true, Color{1, 1, 1, 0.94f}));
  RectTransform* cells = Place("Levels", board, CENTRE, {0, 0}, area);
  // Cells run row by row from the top left, and cell i becomes child i of the holder.
  for (int i = 0; i < CELL_COLUMNS * CELL_ROWS; ++i) {
    int rowIndex = i / CELL_COLUMNS;
    float col = static_cast<float>(i % CELL_COLUMNS), row = static_cast<float>(rowIndex);
    // Centres the grid, y pointing up. Cell 7 is row 1, column 2, so x = 0 and y = (0.5 - 1) * 290
    // = -145. The halves need float division: in whole numbers (2 - 1) / 2 is 0 and both rows
    // would sit 145 too low.
    Vector2 pos{(col - (CELL_COLUMNS - 1) / 2.0f) * (CELL.x + gap.x),
                ((CELL_ROWS - 1) / 2.0f - row) * (CELL.y + gap.y)};
    LevelCell(cells, i, pos);
  }
  map->levelsContent = cells;
}

/// The offer to open the arcade mode for coins, over a shade that catches touches.
void ArcadePanel(RectTransform* root, StoryModeScroll* map) {
  RectTransform* shade = UiKit::ModalShade("Arcade Panel", root, Color{0.03f, 0.05f, 0.08f, 0.6f});
  RectTransform* panel = Place("Window", shade, CENTRE, {0, 0}, {980, 600});
  NoRaycast(AddImage(panel, UiKit::Panel(), true));
  Label(Place("Title", panel, TOP, {0, -40}, {900, 90}), "menus", "arcade_mode", 72, INK);
  CountLabel(Place("Offer", panel, TOP, {0, -150}, {880, 120}), "arcade_offer",
             {StoryModeScroll::ARCADE_PRICE}, 40, INK_SOFT, false);

  RectTransform* price = Place("Price", panel, TOP, {0, -280}, {300, 84});
  NoRaycast(AddImage(price, UiKit::ButtonSprite("grey"), true));
  NoRaycast(AddImage(Place("Icon", price, {0, 0.5f}, {20, 2}, {60, 60}),
                     UiKit::Icon("icon_coin", 60), false));
  FixedLabel(Place("Count", price, {0, 0.5f}, {100, 2}, {170, 64}),
             std::to_string(StoryModeScroll::ARCADE_PRICE), 46, Color::white(), true);

  // Unlike the mode cards, these two get no listener here; the scroll receives the buttons
  // themselves.
  map->buttonCloseArcadeModePanel = TextButton("Close", panel, BOTTOM, {-230, 40}, {400, 130},
                                               "grey", "menus", "close", "icon_close");
  map->buttonOpenArcadeMode = TextButton("Open", panel, BOTTOM, {230, 40}, {400, 130}, "green",
                                         "menus", "open", "icon_check");
  // The shade is handed over, not the window: it is the parent of the whole panel, so switching it
  // off takes the touch catcher away too.
  map->OpenArcadeModePanel = shade->gameObject();
  map->buttonOpenArcadeMode->defaultFocus = true;
  // Reads the Close button stored above, so it has to come after it.
  AddCancelButton(shade, map->buttonCloseArcadeModePanel.get());
}

}  // namespace

void BuildMainMenu() {
  EnsureLongLivedHolders();
  RectTransform* root = BuildCanvas("Main Menu Canvas");
  BuildBackdrop(root, 0);
  auto* menu = root->gameObject()->AddComponent<MenuManager>();
  auto* map = root->gameObject()->AddComponent<StoryModeScroll>();
  map->canvas = root;
  map->canvasSize = SCREEN;

  // 5760 wide, held by its left edge: at x = 0 page 0 fills the screen, and page n needs the strip
  // at x = -1920 * n.
  RectTransform* pages = Place("Pages", root, {0, 0.5f}, {0, 0}, {SCREEN.x * 3, SCREEN.y});
  map->content = pages;
  ModePage(Page("Mode Page", pages, 0), map);
  LocationsPage(Page("Locations Page", pages, 1), map);
  LevelsPage(Page("Levels Page", pages, 2), map);

  // Has to precede the settings, shop, loot box and level-up windows, which take the header.
  // Coming after the pages keeps it above them, as later children are drawn over earlier ones.
  HeaderUI* header = BuildHeaderBar(root);
  map->buttonBack = IconButton("Back", root, TOP_LEFT, {36, -28}, 112, "grey", "icon_arrow_left");
  AddScreenBack(root, map->buttonBack.get());
  ArcadePanel(root, map);
  BuildSettingsWindow(root, header);
  BuildShopWindow(root, header);
  BuildNotEnoughWindow(root, VideoRewardPayer::Window);
  BuildLootBoxWindow(root, header);
  BuildLevelUpWindow(root, header);
  // Built last so that the fade ends up over the pages and the windows.
  menu->crossFade = CrossFade::Build(root);
}
