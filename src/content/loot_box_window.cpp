/*
 * Builds the loot-box window under a menu canvas and wires it to a LootBoxes controller, which
 * gets the parts, sprites, templates and drawing functions it works with. Templates are registered
 * first, because the controller's fields are filled by looking them up by name. The helpers above
 * the main builder make the animation controllers, the cards and the tank pictures. The controller
 * sits on a holder beside the window, not inside it, so hiding the window does not switch the
 * controller off.
 */
#include "content/loot_box_window.h"

#include <memory>
#include <string>

#include "content/menu_kit.h"
#include "content/tank_art.h"
#include "content/tank_roster_view.h"
#include "content/ui_kit.h"
#include "menus/hangar_manager.h"
#include "menus/header_ui.h"
#include "menus/localized_label.h"
#include "menus/loot_boxes.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/ui/animator.h"
#include "platform/ui/animator_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/catalogues.h"
#include "state/tank_data.h"

using namespace MenuKit;
using UiKit::AddImage;
using UiKit::INK;
using UiKit::Place;

namespace {

constexpr const char* TABLE = "loot_boxes";
constexpr const char* CARD_TEMPLATE = "loot/card";
constexpr const char* SLOT_TEMPLATE = "loot/slot";
constexpr const char* COIN_TEMPLATE = "loot/flying_coin";
constexpr const char* DIAMOND_TEMPLATE = "loot/flying_diamond";

constexpr Vector2 CARD{250, 330};
constexpr float CARD_ICON = 150;
constexpr float FLYING_ICON = 60;
constexpr float BOX = 440;
// The box and the row of cards stand a little below the middle, clear of the header.
constexpr Vector2 BOX_AT{0, -40};
constexpr Vector2 ROW_AT{0, -40};
constexpr Color SHADE{0.03f, 0.05f, 0.10f, 0.86f};
constexpr Color NIGHT{0.01f, 0.02f, 0.05f, 0.94f};
constexpr Color SLOT_TINT{1, 1, 1, 0.55f};

// With a null sprite this gives a flat fill of the tint, as the shade, the night and the flash use
// it. The picture takes no touches; the window's own transparent image catches them.
Image* Plain(RectTransform* rt, SpritePtr sprite, Color tint = Color::white()) {
  Image* image = AddImage(rt, std::move(sprite), false, tint);
  image->raycastTarget = false;
  return image;
}

RectTransform* FullScreen(const char* name, Transform* parent) {
  RectTransform* rt = CreateUIObject(name, parent);
  rt->StretchToParent();
  return rt;
}

// One full turn. The end angle looks the same as the start, so a looping clip repeats without a
// jump.
AnimationTrack Spin(float seconds) {
  AnimationTrack t;
  t.kind = AnimationTrack::Kind::Rotate;
  t.from = {0, 0};
  t.to = {-360, 0};
  t.duration = seconds;
  return t;
}

// The argument is the time of one turn: 24 seconds is 15 degrees a second on average, 10 seconds
// is 36.
std::shared_ptr<AnimatorController> SpinForever(float seconds) {
  AnimationClip clip;
  clip.name = "Spin";
  clip.loop = true;
  clip.tracks.push_back(Spin(seconds));
  return AnimatorController::Playing(std::move(clip));
}

// Both controllers here pass "*" as the source state, so the trigger works from whichever state is
// playing.
AnimatorTransition OnTrigger(const char* from, const char* to, const char* trigger) {
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  t.conditions.push_back({AnimatorCondition::Kind::Trigger, trigger});
  return t;
}

/// "Move" brings the box up from below the screen with a bounce; "Shake" rattles it while it
/// swells, as if about to burst.
std::shared_ptr<AnimatorController> BoxController() {
  auto c = std::make_shared<AnimatorController>();
  AnimationClip move;
  move.name = "Move";
  // In the 1920 x 1080 layout, 760 below the middle puts the top of the 440-high box at -760 + 220
  // = -540, the screen's bottom edge, so it starts out of sight. The scale track has the same
  // length and easing, so place and full size are reached together.
  move.tracks.push_back(
      AnimationClip::Move({0, -760}, {0, 0}, LootBoxes::MOVE_SECONDS, Ease::OutBack));
  move.tracks.push_back(AnimationClip::Scale(0.4f, 1, LootBoxes::MOVE_SECONDS, Ease::OutBack));
  AnimationClip shake;
  shake.name = "Shake";
  AnimationTrack rattle = AnimationClip::Shake(14, 18, LootBoxes::SHAKE_SECONDS);
  shake.tracks.push_back(rattle);
  // Lasts as long as the rattle; the InQuad easing makes the box swell slowly at first and fastest
  // at the end, just before it bursts.
  shake.tracks.push_back(AnimationClip::Scale(1, 1.14f, LootBoxes::SHAKE_SECONDS, Ease::InQuad));
  c->clips = {move, shake};
  // The box rests here until a trigger comes; both transitions need one.
  c->defaultState = "Idle";
  c->states = {{"Idle", "", 1}, {"Move", "Move", 1}, {"Shake", "Shake", 1}};
  c->transitions = {OnTrigger("*", "Move", "Move"), OnTrigger("*", "Shake", "Shake")};
  return c;
}

/// "Flash" whitens the screen at once and clears it again; it may fire again after it ends.
std::shared_ptr<AnimatorController> FlashController() {
  auto c = std::make_shared<AnimatorController>();
  AnimationClip flash;
  flash.name = "Flash";
  flash.tracks.push_back(AnimationClip::Fade(0, 1, 0.06f, Ease::OutQuad));
  AnimationTrack fadeOut = AnimationClip::Fade(1, 0, 0.4f, Ease::InQuad);
  // Begins where the rise ends, so the two fades never pull at the alpha together; the whole flash
  // takes 0.06 + 0.4 = 0.46 seconds.
  fadeOut.start = 0.06f;
  flash.tracks.push_back(fadeOut);
  // Holds the alpha at zero, which keeps the white picture invisible before the first flash and
  // after each one.
  AnimationClip clear;
  clear.name = "Clear";
  clear.tracks.push_back(AnimationClip::Fade(0, 0, 0.01f));
  c->clips = {flash, clear};
  c->defaultState = "Clear";
  c->states = {{"Clear", "Clear", 1}, {"Flash", "Flash", 1}, {"Done", "Clear", 1}};
  AnimatorTransition done;
  done.from = "Flash";
  done.to = "Done";
  // No trigger is needed: Flash passes to Done by itself when its clip has run, and Done plays the
  // Clear clip.
  done.hasExitTime = true;
  done.exitTime = 1;
  c->transitions = {OnTrigger("*", "Flash", "Flash"), done};
  return c;
}

// ---- Templates ---------------------------------------------------------------------------

GameObject* BuildCard() {
  // Only the face of the card. What it shows comes from the "loot/card_..." templates, which are
  // laid out at the same CARD size.
  RectTransform* card = CreateUIObject("Loot Card");
  card->sizeDelta = CARD;
  Plain(card, UiKit::Picture("ui/loot_card", CARD));
  return card->gameObject();
}

GameObject* BuildSlot() {
  RectTransform* slot = CreateUIObject("Loot Slot");
  // The same size as a card, so that a card laid on the slot covers it exactly.
  slot->sizeDelta = CARD;
  Plain(slot, UiKit::Picture("ui/loot_card_back", CARD), SLOT_TINT);
  return slot->gameObject();
}

GameObject* BuildFlying(const char* name, const char* icon) {
  RectTransform* rt = CreateUIObject(name);
  rt->sizeDelta = {FLYING_ICON, FLYING_ICON};
  Plain(rt, UiKit::Icon(icon, FLYING_ICON));
  return rt->gameObject();
}

/// A card's contents: 0 the icon, 1 the kind's caption, 2 the label (amount or tank name) on
/// the card's dark plate.
GameObject* BuildContents(const char* captionKey, const char* icon, bool numberLabel) {
  RectTransform* root = CreateUIObject("Contents");
  root->sizeDelta = CARD;
  // A tank's side view is wider than an icon.
  Vector2 iconSize = icon ? Vector2{CARD_ICON, CARD_ICON} : Vector2{CARD.x - 34, CARD_ICON};
  // Icon, caption and plate must be created in this order, as it sets the child numbers given
  // above; a child added between them would shift those that follow.
  RectTransform* iconBox = Place("Icon", root, CENTRE, {0, 24}, iconSize);
  // Without an icon the box stays empty for a tank drawing and is 250 - 34 = 216 wide instead of
  // 150.
  if (icon) Plain(iconBox, UiKit::Icon(icon, CARD_ICON))->preserveAspect = true;
  RectTransform* caption = Place("Caption", root, TOP, {0, -22}, {CARD.x - 36, 44});
  Label(caption, "progression", captionKey, 30, INK);
  RectTransform* plate = Place("Label", root, BOTTOM, {0, 22}, {CARD.x - 44, 66});
  // Amounts are short and get size 48, words get 32. FixedLabel lets a long text shrink to half of
  // that, 24 or 16.
  FixedLabel(plate, "", numberLabel ? 48 : 32, Color::white(), true);
  return root->gameObject();
}

// A name that is already registered is left alone, so building the window again in another menu
// scene does not register its templates twice.
void RegisterTemplates() {
  auto once = [](const char* name, std::function<GameObject*()> build) {
    if (!Templates::Exists(name)) Templates::Register(name, std::move(build));
  };
  once(CARD_TEMPLATE, BuildCard);
  once(SLOT_TEMPLATE, BuildSlot);
  once(COIN_TEMPLATE, [] { return BuildFlying("Flying Coin", "icon_coin"); });
  once(DIAMOND_TEMPLATE, [] { return BuildFlying("Flying Diamond", "icon_diamond"); });
  once("loot/card_coins", [] { return BuildContents("loot_coins", "icon_coin", true); });
  once("loot/card_diamonds", [] { return BuildContents("loot_diamonds", "icon_diamond", true); });
  once("loot/card_upgrade_tank",
       [] { return BuildContents("loot_upgrade_tank", "icon_upgrade_power", false); });
  once("loot/card_booster",
       [] { return BuildContents("loot_booster", "icon_booster_empty", false); });
  once("loot/card_upgrade_booster",
       [] { return BuildContents("loot_upgrade_booster", "icon_booster_empty", false); });
  once("loot/card_tank", [] { return BuildContents("loot_tank", nullptr, false); });
}

// ---- Tanks ---------------------------------------------------------------------------------

const TankDataItem* TankEntry(int tank) {
  // The result points into the shared catalogue, so the caller must not delete it; an id outside
  // the list gives null, which callers have to check.
  const auto& items = Catalogues::Shared().Tank_DB.tankDataItems;
  if (tank < 0 || static_cast<size_t>(tank) >= items.size()) return nullptr;
  return &items[static_cast<size_t>(tank)];
}

const TankArt* ArtOfTank(int tank) {
  const TankDataItem* entry = TankEntry(tank);
  if (!entry) return nullptr;
  const TankArtIndex& arts = TankArtIndex::Shared();
  std::string set = entry->look.artSet;
  // A tank that names no art set takes the one at its own index in the player art list: tank 3
  // uses entry 3. If that list is shorter, the name stays empty and goes to the lookup as it is.
  if (set.empty() && static_cast<size_t>(tank) < arts.player().size())
    set = arts.player()[static_cast<size_t>(tank)].set;
  return arts.Find("player", set);
}

// The drawing size is read from sizeDelta, so the box needs an explicit size rather than being
// stretched over its parent. A tank without art leaves the box empty.
void DrawTankIcon(RectTransform* box, int tank) {
  if (const TankArt* art = ArtOfTank(tank))
    BuildTankIcon(box, *art, box->sizeDelta.x, box->sizeDelta.y);
}

/// The tank won: a ribbon, the tank large and its name.
GameObject* BuildNewTank(Transform* parent, int tank) {
  RectTransform* root = Place("New Tank", parent, CENTRE, {0, -30}, {1100, 700});
  RectTransform* ribbon = Place("Ribbon", root, TOP, {0, 0}, {760, 150});
  AddImage(ribbon, UiKit::UiSprite("ui/ribbon_green", {512, 152}, 112, 40, 112, 40), true)
      ->raycastTarget = false;
  OutlinedLabel(Place("Title", ribbon, CENTRE, {0, 14}, {520, 90}), TABLE, "new_tank", 72);
  RectTransform* picture = Place("Tank", root, CENTRE, {0, -10}, {820, 420});
  if (const TankArt* art = ArtOfTank(tank)) BuildTankIcon(picture, *art, 820, 420);
  picture->gameObject()->AddComponent<Animator>()->runtimeAnimatorController =
      UiKit::PulseForever(0.03f, 0.8f);
  RectTransform* plate = Place("Name", root, BOTTOM, {0, 10}, {560, 100});
  AddImage(plate, UiKit::ButtonSprite("blue"), true)->raycastTarget = false;
  Text* name =
      FixedLabel(Place("Text", plate, CENTRE, {0, 4}, {500, 80}), "", 56, Color::white(), true);
  // An id outside the catalogue still gets the ribbon and the plate, but no picture and no name.
  if (const TankDataItem* entry = TankEntry(tank)) {
    auto* localized = name->gameObject()->AddComponent<LocalizedLabel>();
    localized->label = name;
    localized->Bind("catalogue", entry->localizeTankName);
  }
  return root->gameObject();
}

}  // namespace

// In the hangar, the HangarManager must already be on root when this runs, or it is not given the
// header. In scenes without one that step does nothing.
void BuildLootBoxWindow(RectTransform* root, HeaderUI* header) {
  RegisterTemplates();
  RectTransform* holder = CreateUIObject("Loot Boxes", root);
  holder->sizeDelta = {0, 0};
  RectTransform* window = FullScreen("Loot Box Window", root);
  // Takes every touch while it shows; the window closes by itself.
  AddImage(window, nullptr, false, Color{0, 0, 0, 0});

  // From here on, children are created from back to front: shade, night, rays, cards, box, flash.
  // Keep the order, so that the flash can whiten everything below it.
  RectTransform* fon = FullScreen("Shade", window);
  Plain(fon, nullptr, SHADE);
  RectTransform* glow = Place("Glow", fon, CENTRE, BOX_AT, {1000, 1000});
  Plain(glow, UiKit::Picture("ui/rays", {1000, 1000}), Color{1, 1, 1, 0.4f});
  glow->gameObject()->AddComponent<Animator>()->runtimeAnimatorController = SpinForever(24);
  RectTransform* ribbon = Place("Title", fon, TOP, {0, -150}, {640, 140});
  AddImage(ribbon, UiKit::UiSprite("ui/ribbon_blue", {512, 152}, 112, 40, 112, 40), true)
      ->raycastTarget = false;
  Text* title = OutlinedLabel(Place("Text", ribbon, CENTRE, {0, 12}, {440, 80}), "progression",
                              "loot_box_small", 60);

  RectTransform* night = FullScreen("Night", window);
  Plain(night, nullptr, NIGHT);
  RectTransform* rays = Place("Rays", window, CENTRE, {0, -30}, {900, 900});
  // The spin turns this inner object, while the controller is given the outer one to show or hide.
  RectTransform* spin = FullScreen("Spin", rays);
  Plain(spin, UiKit::Picture("ui/rays", {900, 900}));
  spin->gameObject()->AddComponent<Animator>()->runtimeAnimatorController = SpinForever(10);

  RectTransform* loots = FullScreen("Cards", window);
  RectTransform* row = Place("Slots", loots, CENTRE, ROW_AT, {1800, CARD.y});

  RectTransform* box = Place("Box", window, CENTRE, BOX_AT, {BOX, BOX});
  Plain(box, UiKit::Picture("ui/loot_box_small", {BOX, BOX}));
  auto* boxAnimator = box->gameObject()->AddComponent<Animator>();
  boxAnimator->runtimeAnimatorController = BoxController();
  box->gameObject()->SetActive(false);

  RectTransform* flash = FullScreen("Flash", window);
  Plain(flash, nullptr, Color::white());
  auto* flashAnimator = flash->gameObject()->AddComponent<Animator>();
  flashAnimator->runtimeAnimatorController = FlashController();
  // The picture itself is opaque white. It stays inactive until needed, and its animator then
  // starts in Clear, which makes it transparent.
  flash->gameObject()->SetActive(false);

  auto* boxes = holder->gameObject()->AddComponent<LootBoxes>();
  boxes->panel = window->gameObject();
  boxes->fon = fon->gameObject();
  boxes->lootsPanel = loots->gameObject();
  boxes->contentsItems = row;
  boxes->blackFon = night->gameObject();
  boxes->rays = rays->gameObject();
  boxes->lootBoxAnimation = boxAnimator;
  boxes->flashAnimation = flashAnimator;
  // OutlinedLabel puts the LocalizedLabel on the text's own object, so it is found here; the
  // controller can then change the caption, which starts as the small box's.
  boxes->boxTitle = title->GetComponent<LocalizedLabel>();
  boxes->boxTitleTable = "progression";
  boxes->boxTitleKeys = {"loot_box_small", "loot_box_medium", "loot_box_large"};
  // These lookups rely on RegisterTemplates having run above.
  boxes->slotTemplate = Templates::Find(SLOT_TEMPLATE);
  boxes->cardTemplate = Templates::Find(CARD_TEMPLATE);
  boxes->coinTemplate = Templates::Find(COIN_TEMPLATE);
  boxes->diamondTemplate = Templates::Find(DIAMOND_TEMPLATE);
  // Small, medium, large, the same order as boxTitleKeys, so one index fits both the title and the
  // picture.
  for (const char* size : {"small", "medium", "large"})
    boxes->lootBoxSprites.push_back(UiKit::Picture(std::string("ui/loot_box_") + size, {BOX, BOX}));
  // Index 0 is power, 1 engine and 2 armor; the tank upgrade card's template carries the power
  // icon to begin with.
  for (const char* part : {"power", "engine", "armor"})
    boxes->upgradeTankSprites.push_back(
        UiKit::Icon(std::string("icon_upgrade_") + part, CARD_ICON));
  boxes->iconPicture = UiKit::Picture;
  boxes->drawTankIcon = DrawTankIcon;
  boxes->buildNewTank = BuildNewTank;
  // The header is optional; without it the flight targets are not set. The two paths must match
  // the names of the header's children.
  if (header) {
    boxes->headerBar = header->transform();
    boxes->coinTarget = header->transform()->Find("Coins/Icon");
    boxes->diamondTarget = header->transform()->Find("Diamonds/Icon");
  }
  // Card centres stand 250 + 40 = 290 apart. Six cards take 5 * 290 + 250 = 1700 of the row's
  // 1800; a seventh would need 1990.
  boxes->slotSpacing = CARD.x + 40;
  // The hangar's gift box is opened through the header, which takes it from the counts.
  if (auto* hangar = root->gameObject()->GetComponent<HangarManager>()) hangar->header = header;
  // Hidden until a box is opened; the holder outside it stays active.
  window->gameObject()->SetActive(false);
}
