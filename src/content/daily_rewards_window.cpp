/*
 * Builds the daily rewards screen under one DailyRewards controller: a calendar of day cells, a
 * stage that shows an opened present, and a layer for icons flying to the header. The builders
 * fill the controller's fields, and each day's claim button calls back into it. The controller
 * relies on the child order of a cell, so that order is fixed. Its holder and the flight layer
 * stay active while the panel inside the holder starts hidden. The rewards catalogue has to be
 * loaded first, because it gives the number of days.
 */
#include "content/daily_rewards_window.h"

#include <memory>
#include <string>
#include <utility>

#include "content/menu_kit.h"
#include "content/ui_kit.h"
#include "menus/daily_reward_days.h"
#include "menus/daily_rewards.h"
#include "menus/header_ui.h"
#include "menus/localized_label.h"
#include "menus/rays_rotation.h"
#include "platform/core/game_object.h"
#include "platform/ui/animation_clip.h"
#include "platform/ui/animator.h"
#include "platform/ui/animator_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/network_time_source.h"
#include "state/catalogues.h"
#include "state/rewards_database.h"

using namespace MenuKit;
using UiKit::AddImage;
using UiKit::INK;
using UiKit::INK_SOFT;
using UiKit::NoRaycast;
using UiKit::Place;

namespace {

constexpr float HEADER_HEIGHT = 120;
constexpr Vector2 WINDOW{1440, 830};
// Five columns take 5 * 250 + 4 * 26 = 1354 of the window's 1440 units. Two rows take 2 * 292 + 22
// = 606, and starting 176 down they end at 782 of 830.
constexpr Vector2 CELL{250, 292};
constexpr Vector2 CELL_GAP{26, 22};
constexpr int COLUMNS = 5;
constexpr float PRESENT = 124;
constexpr float PREVIEW_ICON = 52;
constexpr float CARD_ICON = 240;
constexpr float FLYING_DIAMOND = 72;
constexpr float FLYING_BOX = 120;
constexpr float RAYS = 1100;
constexpr Color CELL_TINT{0.90f, 0.93f, 0.97f, 1};
constexpr Color BOX_DAY_TINT{1, 0.93f, 0.78f, 1};
constexpr Color COMING_SHADE{0.10f, 0.14f, 0.22f, 0.30f};
constexpr Color CLAIMED_TINT{0.80f, 0.92f, 0.80f, 1};

/// Today's box bobs while "Sine" is on and rests when it is off.
std::shared_ptr<AnimatorController> SineController() {
  auto controller = std::make_shared<AnimatorController>();
  AnimationClip bob;
  bob.name = "Sine";
  bob.loop = true;
  bob.tracks.push_back(AnimationClip::Bob(10, 0.9f, 1 / 0.9f));
  controller->clips.push_back(std::move(bob));
  controller->defaultState = "Idle";
  controller->states = {{"Idle", "", 1}, {"Sine", "Sine", 1}};
  AnimatorTransition on{"Idle", "Sine", {{AnimatorCondition::Kind::If, "Sine"}}};
  AnimatorTransition off{"Sine", "Idle", {{AnimatorCondition::Kind::IfNot, "Sine"}}};
  controller->transitions = {on, off};
  return controller;
}

/// A white flash that fades out on "Flash"; at rest it is clear.
std::shared_ptr<AnimatorController> FlashController() {
  auto controller = std::make_shared<AnimatorController>();
  AnimationClip flash;
  flash.name = "Flash";
  flash.tracks.push_back(AnimationClip::Fade(1, 0, 0.5f, Ease::OutQuad));
  controller->clips.push_back(std::move(flash));
  controller->defaultState = "Idle";
  controller->states = {{"Idle", "", 1}, {"Flash", "Flash", 1}};
  AnimatorTransition fire{"*", "Flash", {{AnimatorCondition::Kind::Trigger, "Flash"}}};
  // It has no condition and waits for the clip's end instead, so the flash returns to rest by
  // itself and needs no second trigger.
  AnimatorTransition done{"Flash", "Idle", {}, true, 1};
  controller->transitions = {fire, done};
  return controller;
}

/// The number of a preview with its three icons beside it: diamond, medium box, large box.
void Preview(RectTransform* cell) {
  RectTransform* box = Place("Preview", cell, BOTTOM, {0, 24}, {120, 60});
  NumberText(box, 44);
  const char* icons[] = {"icon_diamond", "icon_box_medium", "icon_box_large"};
  for (const char* icon : icons) {
    // The three icons share one spot, 8 units right of the number's box, so only one should be on
    // at a time. They are created in the order diamond, medium, large.
    RectTransform* rt = Place(icon, box, {1, 0.5f}, {8, 2}, {PREVIEW_ICON, PREVIEW_ICON});
    rt->pivot = {0, 0.5f};
    NoRaycast(AddImage(rt, UiKit::Icon(icon, PREVIEW_ICON), false));
  }
}

/// One day: the seven children DailyRewards lays out, in their order.
void DayCell(RectTransform* days, int index, DailyRewards* rewards) {
  // Days fill the grid row by row: index 7 gives row 1, column 2 and the position 552, -314. y is
  // negative because positions are measured down from the top left corner.
  const int row = index / COLUMNS;
  const int column = index % COLUMNS;
  const Vector2 at{static_cast<float>(column) * (CELL.x + CELL_GAP.x),
                   -static_cast<float>(row) * (CELL.y + CELL_GAP.y)};
  RectTransform* cell = Place("Day", days, TOP_LEFT, at, CELL);
  cell->gameObject()->name = "Day " + std::to_string(index + 1);
  // Indexes 4 and 9 are days 5 and 10, the last column of each row. This changes only the tint,
  // not what the day gives.
  const bool boxDay = index == 4 || index == 9;
  NoRaycast(AddImage(cell, UiKit::Panel(), true, boxDay ? BOX_DAY_TINT : CELL_TINT));

  // 0: the present box.
  RectTransform* present = Place("Present", cell, CENTRE, {0, 14}, {PRESENT, PRESENT});
  NoRaycast(AddImage(present, UiKit::Icon("icon_gift", PRESENT), false));
  present->gameObject()->AddComponent<Animator>()->runtimeAnimatorController = SineController();

  // 1: the claimed mark.
  RectTransform* claimed = Place("Claimed", cell, CENTRE, {0, 0}, CELL);
  // This panel is opaque and as large as the cell, so it hides the present below it. The shade for
  // coming days has an alpha of 0.30 and lets the present show through.
  NoRaycast(AddImage(claimed, UiKit::Panel(), true, CLAIMED_TINT));
  NoRaycast(AddImage(Place("Check", claimed, CENTRE, {0, 14}, {118, 118}),
                     UiKit::Icon("icon_check", 118), false));

  // 2: the shade over a day still to come.
  RectTransform* coming = Place("Coming", cell, CENTRE, {0, 0}, CELL);
  NoRaycast(AddImage(coming, UiKit::Panel(), true, COMING_SHADE));

  // 3: today's highlight.
  RectTransform* today = Place("Today", cell, CENTRE, {0, 0}, {CELL.x + 16, CELL.y + 16});
  // Eight units larger than the cell on each side, which stays inside the gaps of 26 and 22 and
  // leaves the neighbouring cells uncovered.
  NoRaycast(AddImage(today, UiKit::UiSprite("ui/frame_select", {256, 256}, 48, 48, 48, 48), true));

  // 4: the claim button.
  Button* claim = TextButton("Claim", cell, BOTTOM, {0, 14}, {210, 80}, "green", "common", "claim");
  // The listener keeps a Ref, not the raw pointer, so a click after the controller is gone does
  // nothing.
  Ref<DailyRewards> target = rewards;
  claim->onClick.AddListener([target] {
    if (DailyRewards* d = target.get()) d->OnClaimButtonClick();
  });
  claim->defaultFocus = true;

  // 5: the preview of a day claimed or to come.
  Preview(cell);

  // 6: the day label.
  RectTransform* caption = Place("Day Label", cell, TOP, {0, -12}, {CELL.x - 24, 50});
  Text* label = UiKit::AddLabel(caption, "Label", 36, INK, true);
  label->wrapping = false;
  label->resizeTextForBestFit = true;
  label->resizeTextMaxSize = 36;
  label->resizeTextMinSize = 18;
  // The day goes in before the entry is bound, so the text never lacks its number.
  auto* localized = label->gameObject()->AddComponent<LocalizedLabel>();
  localized->label = label;
  localized->entry.SetArgument("day", index + 1);
  localized->Bind("progression", "day_number");
  auto* dayLabel = caption->gameObject()->AddComponent<DailyRewardDays>();
  dayLabel->day = index + 1;
  dayLabel->LocalizeDailyRewardDays = localized;
}

/// The calendar window: title, line and the ten days.
void CalendarWindow(RectTransform* panel, DailyRewards* rewards, int daysCount) {
  // Half the header's height down, 60 units, which centres the window in the space below the
  // header.
  RectTransform* window = Place("Window", panel, CENTRE, {0, -HEADER_HEIGHT / 2}, WINDOW);
  NoRaycast(AddImage(window, UiKit::Panel(), true));
  Label(Place("Title", window, TOP, {0, -26}, {WINDOW.x - 200, 84}), "progression", "daily_rewards",
        66, INK);
  Label(Place("Hint", window, TOP, {0, -108}, {WINDOW.x - 200, 50}), "progression",
        "daily_rewards_hint", 36, INK_SOFT, false);
  // The height is fixed at two rows, so the layout holds up to ten days. Index 10 would start a
  // third row at -628, below the 606 units reserved here.
  const Vector2 daysSize{COLUMNS * CELL.x + (COLUMNS - 1) * CELL_GAP.x, 2 * CELL.y + CELL_GAP.y};
  RectTransform* days = Place("Days", window, TOP, {0, -176}, daysSize);
  for (int i = 0; i < daysCount; ++i) DayCell(days, i, rewards);
  rewards->rewardsWindow = window->gameObject();
  rewards->rewardsContent = days;
}

/// The stage of an opened present: the rays, the two cards and the flash.
void PresentStage(RectTransform* panel, DailyRewards* rewards) {
  RectTransform* rays = Place("Rays", panel, CENTRE, {0, 0}, {RAYS, RAYS});
  NoRaycast(AddImage(rays, UiKit::Picture("ui/rays", {RAYS, RAYS}), false));
  rays->gameObject()->AddComponent<RaysRotation>();
  rewards->rays = rays->gameObject();

  RectTransform* diamonds = Place("Diamond Card", panel, CENTRE, {0, 0}, {420, 440});
  NoRaycast(AddImage(Place("Icon", diamonds, CENTRE, {0, 40}, {CARD_ICON, CARD_ICON}),
                     UiKit::Icon("icon_diamond", CARD_ICON), false));
  rewards->textDiamondsCount =
      NumberText(Place("Count", diamonds, BOTTOM, {0, 20}, {380, 110}), 96);
  rewards->diamondCard = diamonds->gameObject();

  // Both cards share a centre, and so do the two box pictures on this one, so showing two at once
  // would lay them over each other.
  RectTransform* boxes = Place("Loot Box Card", panel, CENTRE, {0, 0}, {420, 440});
  NoRaycast(AddImage(Place("Medium", boxes, CENTRE, {0, 40}, {CARD_ICON, CARD_ICON}),
                     UiKit::Icon("icon_box_medium", CARD_ICON), false));
  NoRaycast(AddImage(Place("Large", boxes, CENTRE, {0, 40}, {CARD_ICON, CARD_ICON}),
                     UiKit::Icon("icon_box_large", CARD_ICON), false));
  rewards->textLootBoxCount = NumberText(Place("Count", boxes, BOTTOM, {0, 20}, {380, 110}), 96);
  rewards->lootBoxCard = boxes->gameObject();

  // Made last in the panel, so it covers the calendar and the cards. It rests at alpha 0 and takes
  // no touches, so it can stay active without blocking the panel.
  RectTransform* flash = CreateUIObject("Flash", panel);
  flash->StretchToParent();
  NoRaycast(AddImage(flash, nullptr, false, Color::white()));
  flash->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
  auto* animator = flash->gameObject()->AddComponent<Animator>();
  animator->runtimeAnimatorController = FlashController();
  rewards->flashAnimator = animator;
}

/// Copies flown to the header, kept inactive in the flight layer.
GameObject* FlyingIcon(const char* name, RectTransform* layer, SpritePtr sprite, float size) {
  RectTransform* rt = Place(name, layer, CENTRE, {0, 0}, {size, size});
  NoRaycast(AddImage(rt, std::move(sprite), false));
  rt->gameObject()->SetActive(false);
  return rt->gameObject();
}

}  // namespace

DailyRewards* BuildDailyRewardsWindow(RectTransform* root, HeaderUI* header) {
  RectTransform* holder = CreateUIObject("Daily Rewards", root);
  holder->StretchToParent();
  auto* rewards = holder->gameObject()->AddComponent<DailyRewards>();
  // Set before the calendar is built, because the number of day cells is read through this
  // pointer.
  rewards->rewardsDB = &Catalogues::Shared().Rewards_DB;

  RectTransform* panel = CreateUIObject("Rewards Panel", holder);
  panel->StretchToParent();
  rewards->rewardsPanel = panel->gameObject();
  rewards->canvas = panel;
  // The shade leaves the header clear, so its counters are seen counting the present in; a
  // clear strip over the header takes its taps while the panel is up.
  RectTransform* shade = CreateUIObject("Backdrop", panel);
  shade->StretchToParent();
  shade->SetOffsetMax({0, -HEADER_HEIGHT});
  // An alpha of 0 makes the image invisible, yet it still takes touches because NoRaycast is not
  // applied.
  rewards->imageBlackFon = AddImage(shade, nullptr, false, Color{0, 0, 0, 0});
  RectTransform* guard = CreateUIObject("Header Guard", panel);
  // The strip is stretched across the top edge and hangs 120 units down, so it meets the lowered
  // top of the shade with no gap.
  guard->anchorMin = {0, 1};
  guard->anchorMax = {1, 1};
  guard->pivot = TOP;
  guard->anchoredPosition = {0, 0};
  guard->sizeDelta = {0, HEADER_HEIGHT};
  AddImage(guard, nullptr, false, Color{0, 0, 0, 0});

  CalendarWindow(panel, rewards, rewards->rewardsDB->rewardsCount());
  PresentStage(panel, rewards);
  // The present must be taken: Cancel does nothing here, and the focus stays on the panel.
  AddCancelHandler(panel, [] {});
  panel->gameObject()->SetActive(false);

  // A sibling made after the holder, so flying icons are drawn over the panel and are not hidden
  // with it when it is switched off.
  RectTransform* flight = CreateUIObject("Daily Rewards Flight", root);
  flight->StretchToParent();
  rewards->flightLayer = flight;
  rewards->spriteMediumLootBox = UiKit::Icon("icon_box_medium", FLYING_BOX);
  rewards->spriteLargeLootBox = UiKit::Icon("icon_box_large", FLYING_BOX);
  rewards->spriteFlyingPresent = UiKit::Icon("icon_gift", PRESENT * 4);
  rewards->diamondTemplate = FlyingIcon(
      "Flying Diamond", flight, UiKit::Icon("icon_diamond", FLYING_DIAMOND), FLYING_DIAMOND);
  // It starts with the medium box; the large sprite is made at the same 120 units, so either fits
  // the copy.
  rewards->lootBoxTemplate =
      FlyingIcon("Flying Loot Box", flight, rewards->spriteMediumLootBox, FLYING_BOX);
  // Without a header argument the strip is looked up by name under root, so the header has to be
  // built first. If it or an icon is not found, the target is not set here.
  Transform* strip = header ? header->transform() : root->Find("Header");
  if (strip) {
    if (Transform* icon = strip->Find("Diamonds/Icon")) rewards->diamondTarget = icon;
    if (Transform* icon = strip->Find("Loot Boxes/Icon")) rewards->lootBoxTarget = icon;
  }

  // The day's time: its arrival lets the calendar check.
  GameObject::Create("NetworkTimeSource")->AddComponent<NetworkTimeSource>();
  return rewards;
}
