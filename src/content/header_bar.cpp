/*
 * Assembles the menu header as one strip object carrying a HeaderUI component, and gives that
 * component the texts, fill image and buttons it works with. BuildHeaderBar creates strip and
 * component first, since the helpers write into the component's fields or return a button to store
 * there. The badge, loot button and hint are measured from the strip's left edge, the balances and
 * last two buttons from its right, so a wider canvas moves the two groups apart.
 */
#include "content/header_bar.h"

#include <memory>
#include <string>

#include "content/coming_soon_panel.h"
#include "content/leaderboard_window.h"
#include "content/menu_kit.h"
#include "content/ui_kit.h"
#include "menus/header_ui.h"
#include "menus/menu_window.h"
#include "platform/core/game_object.h"
#include "platform/ui/animator.h"
#include "platform/ui/animator_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_anchor.h"

using namespace MenuKit;
using UiKit::AddImage;
using UiKit::INK;
using UiKit::NoRaycast;
using UiKit::Place;

namespace {

constexpr float HEIGHT = 120;
constexpr float PILL_HEIGHT = 84;
constexpr float BUTTON = 96;
constexpr float BALANCE_WIDTH = 320;
constexpr Vector2 LEFT{0, 0.5f}, RIGHT{1, 0.5f};
// The row sits a little below the strip's middle, level with the tops of the screens' Back
// buttons.
constexpr float ROW = -8;

/// A bold white outlined number whose box the header fits to its width, centred at pos.
Text* Number(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
             int fontSize) {
  // The pivot moves to the centre after Place, so pos gives the middle of the number. In Balance,
  // the box at 159 with width 146 covers 86 to 232 from the pill's left edge.
  RectTransform* box = Place(name, parent, anchor, pos, size);
  box->pivot = CENTRE;
  return NumberText(box, fontSize);
}

std::shared_ptr<AnimatorController> BobController() {
  return UiKit::PulseForever(0.05f, 1.4f);
}

/// The star with the level number, a pill with the caption and the progress bar.
void LevelBadge(RectTransform* strip, HeaderUI* header) {
  // Inside the 300-wide badge the pill takes the right 250 and the star the left 104, so they
  // overlap by 54. Caption and bar start 70 into the pill, 120 into the badge, which keeps them
  // clear of the star.
  RectTransform* badge = Place("Level", strip, LEFT, {186, ROW}, {300, 104});
  RectTransform* pill = Place("Pill", badge, RIGHT, {0, 0}, {250, PILL_HEIGHT});
  NoRaycast(AddImage(pill, UiKit::ButtonSprite("grey"), true));
  RectTransform* caption = Place("Caption", pill, TOP_LEFT, {70, -9}, {164, 34});
  Text* word = Label(caption, "common", "level", 28, Color::white());
  word->outline = true;
  word->outlineColor = INK;
  word->outlineWidth = 2;
  word->alignment = TextAnchor::MiddleLeft;

  constexpr Vector2 BAR{164, 30};
  RectTransform* frame = Place("Bar", pill, TOP_LEFT, {70, -46}, BAR);
  NoRaycast(AddImage(frame, UiKit::Picture("ui/bar_frame", BAR), false));
  Image* fill = UiKit::HorizontalFill(frame, "Fill", 6);

  RectTransform* star = Place("Star", badge, LEFT, {0, 0}, {104, 104});
  NoRaycast(AddImage(star, UiKit::Icon("icon_star", 104), false));
  header->textPlayerLevel = Number("Number", star, CENTRE, {0, -4}, {80, 50}, 38);
  header->imagePlayerLevelProgress = fill;
}

/// The loot-box button with its count, and the hint beside it.
void LootBoxButton(RectTransform* strip, HeaderUI* header) {
  RectTransform* rt = Place("Loot Boxes", strip, LEFT, {506, ROW}, {170, PILL_HEIGHT});
  Image* face = AddImage(rt, UiKit::ButtonSprite("orange"), true);
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  // The icon lies on the button's face, so it is taken out of raycasts to let touches reach the
  // face.
  NoRaycast(AddImage(Place("Icon", rt, LEFT, {10, 2}, {70, 70}), UiKit::Icon("icon_box_large", 70),
                     false));
  header->textLootBoxes = Number("Count", rt, LEFT, {125, 3}, {76, 56}, 42);
  header->buttonOpenLootBox = button;

  RectTransform* hint = Place("Open Box Hint", strip, LEFT, {688, ROW}, {300, 72});
  NoRaycast(AddImage(hint, UiKit::ButtonSprite("blue"), true));
  NoRaycast(AddImage(Place("Arrow", hint, LEFT, {8, 0}, {50, 50}),
                     UiKit::Icon("icon_arrow_left", 50), false));
  Text* line =
      OutlinedLabel(Place("Text", hint, LEFT, {62, 3}, {226, 52}), "menus", "open_box_hint", 32);
  line->raycastTarget = false;
  hint->gameObject()->AddComponent<Animator>()->runtimeAnimatorController = BobController();
  header->openLootBoxTrain = hint->gameObject();
}

/// A balance: icon, number and a "+" that opens the shop. Returns the "+" button.
Button* Balance(const char* name, RectTransform* strip, float right, const std::string& icon,
                Ref<Text>* number) {
  // right is the offset from the strip's right edge, so it is negative. On a 1920-wide canvas -600
  // puts the coins at 1000 to 1320 and -260 puts the diamonds at 1340 to 1660, leaving 20 between
  // them.
  RectTransform* pill = Place(name, strip, RIGHT, {right, ROW}, {BALANCE_WIDTH, PILL_HEIGHT});
  NoRaycast(AddImage(pill, UiKit::ButtonSprite("grey"), true));
  NoRaycast(AddImage(Place("Icon", pill, LEFT, {12, 2}, {64, 64}), UiKit::Icon(icon, 64), false));
  *number = Number("Count", pill, LEFT, {159, 3}, {146, 60}, 44);
  RectTransform* plus = Place("Plus", pill, RIGHT, {-8, 2}, {68, 68});
  Image* face = AddImage(plus, UiKit::Icon("icon_plus", 68), false);
  auto* button = plus->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  return button;
}

}  // namespace

HeaderUI* BuildHeaderBar(RectTransform* root) {
  RectTransform* strip = CreateUIObject("Header", root);
  // Anchored to both top corners with a zero width delta, the strip follows the root's width; the
  // top pivot makes it hang down from the edge.
  strip->anchorMin = {0, 1};
  strip->anchorMax = {1, 1};
  strip->pivot = TOP;
  strip->anchoredPosition = {0, 0};
  strip->sizeDelta = {0, HEIGHT};
  auto* header = strip->gameObject()->AddComponent<HeaderUI>();

  LevelBadge(strip, header);
  LootBoxButton(strip, header);
  header->buttonOpenShopCoins = Balance("Coins", strip, -600, "icon_coin", &header->textCoins);
  header->buttonOpenShopLootBoxes =
      Balance("Diamonds", strip, -260, "icon_diamond", &header->textDiamonds);
  header->buttonLeaderboard =
      IconButton("Leaderboard", strip, RIGHT, {-144, ROW}, BUTTON, "blue", "icon_trophy");
  header->buttonOpenSettings =
      IconButton("Settings", strip, RIGHT, {-28, ROW}, BUTTON, "grey", "icon_settings");

  // One panel serves both settingsUI and lootBoxesStandIn, so a scene that replaces one field
  // leaves the other still pointing at it.
  MenuWindow* comingSoon = BuildComingSoonPanel(root);
  header->settingsUI = comingSoon;
  header->ratingScreen = BuildLeaderboardWindow(root);
  header->lootBoxesStandIn = comingSoon;
  return header;
}
