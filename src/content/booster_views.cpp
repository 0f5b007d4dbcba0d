/*
 * Builds the hangar's booster strip and the booster window as trees of UI objects, and hands their
 * parts to two controllers, Booster and ScrollBoosters, by filling their public fields. Small
 * helpers make the repeated pieces: strip cells, slot cells, cards and action buttons. The order
 * in which children are created matters, since it sets both their indexes and what is drawn on
 * top. The popup under the window's holder is switched off last, so the window starts closed.
 */
#include "content/booster_views.h"

#include <memory>
#include <string>

#include "content/menu_kit.h"
#include "content/ui_kit.h"
#include "menus/booster.h"
#include "menus/localized_label.h"
#include "menus/scroll_boosters.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/ui/animator.h"
#include "platform/ui/animator_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/text_anchor.h"
#include "state/booster_database.h"
#include "state/catalogues.h"

using namespace MenuKit;
using UiKit::AddImage;
using UiKit::INK;
using UiKit::INK_SOFT;
using UiKit::Place;

namespace {

constexpr const char* CARD_TEMPLATE = "hangar/booster_card";
constexpr const char* EMPTY_ICON = "icon_booster_empty";

// The hangar strip, on the 1920 x 1080 reference canvas (y from the top).
constexpr Vector2 STRIP_POS{1180, -640};
constexpr Vector2 STRIP{700, 200};
constexpr float STRIP_CELL = 120;
constexpr float STRIP_CELL_GAP = 12;
// The strip's parts sit side by side: the title spans 28 to 224, the hint 230 to 280 and the cells
// 286 to 670, which leaves 30 units of the 700 wide panel. Changing one of these sizes means
// moving the others.
constexpr float STRIP_CELLS_LEFT = 286;

// The window.
constexpr Vector2 WINDOW{1560, 900};
constexpr Vector2 TRAY{1480, 300};
constexpr Vector2 CARD{250, 270};
constexpr float CARD_GAP = 26;
// Three slots and two gaps take 3 * 156 + 2 * 34 = 536 of the 620 unit row. The gap also has to
// hold the highlights, which stick out 12 units on each side of a cell.
constexpr float SLOT_CELL = 156;
constexpr float SLOT_GAP = 34;
constexpr Vector2 ACTION{560, 130};

constexpr Color BACKDROP{0.04f, 0.06f, 0.1f, 0.62f};
constexpr Color TRAY_TINT{0.86f, 0.8f, 0.68f, 1};
constexpr Color CARD_TINT{0.9f, 0.93f, 0.97f, 1};
constexpr Color CELL_TINT{0.88f, 0.91f, 0.95f, 1};

/// Idle at rest; pulses while the "Anim" flag is on. A faded object (a highlight) shows only
/// while it pulses.
std::shared_ptr<AnimatorController> AnimPulse(bool fadeIn) {
  auto c = std::make_shared<AnimatorController>();
  AnimationClip pulse;
  pulse.name = "Pulse";
  pulse.loop = true;
  pulse.tracks.push_back(AnimationClip::Pulse(0.08f, 1.6f, 1 / 1.6f));
  // Fading from 1 to 1 holds the object at full alpha for as long as the clip runs, which lifts a
  // CanvasGroup that rests at alpha 0.
  if (fadeIn) pulse.tracks.push_back(AnimationClip::Fade(1, 1, 1 / 1.6f));
  c->clips = {pulse};
  c->defaultState = "Idle";
  c->states = {{"Idle", "", 1}, {"Pulse", "Pulse", 1}};
  // The conditions read "Anim" as a flag rather than a trigger, so the state follows it both ways:
  // it has to be set to start the pulse and cleared to end it.
  c->transitions = {{"Idle", "Pulse", {{AnimatorCondition::Kind::If, "Anim"}}, false, 1},
                    {"Pulse", "Idle", {{AnimatorCondition::Kind::IfNot, "Anim"}}, false, 1}};
  return c;
}

std::shared_ptr<AnimatorController> HintPulse() {
  return UiKit::PulseForever(0.14f, 1.4f);
}

// Makes a one-line label that shrinks instead of wrapping when a translation is too long. The size
// may fall to half, so the booster name at size 62 goes no lower than 31.
Text* PlainText(Transform* parent, int size, Color color, TextAnchor alignment, bool bold) {
  Text* t = UiKit::AddLabel(parent, "Label", size, color, bold, static_cast<int>(alignment));
  t->wrapping = false;
  t->resizeTextForBestFit = true;
  t->resizeTextMaxSize = size;
  t->resizeTextMinSize = size / 2;
  return t;
}

// The text is set before Bind, so the entry has its target from the start. An entry with arguments
// should not go through here, because they have to be set before binding; the level label does
// that by hand.
LocalizedLabel* Localize(Text* t, const std::string& table, const std::string& key) {
  auto* localized = t->gameObject()->AddComponent<LocalizedLabel>();
  localized->label = t;
  localized->Bind(table, key);
  return localized;
}

// The face is both the button's picture and the area that takes touches. Pictures placed on top of
// it turn raycastTarget off so that they do not take the touch from the button.
Button* AddButton(RectTransform* rt, SpritePtr face, bool sliced, Color tint = Color::white()) {
  Image* image = AddImage(rt, std::move(face), sliced, tint);
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = image;
  return button;
}

/// A hangar cell: the button with its frame, child 0 its pulsing icon.
Button* StripCell(Transform* parent, int slot) {
  std::string name = "Cell " + std::to_string(slot + 1);
  // Cells step by 120 + 12 = 132 units, so slots 0, 1 and 2 start at 0, 132 and 264 and the last
  // one ends at 384, the width of the row.
  RectTransform* cell = Place(name.c_str(), parent, {0, 0.5f},
                              {static_cast<float>(slot) * (STRIP_CELL + STRIP_CELL_GAP), 0},
                              {STRIP_CELL, STRIP_CELL});
  Button* button = AddButton(cell, UiKit::Panel(), true, CELL_TINT);
  float inner = STRIP_CELL * 0.72f;
  RectTransform* icon = Place("Icon", cell, CENTRE, {0, 2}, {inner, inner});
  AddImage(icon, UiKit::Icon(EMPTY_ICON, inner), false)->raycastTarget = false;
  icon->gameObject()->AddComponent<Animator>()->runtimeAnimatorController = AnimPulse(false);
  return button;
}

/// A window slot cell: child 0 the highlight that pulses in choose mode, child 1 the icon.
Button* SlotCell(Transform* parent, int slot) {
  std::string name = "Slot " + std::to_string(slot + 1);
  // Subtracting 1 centres the three cells on the middle one: with a step of 190 they lie at -190,
  // 0 and 190. A fourth slot would need another offset.
  float x = (static_cast<float>(slot) - 1) * (SLOT_CELL + SLOT_GAP);
  RectTransform* cell = Place(name.c_str(), parent, CENTRE, {x, 0}, {SLOT_CELL, SLOT_CELL});
  Button* button = AddButton(cell, UiKit::Panel(), true, CELL_TINT);
  // Made before the icon, so it is child 0 and lies beneath the icon. At 180 units wide on cells
  // 190 apart, two neighbouring highlights stay 10 units clear.
  RectTransform* glow = Place("Highlight", cell, CENTRE, {0, 0}, {SLOT_CELL + 24, SLOT_CELL + 24});
  AddImage(glow, UiKit::UiSprite("ui/frame_select", {256, 256}, 48, 48, 48, 48), true)
      ->raycastTarget = false;
  glow->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
  glow->gameObject()->AddComponent<Animator>()->runtimeAnimatorController = AnimPulse(true);
  float inner = SLOT_CELL * 0.7f;
  AddImage(Place("Icon", cell, CENTRE, {0, 2}, {inner, inner}), UiKit::Icon(EMPTY_ICON, inner),
           false)
      ->raycastTarget = false;
  return button;
}

/// A booster card: 0 icon, 1 selection frame, 2 level, 3 owned mark; the card is a button.
GameObject* BuildBoosterCard() {
  RectTransform* card = CreateUIObject("Booster Card");
  card->sizeDelta = CARD;
  AddButton(card, UiKit::Panel(), true, CARD_TINT);
  float icon = 150;
  AddImage(Place("Icon", card, TOP, {0, -24}, {icon, icon}), nullptr, false)->raycastTarget = false;
  // The frame is 266 by 286, so it reaches 8 units past the card on each side. That fits the 26
  // unit gap between cards and the 300 unit tray, whose mask would cut off anything taller.
  RectTransform* frame = Place("Frame", card, CENTRE, {0, 0}, {CARD.x + 16, CARD.y + 16});
  AddImage(frame, UiKit::UiSprite("ui/frame_select", {256, 256}, 48, 48, 48, 48), true)
      ->raycastTarget = false;
  // The level text is the card's child itself, as the window writes it there.
  RectTransform* level = Place("Level", card, BOTTOM, {0, 20}, {180, 56});
  auto* count = level->gameObject()->AddComponent<Text>();
  count->text = "1/5";
  count->fontSize = 44;
  count->color = INK;
  count->fontStyle = Text::FontStyle::Bold;
  count->alignment = TextAnchor::MiddleCenter;
  count->wrapping = false;
  count->raycastTarget = false;
  RectTransform* owned = Place("Owned", card, TOP_RIGHT, {-10, -10}, {60, 60});
  AddImage(owned, UiKit::Icon("icon_check", 60), false)->raycastTarget = false;
  return card->gameObject();
}

/// An action button: caption on the left and, when withPrice, the price with its currency mark
/// on the right (the mark is the price text's first child, just left of it whatever its width).
Button* ActionButton(const char* name, Transform* parent, Vector2 anchor, Vector2 pos,
                     const std::string& colour, const std::string& key, const char* currency,
                     Text** price) {
  RectTransform* rt = Place(name, parent, anchor, pos, ACTION);
  Button* button = AddButton(rt, UiKit::ButtonSprite(colour), true);
  // Without a currency the caption is centred and price is never touched, so it may be null. With
  // one, price is written unchecked and must point to a Text*.
  if (!currency) {
    RectTransform* caption = Place("Caption", rt, CENTRE, {0, 4}, {ACTION.x - 60, 80});
    OutlinedLabel(caption, "hangar", key, 50);
    return button;
  }
  // The caption ends at 34 + 270 = 304. The price ends at 524 and its mark takes 10 + 62 more on
  // the left, so a price up to 148 units wide leaves the caption clear.
  RectTransform* caption = Place("Caption", rt, {0, 0.5f}, {34, 4}, {270, 80});
  Text* title = OutlinedLabel(caption, "hangar", key, 50);
  title->alignment = TextAnchor::MiddleLeft;
  // The price text is the box itself, fitted to the text's width from its right edge; its mark
  // stays just left of it.
  RectTransform* box = Place("Price", rt, {1, 0.5f}, {-36, 4}, {120, 80});
  Text* text = NumberText(box, 52, true);
  RectTransform* mark = Place("Mark", box, {0, 0.5f}, {-10, 0}, {62, 62});
  mark->pivot = {1, 0.5f};
  AddImage(mark, UiKit::Icon(currency, 62), false)->raycastTarget = false;
  *price = text;
  return button;
}

}  // namespace

void BuildBoosterCells(RectTransform* root) {
  RectTransform* strip = Place("Boosters", root, TOP_LEFT, STRIP_POS, STRIP);
  AddImage(strip, UiKit::Panel(), true)->raycastTarget = false;
  auto* cells = strip->gameObject()->AddComponent<Booster>();
  cells->iconPicture = UiKit::Picture;
  cells->spriteEmptyCellBooster = UiKit::Icon(EMPTY_ICON, STRIP_CELL * 0.72f);

  RectTransform* title = Place("Title", strip, {0, 0.5f}, {28, 2}, {196, 80});
  Text* caption = Label(title, "hangar", "boosters", 44, INK);
  caption->alignment = TextAnchor::MiddleLeft;

  RectTransform* hint = Place("Hint", strip, {0, 0.5f}, {230, 0}, {50, 50});
  AddImage(hint, UiKit::Icon("hint_arrow", 50), false)->raycastTarget = false;
  hint->gameObject()->AddComponent<Animator>()->runtimeAnimatorController = HintPulse();
  hint->gameObject()->SetActive(false);
  cells->boosterTrain = hint->gameObject();

  float width = 3 * STRIP_CELL + 2 * STRIP_CELL_GAP;
  RectTransform* row = Place("Cells", strip, {0, 0.5f}, {STRIP_CELLS_LEFT, 0}, {width, STRIP_CELL});
  cells->buttonsCellBoosterParent = row;
  cells->buttonFirstCellBooster = StripCell(row, 0);
  cells->buttonSecondCellBooster = StripCell(row, 1);
  cells->buttonThirdCellBooster = StripCell(row, 2);
}

void BuildBoosterWindow(RectTransform* root) {
  if (!Templates::Exists(CARD_TEMPLATE)) Templates::Register(CARD_TEMPLATE, BuildBoosterCard);
  RectTransform* holder = CreateUIObject("Booster Window", root);
  holder->StretchToParent();
  // The controller sits on the holder, which stays active; only the popup below it is switched off
  // at the end. It therefore stays alive while the window is closed.
  auto* shop = holder->gameObject()->AddComponent<ScrollBoosters>();
  shop->boosterCardTemplate = Templates::Find(CARD_TEMPLATE);
  shop->iconPicture = UiKit::Picture;
  shop->spriteEmptyCellBooster = UiKit::Icon(EMPTY_ICON, SLOT_CELL * 0.7f);

  // The dimmed backdrop catches every touch meant for the hangar below.
  RectTransform* popup = CreateUIObject("Popup", holder);
  popup->StretchToParent();
  Image* dim = AddImage(popup, nullptr, false, BACKDROP);
  dim->preserveAspect = false;
  shop->boosterWindow = popup->gameObject();

  RectTransform* window = Place("Window", popup, CENTRE, {0, -10}, WINDOW);
  AddImage(window, UiKit::Panel(), true);
  Label(Place("Title", window, TOP, {0, -22}, {900, 86}), "hangar", "boosters", 66, INK);
  shop->buttonCloseWindow =
      IconButton("Close", window, TOP_RIGHT, {-26, -22}, 100, "grey", "icon_close");
  AddCancelButton(popup, shop->buttonCloseWindow.get());

  // The cards: a row that scrolls sideways when the tank has more boosters than fit.
  RectTransform* tray = Place("Cards", window, TOP, {0, -122}, TRAY);
  AddImage(tray, UiKit::Panel(), true, TRAY_TINT);
  tray->gameObject()->AddComponent<RectMask2D>();
  auto* scroll = tray->gameObject()->AddComponent<ScrollRect>();
  scroll->vertical = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  RectTransform* content = CreateUIObject("Content", tray);
  // The content is pinned to the tray's left edge and takes its full height. Its width starts at 0
  // and comes from the size fitter, growing to the right because the pivot is on the left.
  content->anchorMin = {0, 0};
  content->anchorMax = {0, 1};
  content->pivot = {0, 0.5f};
  content->anchoredPosition = {0, 0};
  content->sizeDelta = {0, 0};
  auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // Five cards and four gaps take 5 * 250 + 4 * 26 = 1354 of the tray's 1480 units, which leaves
  // 63 on each side, so exactly five fit without scrolling. A sixth makes the content 1756 wide
  // and the row scrolls by 276.
  float side = (TRAY.x - 5 * CARD.x - 4 * CARD_GAP) / 2;
  row->padding = {static_cast<int>(side), static_cast<int>(side), 0, 0};
  row->spacing = CARD_GAP;
  row->childAlignment = TextAnchor::MiddleLeft;
  content->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = content;
  scroll->viewport = tray;
  shop->content = content;

  // The selected booster: name, level and what it does.
  RectTransform* name = Place("Name", window, TOP_LEFT, {64, -446}, {760, 76});
  Text* nameText = PlainText(name, 62, INK, TextAnchor::MiddleLeft, true);
  shop->boosterName = Localize(nameText, "catalogue", "booster_shield_name");
  RectTransform* level = Place("Level", window, TOP_LEFT, {64, -524}, {760, 50});
  Text* levelText = PlainText(level, 38, INK_SOFT, TextAnchor::MiddleLeft, true);
  auto* levelLabel = levelText->gameObject()->AddComponent<LocalizedLabel>();
  levelLabel->label = levelText;
  // Argument 0 is the level and argument 1 the highest level. Both go in before Bind, so the text
  // is never formatted without them.
  levelLabel->entry.SetArgument(0, 1);
  levelLabel->entry.SetArgument(1, BOOSTER_UPGRADE_LEVELS);
  levelLabel->Bind("boosters", "level");
  shop->boosterLevel = levelLabel;
  RectTransform* about = Place("Description", window, TOP_LEFT, {64, -584}, {760, 120});
  Text* aboutText =
      UiKit::AddLabel(about, "Label", 38, INK_SOFT, false, static_cast<int>(TextAnchor::UpperLeft));
  aboutText->wrapping = true;
  shop->boosterDescription = Localize(aboutText, "catalogue", "booster_shield_description");

  // The slots the booster can go into.
  RectTransform* slotsTitle = Place("Slots Title", window, TOP_RIGHT, {-64, -446}, {620, 60});
  Label(slotsTitle, "boosters", "slots", 44, INK);
  RectTransform* slots = Place("Slots", window, TOP_RIGHT, {-64, -512}, {620, SLOT_CELL});
  shop->boosterCellButtonsParent = slots;
  shop->buttonFirstCell = SlotCell(slots, 0);
  shop->buttonSecondCell = SlotCell(slots, 1);
  shop->buttonThirdCell = SlotCell(slots, 2);
  // Wider than the slot row but shifted so that both share a centre, 374 units from the window's
  // right edge.
  RectTransform* chooseHint = Place("Choose Hint", window, TOP_RIGHT, {-44, -678}, {660, 42});
  Label(chooseHint, "boosters", "choose_slot", 32, INK_SOFT, false);
  shop->chooseHint = chooseHint->gameObject();
  chooseHint->gameObject()->SetActive(false);

  // The actions. Buy and upgrade share a place: only one of them shows.
  Text* buyPrice = nullptr;
  Text* upgradePrice = nullptr;
  shop->buttonBuyBooster = ActionButton("Buy", window, BOTTOM_LEFT, {64, 40}, "green",
                                        "buy_booster", "icon_diamond", &buyPrice);
  shop->buttonUpgradeBooster = ActionButton("Upgrade", window, BOTTOM_LEFT, {64, 40}, "blue",
                                            "upgrade_booster", "icon_coin", &upgradePrice);
  shop->textBuyBoosterPrice = buyPrice;
  shop->textUpgradeBoosterPrice = upgradePrice;
  shop->buttonChooseBooster = ActionButton("Choose", window, BOTTOM_RIGHT, {-94, 40}, "orange",
                                           "choose_booster", nullptr, nullptr);

  popup->gameObject()->SetActive(false);
}
