/*
 * Builds the tank picker of the hangar screen and keeps its cards in step with scrolling and tank
 * ownership. BuildTankRoster is the entry: it lays out the name, the strip of cards, the two
 * arrows and the buying panel, then wires them to the ScrollTanks, TankRosterCards and BuyTank
 * components. The strip holds two rows of equal geometry, one with the visible cards and one with
 * empty cells that takes the drag, and ScrollTanks gets both. Each frame TankRosterCards reads the
 * scroll value back to highlight and enlarge the centred card, while its badges are redone on
 * ScrollTanks::OnTankChanged. Cards, catalogue tanks and saved tank records are matched by index
 * alone, so their order must agree.
 */
#include "content/tank_roster_view.h"

#include <algorithm>
#include <string>

#include "content/menu_kit.h"
#include "content/tank_art.h"
#include "content/ui_kit.h"
#include "menus/buy_tank.h"
#include "menus/localized_label.h"
#include "menus/scroll_tanks.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_anchor.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "state/tank_data.h"

using namespace MenuKit;
using UiKit::AddImage;
using UiKit::INK;
using UiKit::INK_SOFT;
using UiKit::Place;

namespace {

// Reference canvas geometry, measured from the top left.
constexpr float NAME_TOP = 143, NAME_HEIGHT = 70, NAME_CENTRE_X = 590, NAME_WIDTH = 500;
// The name, strip, arrows and panel are all centred on x = 590; moving one of them sideways means
// moving the others too.
constexpr float STRIP_TOP = 700, STRIP_HEIGHT = 170;
constexpr float ARROW_SIZE = 110, ARROWS_LEFT = 40, ARROWS_RIGHT = 1140;
// The strip fills the space between the arrows with 15 units clear on each side: it starts at 40 +
// 110 + 15 = 165 and is 1140 - 110 - 15 - 165 = 850 wide, ending at 1015 where the right arrow
// starts at 1030.
constexpr float STRIP_LEFT = ARROWS_LEFT + ARROW_SIZE + 15;
constexpr float STRIP_WIDTH = ARROWS_RIGHT - ARROW_SIZE - 15 - STRIP_LEFT;
constexpr float PANEL_LEFT = 240, PANEL_TOP = 885;
constexpr Vector2 PANEL{700, 165};

// A card, and the slot the centred card sits in: its margins make the roster's padding, and
// 1.5 of it the gap between cards, which leaves three cards in view.
constexpr Vector2 CARD{200, 150};
// Applied on both sides of a card, so the centre slot is 200 + 2 * 44 = 288 wide.
constexpr float SLOT_MARGIN = 44;
constexpr float SIDE_SCALE = 0.86f;

constexpr Color STRIP_TINT{0.10f, 0.13f, 0.18f, 0.45f};
constexpr Color GLOW_TINT{1, 0.80f, 0.22f, 1};
constexpr Color TRACK_TINT{0.22f, 0.23f, 0.26f, 1};

// Adds a picture that ignores touches, leaving them to the drag area and the buttons, whose images
// are added with AddImage directly.
Image* Plain(RectTransform* rt, SpritePtr sprite, bool sliced, Color tint = Color::white()) {
  Image* image = AddImage(rt, std::move(sprite), sliced, tint);
  image->raycastTarget = false;
  return image;
}

/// A part of the tank icon: the picture's centre from its pivot point, in art pixels.
struct Part {
  std::string art;
  Vector2 size;
  Vector2 centre;
};

// Turns a pivot position into the centre of the rectangle; pivot is a fraction of size from the
// bottom left. A 100 x 20 part held at (10, 5) by pivot (0, 0.5) has its centre at (10 + 50, 5 +
// 0) = (60, 5).
Vector2 CentreOf(Vector2 at, Vector2 size, Vector2 pivot) {
  return {at.x + (0.5f - pivot.x) * size.x, at.y + (0.5f - pivot.y) * size.y};
}

/// A text on rt itself, following a string table entry of the hangar.
Text* LocalizedText(RectTransform* rt, const char* key, int size, Color color, bool outlined,
                    bool wrap = false) {
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->fontSize = size;
  t->color = color;
  t->fontStyle = Text::FontStyle::Bold;
  t->alignment = TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  t->wrapping = wrap;
  // Long translations shrink to fit the rectangle, down to half the asked size.
  t->resizeTextForBestFit = true;
  t->resizeTextMaxSize = size;
  t->resizeTextMinSize = size / 2;
  if (outlined) {
    t->outline = true;
    t->outlineColor = INK;
    t->outlineWidth = 3;
  }
  // The label sits on the same object as the text, which is what lets callers fetch it from the
  // returned Text with GetComponent.
  auto* localized = rt->gameObject()->AddComponent<LocalizedLabel>();
  localized->label = t;
  // Arguments before the first write, so the line never shows an empty gap.
  localized->entry.SetArgument(0, 0);
  localized->entry.SetArgument("playerLevel", 1);
  // Bound last, once the label has its text and its arguments.
  localized->Bind("hangar", key);
  return t;
}

RectTransform* Stretched(const char* name, Transform* parent) {
  RectTransform* rt = CreateUIObject(name, parent);
  rt->StretchToParent();
  return rt;
}

/// A row content for a scroll area whose view is the centre slot: it starts at the slot's left.
RectTransform* RowContent(Transform* area, HorizontalLayoutGroup** row) {
  RectTransform* content = CreateUIObject("Content", area);
  content->anchorMin = content->anchorMax = {0.5f, 0.5f};
  // With the pivot on the left edge, the row grows only to the right when the fitter widens it, so
  // its first card stays put. The x offset is -(100 + 44) = -144 from the area's centre, half a
  // slot.
  content->pivot = {0, 0.5f};
  content->anchoredPosition = {-(CARD.x / 2 + SLOT_MARGIN), 0};
  content->sizeDelta = {CARD.x + 2 * SLOT_MARGIN, STRIP_HEIGHT};
  *row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
  (*row)->childAlignment = TextAnchor::MiddleLeft;
  content->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  return content;
}

// The tank's own art set wins; a tank without one borrows the set at the same index in the player
// art list. The result can be null, and BuildCard then leaves the card without a picture.
const TankArt* ArtOf(const TankDataItem& tank, size_t index) {
  const TankArtIndex& arts = TankArtIndex::Shared();
  std::string set = tank.look.artSet;
  if (set.empty() && index < arts.player().size()) set = arts.player()[index].set;
  return arts.Find("player", set);
}

// Children are added back to front: glow, face, tank, badges. The glow is 16 units larger than the
// card, so 8 units of it show as a rim around the face. The three badges share one corner and
// depend on RefreshBadges to leave a single one active.
TankRosterCards::Card BuildCard(RectTransform* content, const TankDataItem& tank, size_t index) {
  std::string name = "Card " + std::to_string(index + 1);
  RectTransform* card = CreateUIObject(name.c_str(), content);
  card->sizeDelta = CARD;
  TankRosterCards::Card out;
  out.frame = card;
  RectTransform* glow = Place("Glow", card, CENTRE, {0, 0}, {CARD.x + 16, CARD.y + 16});
  Plain(glow, UiKit::Panel(), true, GLOW_TINT);
  out.glow = glow->gameObject();
  Plain(Stretched("Face", card), UiKit::Panel(), true);
  if (const TankArt* art = ArtOf(tank, index)) {
    RectTransform* picture = Place("Tank", card, CENTRE, {0, -4}, {172, 104});
    BuildTankIcon(picture, *art, 172, 104);
  }
  auto badge = [card](const char* icon) {
    RectTransform* rt = Place(icon, card, TOP_RIGHT, {-6, -6}, {46, 46});
    Plain(rt, UiKit::Icon(icon, 46), false);
    return rt->gameObject();
  };
  out.locked = badge("icon_lock");
  out.forSale = badge("icon_coin");
  out.owned = badge("icon_check");
  return out;
}

// Creation order matters here: the drag area comes after the cards, so it lies over them and
// receives the touches. The roster is wired at the end, when both rows, the slider and the
// scrollbar exist.
void BuildRosterStrip(RectTransform* root, ScrollTanks** rosterOut, TankRosterCards** cardsOut) {
  RectTransform* strip =
      Place("Tank Roster", root, TOP_LEFT, {STRIP_LEFT, -STRIP_TOP}, {STRIP_WIDTH, STRIP_HEIGHT});
  Plain(strip, UiKit::Panel(), true, STRIP_TINT);
  strip->gameObject()->AddComponent<RectMask2D>();

  // The centre slot is the view both scroll areas measure against; the roster takes its width.
  RectTransform* slot =
      Place("Slot", strip, CENTRE, {0, 0}, {CARD.x + 2 * SLOT_MARGIN, STRIP_HEIGHT});
  RectTransform* rosterRt = Stretched("Roster", slot);
  auto* roster = rosterRt->gameObject()->AddComponent<ScrollTanks>();
  // Both areas share one geometry, so the slider and the scrollbar run alike.
  roster->fastScrool = 1;

  RectTransform* cardsArea = Stretched("Cards", strip);
  auto* second = cardsArea->gameObject()->AddComponent<ScrollRect>();
  HorizontalLayoutGroup* cardsRow = nullptr;
  RectTransform* cardsContent = RowContent(cardsArea, &cardsRow);
  second->content = cardsContent;
  second->viewport = slot;
  second->vertical = false;
  // Without inertia or limits, this area adds no glide or spring-back of its own to the position
  // it is given.
  second->inertia = false;
  second->movementType = ScrollRect::MovementType::Unrestricted;

  RectTransform* dragArea = Stretched("Drag Area", strip);
  // Invisible, but it catches the finger anywhere on the strip.
  AddImage(dragArea, nullptr, false, Color(1, 1, 1, 0));
  auto* area = dragArea->gameObject()->AddComponent<ScrollRect>();
  HorizontalLayoutGroup* dragRow = nullptr;
  RectTransform* dragContent = RowContent(dragArea, &dragRow);
  area->content = dragContent;
  area->viewport = slot;
  area->vertical = false;
  area->movementType = ScrollRect::MovementType::Elastic;

  RectTransform* barRt = Place("Scrollbar", strip, BOTTOM, {0, 0}, {STRIP_WIDTH, 4});
  auto* bar = barRt->gameObject()->AddComponent<Scrollbar>();
  bar->interactable = false;
  area->horizontalScrollbar = bar;
  RectTransform* sliderRt = Place("Slider", strip, BOTTOM, {0, 0}, {STRIP_WIDTH, 4});
  auto* slider = sliderRt->gameObject()->AddComponent<Slider>();
  // Not for the player's hand: the slider serves as a store of the scroll value, which
  // TankRosterCards::LateUpdate reads.
  slider->interactable = false;

  auto* cards = strip->gameObject()->AddComponent<TankRosterCards>();
  cards->roster = roster;
  const auto& tanks = Catalogues::Shared().Tank_DB.tankDataItems;
  // Every card gets an empty cell of the same size in the drag row. The two rows must keep equal
  // counts and sizes, or the cards would drift from the positions being dragged.
  for (size_t i = 0; i < tanks.size(); ++i) {
    cards->cards.push_back(BuildCard(cardsContent, tanks[i], i));
    CreateUIObject("Cell", dragContent)->sizeDelta = CARD;
  }

  roster->slider = slider;
  roster->scrollRect = area;
  roster->scrollBar = bar;
  roster->secondScrollRect = second;
  roster->content = dragContent;
  roster->layoutGroup = dragRow;
  roster->secondLayoutGroup = cardsRow;
  *rosterOut = roster;
  *cardsOut = cards;
}

// Creates the panel's widgets and hands them to BuyTank; no text choice, visibility or purchase
// handling is set up here.
void BuildBuyPanel(RectTransform* root) {
  RectTransform* holder = Place("Buy Tank", root, TOP_LEFT, {PANEL_LEFT, -PANEL_TOP}, PANEL);
  auto* buy = holder->gameObject()->AddComponent<BuyTank>();
  RectTransform* window = Stretched("Window", holder);
  Plain(window, UiKit::Panel(), true);
  buy->buyTankWindow = window->gameObject();

  // The lines left of the button, centred in a column whatever of them shows.
  RectTransform* info = Place("Info", window, {0, 0.5f}, {32, 0}, {360, 156});
  auto* column = info->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->childAlignment = TextAnchor::MiddleLeft;
  column->spacing = 4;
  RectTransform* level = CreateUIObject("Level", info);
  level->sizeDelta = {360, 84};
  Text* levelText = LocalizedText(level, "tank_opens_at_level", 36, INK, false, true);
  // Overrides the centring that LocalizedText applies, so the text lines up on the left edge of
  // the column.
  levelText->alignment = TextAnchor::MiddleLeft;
  buy->textTankDontOpen = levelText->GetComponent<LocalizedLabel>();
  RectTransform* hint = CreateUIObject("Hint", info);
  hint->sizeDelta = {360, 84};
  Text* hintText = LocalizedText(hint, "tank_not_bought", 30, INK_SOFT, false, true);
  hintText->alignment = TextAnchor::MiddleLeft;
  buy->textBuyHint = hint->gameObject();

  RectTransform* press = Place("Buy Button", window, {1, 0.5f}, {-22, 0}, {270, 127});
  Image* face = AddImage(press, UiKit::ButtonSprite("green"), true);
  auto* button = press->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  buy->buyTankButton = button;
  RectTransform* action = Place("Action", press, TOP, {0, -10}, {240, 52});
  buy->textOpenOrBuyTank =
      LocalizedText(action, "open_tank", 42, Color::white(), true)->GetComponent<LocalizedLabel>();
  // Shifted 24 units right of centre to leave room for the currency mark on its left.
  RectTransform* priceBox = Place("Price", press, BOTTOM, {24, 14}, {100, 56});
  Text* price = NumberText(priceBox, 46);
  // The currency mark sits just left of the price, whatever its width: coin first, diamond
  // second.
  for (const char* icon : {"icon_coin", "icon_diamond"}) {
    RectTransform* mark = Place(icon, priceBox, {0, 0.5f}, {-8, 0}, {50, 50});
    // Pivoting on the right edge puts the mark 8 units clear of the price box, spanning -58 to -8
    // from the box's left side. Both marks occupy this same spot.
    mark->pivot = {1, 0.5f};
    Plain(mark, UiKit::Icon(icon, 50), false);
  }
  buy->textPriceTank = price;
}

}  // namespace

// The event is static and outlives this component, so each subscription made here needs the
// matching removal in OnDisable.
void TankRosterCards::OnEnable() {
  ScrollTanks::OnTankChanged.Add(this, &TankRosterCards::RefreshBadges);
}

void TankRosterCards::OnDisable() {
  ScrollTanks::OnTankChanged.Remove(this);
}

// Shows one badge per card: the check if bought, else the coin if opened, else the lock. Bought
// outranks opened, and a card with no saved record counts as neither, so it shows the lock. The
// roster's own database is preferred, with the shared game record as the fallback.
void TankRosterCards::RefreshBadges() {
  const Game_Database& game = roster && roster->Game_DB ? *roster->Game_DB : RecordAssets::Game();
  for (size_t i = 0; i < cards.size(); ++i) {
    bool opened = false, bought = false;
    if (i < game.tankItems.size()) {
      opened = game.tankItems[i].isOpened;
      bought = game.tankItems[i].isPurchased;
    }
    if (GameObject* g = cards[i].locked.get()) g->SetActive(!opened && !bought);
    if (GameObject* g = cards[i].forSale.get()) g->SetActive(opened && !bought);
    if (GameObject* g = cards[i].owned.get()) g->SetActive(bought);
  }
}

// Runs after the frame's Update calls, so it sees scrolling done there without a frame of delay.
void TankRosterCards::LateUpdate() {
  ScrollTanks* r = roster.get();
  if (!r || cards.empty()) return;
  // The slider holds the position multiplied by fastScrool; the fallback is brought to the same
  // scale, so the division on the next line suits both.
  float value = r->slider ? r->slider->value() : r->scroll_pos * r->fastScrool;
  int now = r->NearestTank(value / r->fastScrool);
  // Share of the remaining distance covered this frame: at 60 frames per second 12 / 60 = 0.2, so
  // a card growing from 0.86 to 1 reaches 0.888 first. The cap at 1 prevents overshoot after a
  // long frame, and unscaled time keeps the easing alive while the game is paused.
  float step = std::min(1.0f, Time::unscaledDeltaTime * 12);
  for (size_t i = 0; i < cards.size(); ++i) {
    RectTransform* frame = cards[i].frame.get();
    if (!frame) continue;
    bool centre = static_cast<int>(i) == now;
    // Glows are switched only when the centred card changes, whereas the scale below is eased on
    // every frame.
    if (now != centred)
      if (GameObject* g = cards[i].glow.get()) g->SetActive(centre);
    float want = centre ? 1.0f : SIDE_SCALE;
    float s = frame->localScale().x;
    if (s != want) {
      // Easing alone would only creep towards the target; snapping within 0.002 ends it, and the
      // transform is then left untouched.
      s = std::fabs(want - s) < 0.002f ? want : s + (want - s) * step;
      frame->SetLocalScale({s, s, 1});
    }
  }
  // Stored after the loop because every card compares against the previous value.
  centred = now;
}

// Collects the parts in art space, measures their common bounds, then places them scaled and
// centred in the parent. Uneven art, such as a long gun, is therefore centred by its whole outline
// and not by the body's pivot.
void BuildTankIcon(RectTransform* parent, const TankArt& art, float width, float height) {
  // Parts in art pixels (y up, origin at the body's pivot), back to front as the tank draws.
  std::vector<Part> parts;
  for (const TankArtGun& gun : art.guns)
    parts.push_back({gun.file, gun.size, CentreOf(gun.offset, gun.size, gun.pivot)});
  parts.push_back({art.folder + "/tower", art.towerSize,
                   CentreOf(art.towerOffset, art.towerSize, art.towerPivot)});
  parts.push_back({art.folder + "/body", art.bodySize, CentreOf({}, art.bodySize, art.bodyPivot)});
  // The track loop around the wheels, drawn as one dark band.
  float reach = art.wheelRadius * art.tensRadius + art.trackWidth / 2;
  // Starting from 0 keeps the body's pivot within the band even if all wheels stand on one side of
  // it. With a reach of 29 and wheels at -60 and 60, the band runs from -89 to 89.
  float minX = 0, maxX = 0;
  for (const TankArtWheel& w : art.wheels) {
    minX = std::min(minX, w.pos.x - reach);
    maxX = std::max(maxX, w.pos.x + reach);
  }
  Vector2 trackSize{maxX - minX, art.trackTop - art.trackBottom};
  Vector2 trackCentre{(minX + maxX) / 2, (art.trackTop + art.trackBottom) / 2};
  // Remembers which part gets the dark tint. Without wheels nothing is added from here on, so this
  // index matches no part and nothing is tinted.
  size_t trackAt = parts.size();
  if (!art.wheels.empty()) parts.push_back({"ui/button_grey", trackSize, trackCentre});
  for (const TankArtWheel& w : art.wheels)
    parts.push_back({art.folder + "/wheel", art.wheelSize, w.pos});

  // Starts inside out, so the first part sets all four bounds.
  Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const Part& p : parts) {
    lo = {std::min(lo.x, p.centre.x - p.size.x / 2), std::min(lo.y, p.centre.y - p.size.y / 2)};
    hi = {std::max(hi.x, p.centre.x + p.size.x / 2), std::max(hi.y, p.centre.y + p.size.y / 2)};
  }
  Vector2 span = hi - lo;
  // Bounds without area would make the divisions below meaningless, so the icon stays empty.
  if (span.x <= 0 || span.y <= 0) return;
  // The tighter direction decides, keeping proportions: bounds of 400 x 200 in a 172 x 104 box
  // give min(0.43, 0.52) = 0.43, an icon of 172 x 86.
  float scale = std::min(width / span.x, height / span.y);
  Vector2 middle{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
  for (size_t i = 0; i < parts.size(); ++i) {
    const Part& p = parts[i];
    Vector2 size = p.size * scale;
    RectTransform* rt = Place("Part", parent, CENTRE, (p.centre - middle) * scale, size);
    Image* image =
        Plain(rt, UiKit::Picture(p.art, size), false, i == trackAt ? TRACK_TINT : Color::white());
    // The size already carries the right proportions, and the track band has to stretch its
    // picture to fill the loop.
    image->preserveAspect = false;
  }
}

// The name label is made before the strip because the roster needs it. A selected index outside
// the catalogue leaves the name without a key instead of reading past the list.
void BuildTankRoster(RectTransform* root) {
  RectTransform* name =
      Place("Tank Name", root, TOP_LEFT, {NAME_CENTRE_X - NAME_WIDTH / 2, -NAME_TOP},
            {NAME_WIDTH, NAME_HEIGHT});
  const Game_Database& game = RecordAssets::Game();
  const auto& tanks = Catalogues::Shared().Tank_DB.tankDataItems;
  std::string key;
  if (game.selectedTank >= 0 && game.selectedTank < static_cast<int>(tanks.size()))
    key = tanks[static_cast<size_t>(game.selectedTank)].localizeTankName;
  Text* nameText = OutlinedLabel(name, "catalogue", key, 52);

  ScrollTanks* roster = nullptr;
  TankRosterCards* cards = nullptr;
  BuildRosterStrip(root, &roster, &cards);
  roster->textTankName = nameText->GetComponent<LocalizedLabel>();
  // The first fill is done by hand, since the badges otherwise wait for a tank change event.
  cards->RefreshBadges();

  // The arrows hold a checked reference, so a click after the roster is gone does nothing.
  Ref<ScrollTanks> target = roster;
  // Centres the arrows on the strip's height: -(700 + (170 - 110) / 2) = -730, negative because y
  // points up from the top edge.
  float arrowY = -(STRIP_TOP + (STRIP_HEIGHT - ARROW_SIZE) / 2);
  Button* previous = IconButton("Previous", root, TOP_LEFT, {ARROWS_LEFT, arrowY}, ARROW_SIZE,
                                "blue", "icon_arrow_left");
  previous->onClick.AddListener([target] {
    if (ScrollTanks* r = target.get()) r->previous();
  });
  Button* next = IconButton("Next", root, TOP_LEFT, {ARROWS_RIGHT - ARROW_SIZE, arrowY}, ARROW_SIZE,
                            "blue", "icon_arrow_right");
  next->onClick.AddListener([target] {
    if (ScrollTanks* r = target.get()) r->next();
  });

  BuildBuyPanel(root);
}
