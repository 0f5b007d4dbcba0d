#include "content/hangar_scene.h"

#include <string>

#include "content/booster_views.h"
#include "content/cross_fade.h"
#include "content/header_bar.h"
#include "content/long_lived_holders.h"
#include "content/menu_kit.h"
#include "content/tank_roster_view.h"
#include "content/ui_kit.h"
#include "menus/hangar_manager.h"
#include "menus/localized_label.h"
#include "menus/upgrade_tanks.h"
#include "platform/core/game_object.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_anchor.h"
#include "state/global_manager.h"

using namespace MenuKit;
using UiKit::AddImage;
using UiKit::INK;
using UiKit::INK_SOFT;
using UiKit::Place;

namespace {

constexpr Vector2 PANEL{880, 600};
constexpr Vector2 ROW{824, 140};
constexpr Vector2 BAR{400, 40};
constexpr Color ROW_TINT{0.88f, 0.91f, 0.95f, 1};
constexpr Color SHORTFALL{0.78f, 0.2f, 0.16f, 1};
constexpr Color NEXT_TINT{1, 0.84f, 0.32f, 1};

/// The parts of one upgrade row the panel controller draws.
struct UpgradeRow {
  Text* price;
  Text* level;
  Button* button;
  Image* bar;
  Image* next;
};

Image* BarFill(RectTransform* frame, const char* name, Color tint) {
  Vector2 inner{frame->sizeDelta.x - 14, frame->sizeDelta.y - 14};
  RectTransform* rt = Place(name, frame, CENTRE, {0, 0}, inner);
  Image* fill = AddImage(rt, UiKit::Picture("ui/bar_fill", inner), false, tint);
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = Image::Left;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  return fill;
}

/// One track: its icon and name, the level, the bar with the next step behind it, and the
/// upgrade button with the price.
UpgradeRow BuildUpgradeRow(RectTransform* panel, const char* name, const char* key,
                           const char* icon, float y) {
  RectTransform* row = Place(name, panel, TOP, {0, y}, ROW);
  AddImage(row, UiKit::Panel(), true, ROW_TINT)->raycastTarget = false;
  AddImage(Place("Icon", row, {0, 0.5f}, {22, 0}, {104, 104}), UiKit::Icon(icon, 104), false)
      ->raycastTarget = false;

  RectTransform* caption = Place("Name", row, TOP_LEFT, {146, -16}, {270, 54});
  Text* title = Label(caption, "hangar", key, 40, INK);
  title->alignment = TextAnchor::MiddleLeft;
  RectTransform* count = Place("Level", row, TOP_LEFT, {146 + BAR.x - 110, -16}, {110, 54});
  Text* level = FixedLabel(count, "1/5", 38, INK_SOFT, false);
  level->alignment = TextAnchor::MiddleRight;

  RectTransform* frame = Place("Bar", row, BOTTOM_LEFT, {146, 24}, BAR);
  AddImage(frame, UiKit::Picture("ui/bar_frame", BAR), false)->raycastTarget = false;
  Image* next = BarFill(frame, "Next", NEXT_TINT);
  Image* bar = BarFill(frame, "Fill", Color::white());

  RectTransform* press = Place("Upgrade", row, {1, 0.5f}, {-20, 0}, {236, 108});
  Image* face = AddImage(press, UiKit::ButtonSprite("green"), true);
  auto* button = press->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  RectTransform* priceBox = Place("Price", press, CENTRE, {26, 4}, {120, 60});
  auto* price = priceBox->gameObject()->AddComponent<Text>();
  price->fontSize = 44;
  price->color = Color::white();
  price->fontStyle = Text::FontStyle::Bold;
  price->alignment = TextAnchor::MiddleCenter;
  price->wrapping = false;
  price->outline = true;
  price->outlineColor = INK;
  price->outlineWidth = 3;
  price->raycastTarget = false;
  // The coin mark sits just left of the price, whatever its width.
  RectTransform* coin = Place("Coin", priceBox, {0, 0.5f}, {-8, 0}, {52, 52});
  coin->pivot = {1, 0.5f};
  AddImage(coin, UiKit::Icon("icon_coin", 52), false)->raycastTarget = false;
  return {price, level, button, bar, next};
}

/// The upgrade panel of the selected tank and its controller.
void BuildUpgradePanel(RectTransform* root) {
  RectTransform* panel = Place("Upgrade Panel", root, CENTRE, {470, 20}, PANEL);
  AddImage(panel, UiKit::Panel(), true)->raycastTarget = false;
  auto* upgrades = panel->gameObject()->AddComponent<UpgradeTanks>();
  Label(Place("Title", panel, TOP, {0, -22}, {780, 72}), "hangar", "upgrades", 54, INK);

  UpgradeRow power = BuildUpgradeRow(panel, "Power", "power", "icon_upgrade_power", -100);
  UpgradeRow engine = BuildUpgradeRow(panel, "Engine", "engine", "icon_upgrade_engine", -250);
  UpgradeRow armor = BuildUpgradeRow(panel, "Armor", "armor", "icon_upgrade_armor", -400);
  upgrades->textPowerPrice = power.price;
  upgrades->textPowerLevel = power.level;
  upgrades->buttonPowerUpgrade = power.button;
  upgrades->imagePower = power.bar;
  upgrades->imagePowerNext = power.next;
  upgrades->textEnginePrice = engine.price;
  upgrades->textEngineLevel = engine.level;
  upgrades->buttonEngineUpgrade = engine.button;
  upgrades->imageEngine = engine.bar;
  upgrades->imageEngineNext = engine.next;
  upgrades->textArmorPrice = armor.price;
  upgrades->textArmorLevel = armor.level;
  upgrades->buttonArmorUpgrade = armor.button;
  upgrades->imageArmor = armor.bar;
  upgrades->imageArmorNext = armor.next;

  // The line is given its argument before it is bound, so it never shows an empty gap.
  RectTransform* shortfall = Place("Shortfall", panel, BOTTOM, {0, 10}, {800, 40});
  Text* line = UiKit::AddLabel(shortfall, "Label", 32, SHORTFALL, true);
  line->wrapping = false;
  line->resizeTextForBestFit = true;
  line->resizeTextMaxSize = 32;
  line->resizeTextMinSize = 16;
  auto* localized = line->gameObject()->AddComponent<LocalizedLabel>();
  localized->label = line;
  localized->entry.SetArgument(0, 0);
  localized->Bind("hangar", "upgrade_short_of_coins");
  upgrades->textShortfall = localized;
  line->gameObject()->SetActive(false);
}

}  // namespace

void BuildHangar() {
  LongLivedHolders holders = EnsureLongLivedHolders();
  const GlobalManager* global = holders.global;
  bool arcade = global && global->selectGameMode == GlobalManager::GameMode::Arcade;
  RectTransform* root = BuildCanvas("Hangar Canvas");
  BuildBackdrop(root, arcade ? 0 : LocationIndex(global));
  auto* hangar = root->gameObject()->AddComponent<HangarManager>();
  Ref<HangarManager> target = hangar;

  BuildHeaderBar(root);
  Button* back = IconButton("Back", root, TOP_LEFT, {36, -28}, 112, "grey", "icon_home");
  back->onClick.AddListener([target] {
    if (HangarManager* h = target.get()) h->ButtonBack();
  });
  AddScreenBack(root, back);

  RectTransform* panel = Place("Battle Panel", root, CENTRE, {-440, 20}, {860, 600});
  AddImage(panel, UiKit::Panel(), true)->raycastTarget = false;
  RectTransform* picture = Place("Picture Frame", panel, TOP, {0, -32}, {796, 300});
  BuildLocationPicture(picture, arcade ? 0 : LocationIndex(global));
  BattleCaption(panel, global, {0, -356});
  BuildUpgradePanel(root);
  BuildTankRoster(root);
  BuildBoosterCells(root);

  Button* play = TextButton("Play", root, BOTTOM_RIGHT, {-60, 56}, {520, 150}, "green", "menus",
                            "play", "icon_play");
  play->onClick.AddListener([target] {
    if (HangarManager* h = target.get()) h->ButtonPlay();
  });
  play->defaultFocus = true;
  BuildBoosterWindow(root);
  hangar->crossFade = CrossFade::Build(root);
}
