/*
 * Builds the leaderboard window as a tree of objects under a shade and gives its LeaderboardUI
 * component references to the parts it works with. All the rows are created here with placeholder
 * values, before any scores arrive. The loading strip, offline notice, rename spinner and own-row
 * highlights start inactive, and the shade is switched off last, which hides the whole tree. The
 * close button gets its click handler here, while the Save button and name field are handed to the
 * component.
 */
#include "content/leaderboard_window.h"

#include "content/menu_kit.h"
#include "content/ui_kit.h"
#include "menus/leaderboard_ui.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "services/playfab_manager.h"
#include "services/ui_leaderboard_item.h"
#include "sound/sound_manager.h"

using namespace MenuKit;
using UiKit::AddImage;
using UiKit::INK;
using UiKit::INK_SOFT;
using UiKit::ModalShade;
using UiKit::Place;

namespace {
constexpr Color SHADE{0.03f, 0.05f, 0.08f, 0.6f};
constexpr Color ROW_TINT{0.93f, 0.95f, 0.98f, 1};
constexpr Color OWN_TINT{1.0f, 0.80f, 0.30f, 1};
// Behind a selected name: the light blue of a text selection.
constexpr Color SELECTION{0.62f, 0.80f, 1.0f, 1};
constexpr Vector2 WINDOW{1120, 930};
// Six rows fit exactly: 6 x 84 plus five gaps of 8 is 544. A change to ROW_HEIGHT or ROW_GAP needs
// this height reworked, or a row is cut at the edge.
constexpr Vector2 LIST{1000, 544};
constexpr float ROW_HEIGHT = 84;
constexpr float ROW_GAP = 8;
constexpr Vector2 LEFT{0, 0.5f}, RIGHT{1, 0.5f};
// Holds the field, an 18 gap and the Save button side by side: 470 + 18 + 96 = 584 of 600. The
// height leaves 14 between the 40-high caption and the 96-high field.
constexpr Vector2 YOU{600, 150};
constexpr Vector2 FIELD{470, 96};

void NoRaycast(Image* image) {
  image->raycastTarget = false;
}

Text* RowText(RectTransform* row, const char* name, Vector2 anchor, Vector2 pos, Vector2 size,
              TextAnchor alignment, int fontSize) {
  Text* t = FixedLabel(Place(name, row, anchor, pos, size), "", fontSize, INK, false);
  t->alignment = alignment;
  return t;
}

UILeaderboardItem* BuildRow(RectTransform* content, int index, const SpritePtr& defaultFlag) {
  // Rows are placed by arithmetic: each top is 92 below the one before, so index 3 sits at -276.
  RectTransform* row =
      Place("Row", content, TOP, {0, -index * (ROW_HEIGHT + ROW_GAP)}, {LIST.x, ROW_HEIGHT});
  NoRaycast(AddImage(row, UiKit::ButtonSprite("grey"), true, ROW_TINT));
  // The highlight for the player's own row covers the row's full size and is created before the
  // texts so that it lies behind them.
  RectTransform* own = Place("Own", row, CENTRE, {0, 0}, {LIST.x, ROW_HEIGHT});
  NoRaycast(AddImage(own, UiKit::ButtonSprite("orange"), true, OWN_TINT));
  own->gameObject()->SetActive(false);

  auto* item = row->gameObject()->AddComponent<UILeaderboardItem>();
  item->bgImage = own->gameObject();
  item->defaultFlag = defaultFlag;
  item->txtRank = RowText(row, "Rank", LEFT, {24, 2}, {110, 60}, TextAnchor::MiddleCenter, 40);
  RectTransform* flag = Place("Flag", row, LEFT, {150, 0}, {64, 44});
  Image* flagImage = AddImage(flag, defaultFlag, false);
  // The default icon is square while the box is 64 x 44; keeping the aspect stops it being
  // stretched.
  flagImage->preserveAspect = true;
  NoRaycast(flagImage);
  item->countryFlag = flagImage;
  item->txtName = RowText(row, "Name", LEFT, {240, 2}, {500, 60}, TextAnchor::MiddleLeft, 40);
  item->txtScore = RowText(row, "Score", RIGHT, {-32, 2}, {220, 60}, TextAnchor::MiddleRight, 42);
  // Comes after the references are set, as the values are shown through them. The rank counts from
  // 1 while index counts from 0.
  item->AssignValues("0", index + 1, "Player", "0", false);
  return item;
}

/// The player's name in a field that edits it: a light rounded box, the name in it, a hint while
/// it is empty and a caret while it is edited.
InputField* BuildNameField(RectTransform* you) {
  RectTransform* box = Place("Name Field", you, BOTTOM_LEFT, {0, 0}, FIELD);
  Image* face = AddImage(box, UiKit::UiSprite("ui/field", {256, 112}, 44, 40, 44, 44), true);
  auto* field = box->gameObject()->AddComponent<InputField>();
  field->targetGraphic = face;
  field->characterLimit = PlayFabManager::NAME_LIMIT;
  // Editing starts with the generated name selected, so the player's first letter replaces it.
  field->selectAllOnFocus = true;
  // This area has the same offset and size as the Text box below, so positions measured in one
  // hold in the other. It is created first so that the highlight lies behind the letters.
  RectTransform* behind = Place("Selection Area", box, LEFT, {28, 4}, {FIELD.x - 56, 70});
  Image* selection =
      AddImage(Place("Selection", behind, LEFT, {0, 0}, {0, 56}), nullptr, false, SELECTION);
  NoRaycast(selection);
  selection->SetEnabled(false);
  field->selectionHighlight = selection;
  RectTransform* area = Place("Text", box, LEFT, {28, 4}, {FIELD.x - 56, 70});
  Text* text = FixedLabel(area, "", 44, INK, false);
  text->alignment = TextAnchor::MiddleLeft;
  text->wrapping = false;
  // Ten wide letters still fit.
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 28;
  text->resizeTextMaxSize = 44;
  field->textComponent = text;
  Text* hint = Label(Place("Hint", box, LEFT, {28, 4}, {FIELD.x - 56, 70}), "menus",
                     "leaderboard_name_hint", 36, INK_SOFT, false);
  hint->alignment = TextAnchor::MiddleLeft;
  hint->raycastTarget = false;
  field->placeholder = hint;
  // The caret is a child of the text area, so its x is measured from the left edge of the text.
  Image* caret = AddImage(Place("Caret", area, LEFT, {0, 0}, {4, 50}), nullptr, false, INK);
  NoRaycast(caret);
  caret->SetEnabled(false);
  field->caret = caret;
  return field;
}

/// The spinner over the Save button while a rename is on its way; it takes the touches meant
/// for the button.
RectTransform* BuildNameLoader(Transform* save, LeaderboardUI* window) {
  RectTransform* cover = Place("Loader Name", save, CENTRE, {0, 0}, {FIELD.y, FIELD.y});
  // Left as a raycast target, unlike the spinner, since this image is what takes the touches. Its
  // 96 x 96 size matches the Save button.
  AddImage(cover, UiKit::ButtonSprite("grey"), true);
  RectTransform* spinner = Place("Spinner", cover, CENTRE, {0, 2}, {56, 56});
  NoRaycast(AddImage(spinner, UiKit::Icon("icon_restart", 56), false));
  window->loaderSpinner = spinner->gameObject();
  cover->gameObject()->SetActive(false);
  return cover;
}

}  // namespace

MenuWindow* BuildLeaderboardWindow(Transform* root) {
  // Twice the screen: the shade covers any window shape.
  RectTransform* shade = ModalShade("Leaderboard", root, SHADE);
  auto* window = shade->gameObject()->AddComponent<LeaderboardUI>();

  RectTransform* panel = Place("Window", shade, CENTRE, {0, -40}, WINDOW);
  NoRaycast(AddImage(panel, UiKit::Panel(), true));
  Label(Place("Title", panel, TOP, {0, -36}, {WINDOW.x - 200, 90}), "menus", "leaderboard", 70,
        INK);
  NoRaycast(AddImage(Place("Trophy", panel, TOP_LEFT, {60, -40}, {84, 84}),
                     UiKit::Icon("icon_trophy", 84), false));

  // Column captions over the list.
  RectTransform* captions = Place("Captions", panel, TOP, {0, -134}, {LIST.x, 44});
  // The captions share the rows' offsets: names start at 240 and scores end 32 from the right in
  // both, and the rank centres are 80 and 79. Move a column here and in BuildRow together.
  Text* rank = Label(Place("Rank", captions, LEFT, {0, 0}, {160, 44}), "menus", "leaderboard_rank",
                     30, INK_SOFT);
  rank->alignment = TextAnchor::MiddleCenter;
  Text* name = Label(Place("Name", captions, LEFT, {240, 0}, {400, 44}), "menus",
                     "leaderboard_player", 30, INK_SOFT);
  name->alignment = TextAnchor::MiddleLeft;
  Text* score = Label(Place("Score", captions, RIGHT, {-32, 0}, {260, 44}), "menus",
                      "leaderboard_score", 30, INK_SOFT);
  score->alignment = TextAnchor::MiddleRight;

  // The rows scroll inside a clipped list.
  RectTransform* list = Place("List", panel, TOP, {0, -184}, LIST);
  NoRaycast(AddImage(list, nullptr, false, Color::clear()));
  list->gameObject()->AddComponent<RectMask2D>();
  auto* scroll = list->gameObject()->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  RectTransform* content =
      Place("Rows", list, TOP, {0, 0},
            {LIST.x, PlayFabManager::LEADERBOARD_MAX * (ROW_HEIGHT + ROW_GAP)});
  scroll->content = content;
  scroll->viewport = list;
  SpritePtr defaultFlag = UiKit::Icon("icon_globe", 44);
  // The returned items are dropped here; the window gets the rows through their parent, stored
  // below as leaderboardPanel.
  for (int i = 0; i < PlayFabManager::LEADERBOARD_MAX; ++i) BuildRow(content, i, defaultFlag);

  RectTransform* loading = Place("Loading Holder", panel, TOP, {0, -420}, {520, 96});
  LoadingStrip(loading, CENTRE, {0, 0});
  loading->gameObject()->SetActive(false);
  RectTransform* offline = Place("Offline", panel, TOP, {0, -330}, {LIST.x - 80, 240});
  NoRaycast(AddImage(offline, UiKit::ButtonSprite("grey"), true));
  OutlinedLabel(Place("Title", offline, TOP, {0, -30}, {LIST.x - 160, 80}), "menus",
                "leaderboard_offline", 56);
  Text* line = Label(Place("Line", offline, BOTTOM, {0, 26}, {LIST.x - 160, 100}), "menus",
                     "leaderboard_offline_line", 34, Color::white(), false);
  line->wrapping = true;
  offline->gameObject()->SetActive(false);

  RectTransform* you = Place("You", panel, BOTTOM_LEFT, {60, 40}, {YOU.x, YOU.y});
  Text* youCaption = Label(Place("Caption", you, TOP_LEFT, {8, 0}, {YOU.x, 40}), "menus",
                           "leaderboard_you", 28, INK_SOFT);
  youCaption->alignment = TextAnchor::MiddleLeft;
  InputField* field = BuildNameField(you);
  Button* save =
      IconButton("Name Save", you, BOTTOM_LEFT, {FIELD.x + 18, 0}, FIELD.y, "green", "icon_check");
  RectTransform* loader = BuildNameLoader(save->transform(), window);

  Button* close = TextButton("Leaderboard Close", panel, BOTTOM_RIGHT, {-60, 44}, {360, 124},
                             "grey", "menus", "close", "icon_close");
  // The listener keeps a Ref instead of a raw pointer and asks it for the window at each click. If
  // that yields null, the sound still plays and nothing is closed.
  Ref<MenuWindow> target = window;
  close->defaultFocus = true;
  close->onClick.AddListener([target] {
    SoundManager::PlaySound(SoundManager::Sound::buttonClickExit, 0.3f);
    if (MenuWindow* w = target.get()) w->Close();
  });
  AddCancelButton(shade, close);

  // Despite its name, leaderboardPanel is the scrolling Rows object, not the visible panel.
  window->leaderboardPanel = content->gameObject();
  window->loadingLeaderboard = loading->gameObject();
  window->offlineNotice = offline->gameObject();
  // This is the very Text the input field edits, so txtOwnName and inputName lead to one label.
  window->txtOwnName = field->textComponent;
  window->inputName = field;
  window->btnSaveName = save;
  window->loaderName = loader->gameObject();
  window->defaultAvatar = defaultFlag;
  shade->gameObject()->SetActive(false);
  return window;
}
