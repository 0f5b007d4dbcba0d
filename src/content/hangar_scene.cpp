#include "content/hangar_scene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "battle/world/battle_layers.h"
#include "battle/world/health_bar.h"
#include "battle/world/tags.h"
#include "content/booster_views.h"
#include "content/cross_fade.h"
#include "content/daily_rewards_window.h"
#include "content/header_bar.h"
#include "content/level_up_window.h"
#include "content/long_lived_holders.h"
#include "content/loot_box_window.h"
#include "content/menu_kit.h"
#include "content/not_enough_window.h"
#include "content/settings_window.h"
#include "content/shop_window.h"
#include "content/tank_art.h"
#include "content/tank_assembly.h"
#include "content/tank_roster_view.h"
#include "content/ui_kit.h"
#include "menus/hangar_manager.h"
#include "menus/hangar_tank_stand.h"
#include "menus/upgrade_tanks.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/art_library.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/animation_clip.h"
#include "platform/ui/animator.h"
#include "platform/ui/animator_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_anchor.h"
#include "state/catalogues.h"
#include "state/global_manager.h"
#include "state/tank_data.h"

using namespace MenuKit;
using UiKit::AddImage;
using UiKit::INK;
using UiKit::INK_SOFT;
using UiKit::Place;

namespace {

constexpr Vector2 PANEL{700, 480};
constexpr Vector2 ROW{660, 116};
constexpr Vector2 BAR{300, 34};
constexpr Color ROW_TINT{0.88f, 0.91f, 0.95f, 1};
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
  return UiKit::HorizontalFill(frame, name, 7, tint);
}

/// One track: its icon and name, the level, the bar with the next step behind it, and the
/// upgrade button with the price.
UpgradeRow BuildUpgradeRow(RectTransform* panel, const char* name, const char* key,
                           const char* icon, float y) {
  RectTransform* row = Place(name, panel, TOP, {0, y}, ROW);
  AddImage(row, UiKit::Panel(), true, ROW_TINT)->raycastTarget = false;
  AddImage(Place("Icon", row, {0, 0.5f}, {16, 0}, {88, 88}), UiKit::Icon(icon, 88), false)
      ->raycastTarget = false;

  RectTransform* caption = Place("Name", row, TOP_LEFT, {120, -12}, {200, 48});
  Text* title = Label(caption, "hangar", key, 36, INK);
  title->alignment = TextAnchor::MiddleLeft;
  RectTransform* count = Place("Level", row, TOP_LEFT, {120 + BAR.x - 96, -12}, {96, 48});
  Text* level = FixedLabel(count, "1/5", 34, INK_SOFT, false);
  level->alignment = TextAnchor::MiddleRight;

  RectTransform* frame = Place("Bar", row, BOTTOM_LEFT, {120, 20}, BAR);
  AddImage(frame, UiKit::Picture("ui/bar_frame", BAR), false)->raycastTarget = false;
  Image* next = BarFill(frame, "Next", NEXT_TINT);
  Image* bar = BarFill(frame, "Fill", Color::white());

  RectTransform* press = Place("Upgrade", row, {1, 0.5f}, {-14, 0}, {208, 92});
  Image* face = AddImage(press, UiKit::ButtonSprite("green"), true);
  auto* button = press->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  RectTransform* priceBox = Place("Price", press, CENTRE, {24, 4}, {110, 54});
  Text* price = NumberText(priceBox, 40);
  // The coin mark sits just left of the price, whatever its width.
  RectTransform* coin = Place("Coin", priceBox, {0, 0.5f}, {-6, 0}, {46, 46});
  coin->pivot = {1, 0.5f};
  AddImage(coin, UiKit::Icon("icon_coin", 46), false)->raycastTarget = false;
  return {price, level, button, bar, next};
}

/// The upgrade panel of the selected tank and its controller, at the top of the right column.
void BuildUpgradePanel(RectTransform* root) {
  RectTransform* panel = Place("Upgrade Panel", root, TOP_LEFT, {1180, -140}, PANEL);
  AddImage(panel, UiKit::Panel(), true)->raycastTarget = false;
  auto* upgrades = panel->gameObject()->AddComponent<UpgradeTanks>();
  Label(Place("Title", panel, TOP, {0, -16}, {620, 60}), "hangar", "upgrades", 46, INK);

  UpgradeRow power = BuildUpgradeRow(panel, "Power", "power", "icon_upgrade_power", -82);
  UpgradeRow engine = BuildUpgradeRow(panel, "Engine", "engine", "icon_upgrade_engine", -204);
  UpgradeRow armor = BuildUpgradeRow(panel, "Armor", "armor", "icon_upgrade_armor", -326);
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
}

// ---- The garage --------------------------------------------------------------------------

/// The most canvas units per world unit the garage is shown at; a tank too big for its place at
/// this scale is shown smaller, the garage around it keeping its look. The camera is framed so
/// that the world origin, the middle of the tank's place on the floor, falls on TANK_SPOT.
constexpr float GARAGE_SCALE = 170;
constexpr Vector2 TANK_SPOT{590, 640};  // canvas units from the top left
/// How far the tank may reach from its spot: either way on x, and up from the floor.
constexpr Vector2 TANK_ROOM{470, 404};
constexpr Vector2 CANVAS{1920, 1080};
constexpr float FLOOR_WIDTH = 40;
constexpr Color GARAGE_WALL = Color::FromBytes(77, 93, 112);

/// Pictures made while it lives are drawn at the density the garage shows them at, which is
/// closer than the battle's: the tank and the room stay sharp.
class GarageDensity {
 public:
  explicit GarageDensity(float scale) {
    ArtLibrary::SetPixelsPerUnit(static_cast<float>(RenderSystem::outputHeight()) * scale /
                                 CANVAS.y);
  }
  ~GarageDensity() { ArtLibrary::SetPixelsPerUnit(0); }
  GarageDensity(const GarageDensity&) = delete;
  GarageDensity& operator=(const GarageDensity&) = delete;
};

/// The camera and the garage picture, framed together.
struct Garage {
  Ref<Camera> camera;
  Ref<SpriteRenderer> room;
};

/// Shows the garage at this many canvas units per world unit, its floor line on the world's.
void FrameGarage(const Garage& garage, float scale) {
  Camera* cam = garage.camera.get();
  SpriteRenderer* picture = garage.room.get();
  if (!cam || !picture) return;
  float half = CANVAS.y / 2 / scale;
  cam->orthographicSize = half;
  cam->transform()->SetLocalPosition(
      {(CANVAS.x / 2 - TANK_SPOT.x) / scale, (TANK_SPOT.y - CANVAS.y / 2) / scale, -20});
  Vector2 pivot{TANK_SPOT.x / CANVAS.x, 1 - TANK_SPOT.y / CANVAS.y};
  GarageDensity density(scale);
  picture->sprite = ArtLibrary::GetSprite("garage/garage", 2 * half, pivot);
  picture->size = {2 * half * CANVAS.x / CANVAS.y, 2 * half};
}

/// The camera over the garage interior: back wall, lamps and the floor the tank stands on.
Garage BuildGarageRoom() {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag(Camera::MAIN_CAMERA_TAG);
  auto* cam = camGo->AddComponent<Camera>();
  cam->backgroundColor = GARAGE_WALL;
  camGo->AddComponent<AudioListener>();

  GameObject* room = GameObject::Create("Garage");
  auto* picture = room->AddComponent<SpriteRenderer>();
  picture->sortingLayerName = "Background";
  Garage garage{cam, picture};
  FrameGarage(garage, GARAGE_SCALE);

  GameObject* floor = GameObject::Create("Floor");
  floor->layer = std::max(0, LayerMask::NameToLayer(BattleLayers::GROUND));
  floor->SetTag(Tags::PLATFORM);
  auto* box = floor->AddComponent<BoxCollider2D>();
  box->SetSize({FLOOR_WIDTH, 1});
  box->SetOffset({0, -0.5f});
  box->friction = 0.8f;
  return garage;
}

/// Canvas units per world unit at which the tank fills its place without leaving it.
float FitScale(const GameObject* tank) {
  Bounds all;
  for (const SpriteRenderer* r : tank->GetComponentsInChildren<SpriteRenderer>()) {
    Bounds b = r->bounds();
    if (b.empty()) continue;
    all.Encapsulate(b.min);
    all.Encapsulate(b.max);
  }
  if (all.empty()) return GARAGE_SCALE;
  float reach = std::max({-all.min.x, all.max.x, 0.01f});
  float height = std::max(all.max.y, 0.01f);
  return std::min({GARAGE_SCALE, TANK_ROOM.x / reach, TANK_ROOM.y / height});
}

/// The selected tank as the battle builds it, standing on its tracks on the floor, its health
/// bar put away; the garage is framed to the tank's size.
GameObject* StandTank(const Garage& garage, int index) {
  const auto& items = Catalogues::Shared().Tank_DB.tankDataItems;
  if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
  const TankDataItem& tank = items[static_cast<size_t>(index)];
  const TankArtIndex& arts = TankArtIndex::Shared();
  std::string set = tank.look.artSet;
  if (set.empty() && static_cast<size_t>(index) < arts.player().size())
    set = arts.player()[static_cast<size_t>(index)].set;
  const TankArt* art = arts.Find("player", set);
  if (!art || !Templates::Exists(tank.tankTemplate)) return nullptr;
  float lift = -art->trackBottom / TankAssembler::PIXELS_PER_UNIT + 0.02f;
  GameObject* built = nullptr;
  {
    GarageDensity density(GARAGE_SCALE);
    built = Instantiate(tank.tankTemplate, Vector3{0, lift, 0}, 0);
  }
  if (!built) return nullptr;
  if (HealthBar* bar = built->GetComponentInChildren<HealthBar>(true))
    bar->gameObject()->SetActive(false);
  FrameGarage(garage, FitScale(built));
  return built;
}

/// The garage, the tank on its floor and the plate above it that the roster writes the tank's
/// name on.
void BuildGarage(RectTransform* root) {
  Garage garage = BuildGarageRoom();
  auto* stand = root->gameObject()->AddComponent<HangarTankStand>();
  stand->buildTank = [garage](int index) { return StandTank(garage, index); };
  RectTransform* plate =
      Place("Tank Name Plate", root, TOP_LEFT, {TANK_SPOT.x - 260, -140}, {520, 76});
  AddImage(plate, UiKit::ButtonSprite("grey"), true)->raycastTarget = false;
}

// ---- Rewards -----------------------------------------------------------------------------

constexpr float REWARD_X = 40;
constexpr Vector2 REWARD_BUTTON{180, 120};
constexpr float REWARD_TOPS[] = {150, 295, 440};
constexpr float FLYING_ICON = 56;

std::shared_ptr<AnimatorController> PulseController() {
  return UiKit::PulseForever(0.06f, 1.1f);
}

/// A reward button of the left column: the video badge first (the controller shows it only
/// while a video is ready), then the icon and the amount.
Button* RewardButton(const char* name, RectTransform* root, float top, const char* colour,
                     const char* icon, const std::string& amount, Text** amountLabel) {
  RectTransform* rt = Place(name, root, TOP_LEFT, {REWARD_X, -top}, REWARD_BUTTON);
  Image* face = AddImage(rt, UiKit::ButtonSprite(colour), true);
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  RectTransform* badge = Place("Video Badge", rt, TOP_RIGHT, {18, 18}, {58, 58});
  AddImage(badge, UiKit::Icon("icon_video", 58), false)->raycastTarget = false;
  AddImage(Place("Icon", rt, {0, 0.5f}, {14, 4}, {68, 68}), UiKit::Icon(icon, 68), false)
      ->raycastTarget = false;
  Text* label = FixedLabel(Place("Amount", rt, {1, 0.5f}, {-12, 4}, {86, 60}), amount, 44,
                           Color::white(), true);
  if (amountLabel) *amountLabel = label;
  return button;
}

/// One flying icon, kept inactive: the controller copies it for every coin or diamond.
GameObject* FlyingIcon(const char* name, RectTransform* root, const char* icon) {
  RectTransform* rt = Place(name, root, CENTRE, {0, 0}, {FLYING_ICON, FLYING_ICON});
  AddImage(rt, UiKit::Icon(icon, FLYING_ICON), false)->raycastTarget = false;
  rt->gameObject()->SetActive(false);
  return rt->gameObject();
}

/// Where the icons fly: the balance counter's icon, or the top right corner without one.
Transform* BalanceTarget(RectTransform* root, const char* counter, float fromRight) {
  if (Transform* icon = root->Find(std::string(counter) + "/Icon")) return icon;
  return Place(counter, root, TOP_RIGHT, {-fromRight, -60}, {1, 1});
}

/// The coins, diamonds and gift buttons at the left edge.
void BuildRewards(RectTransform* root, HangarManager* hangar) {
  Text* coins = nullptr;
  hangar->buttonGetCoins =
      RewardButton("Coins Video", root, REWARD_TOPS[0], "orange", "icon_coin", "+15", &coins);
  hangar->coinsForAd = coins;
  hangar->buttonGetDiamonds =
      RewardButton("Diamonds Video", root, REWARD_TOPS[1], "blue", "icon_diamond",
                   "+" + std::to_string(HangarManager::DIAMONDS_REWARD), nullptr);

  RectTransform* gift =
      Place("Gift Box", root, TOP_LEFT, {REWARD_X, -REWARD_TOPS[2]}, REWARD_BUTTON);
  Image* face = AddImage(gift, UiKit::ButtonSprite("green"), true);
  auto* giftButton = gift->gameObject()->AddComponent<Button>();
  giftButton->targetGraphic = face;
  AddImage(Place("Icon", gift, CENTRE, {0, 4}, {96, 96}), UiKit::Icon("icon_gift", 96), false)
      ->raycastTarget = false;
  gift->gameObject()->AddComponent<Animator>()->runtimeAnimatorController = PulseController();
  Ref<HangarManager> target = hangar;
  giftButton->onClick.AddListener([target] {
    if (HangarManager* h = target.get()) h->OpenOfferBox();
  });
  hangar->offerBoxButton = gift->gameObject();

  hangar->coinTemplate = FlyingIcon("Flying Coin", root, "icon_coin");
  hangar->diamondTemplate = FlyingIcon("Flying Diamond", root, "icon_diamond");
  hangar->coinTarget = BalanceTarget(root, "Header/Coins", 300);
  hangar->diamondTarget = BalanceTarget(root, "Header/Diamonds", 80);
}

/// The gift-box offer: a dimmed screen with a panel, the gift, the offer, Watch and Close.
void BuildOfferBox(RectTransform* root, HangarManager* hangar) {
  RectTransform* screen = CreateUIObject("Offer Box Screen", root);
  screen->StretchToParent();
  AddImage(screen, nullptr, false, Color{0.04f, 0.06f, 0.1f, 0.62f});  // catches the taps
  RectTransform* panel = Place("Panel", screen, CENTRE, {0, 0}, {760, 640});
  AddImage(panel, UiKit::Panel(), true)->raycastTarget = false;
  Label(Place("Title", panel, TOP, {0, -26}, {600, 72}), "hangar", "gift_box_title", 56, INK);
  RectTransform* glow = Place("Rays", panel, TOP, {0, -90}, {300, 300});
  AddImage(glow, UiKit::Picture("ui/rays", {300, 300}), false)->raycastTarget = false;
  RectTransform* box = Place("Gift", panel, TOP, {0, -130}, {220, 220});
  AddImage(box, UiKit::Icon("icon_gift", 220), false)->raycastTarget = false;
  box->gameObject()->AddComponent<Animator>()->runtimeAnimatorController = PulseController();
  // Two lines where the language needs them.
  Text* offer = Label(Place("Offer", panel, TOP, {0, -362}, {660, 104}), "hangar", "gift_box_offer",
                      40, INK_SOFT);
  offer->wrapping = true;

  Ref<HangarManager> target = hangar;
  Button* watch = TextButton("Watch", panel, BOTTOM, {0, 40}, {440, 120}, "green", "common",
                             "watch_video", "icon_video");
  watch->onClick.AddListener([target] {
    if (HangarManager* h = target.get()) h->ShowVideoOpenGiftBox();
  });
  Button* close = IconButton("Close", panel, TOP_RIGHT, {30, 30}, 96, "grey", "icon_close");
  close->onClick.AddListener([target] {
    if (HangarManager* h = target.get()) h->CloseOfferBox();
  });
  AddCancelButton(screen, close);
  screen->gameObject()->SetActive(false);
  hangar->offerBoxScreen = screen->gameObject();
}

// ---- The way out -------------------------------------------------------------------------

/// The next battle's caption beside the big Play button, at the foot of the right column.
void BuildPlayArea(RectTransform* root, const GlobalManager* global, HangarManager* hangar) {
  RectTransform* caption = Place("Battle Panel", root, TOP_LEFT, {1180, -860}, {330, 180});
  AddImage(caption, UiKit::Panel(), true)->raycastTarget = false;
  BattleCaption(caption, global, {0, -22});

  Ref<HangarManager> target = hangar;
  Button* play = TextButton("Play", root, TOP_LEFT, {1530, -860}, {350, 180}, "green", "menus",
                            "play", "icon_play");
  play->onClick.AddListener([target] {
    if (HangarManager* h = target.get()) h->ButtonPlay();
  });
  play->defaultFocus = true;
}

}  // namespace

void BuildHangar() {
  LongLivedHolders holders = EnsureLongLivedHolders();
  const GlobalManager* global = holders.global;
  RectTransform* root = BuildCanvas("Hangar Canvas");
  BuildGarage(root);
  auto* hangar = root->gameObject()->AddComponent<HangarManager>();
  Ref<HangarManager> target = hangar;

  HeaderUI* header = BuildHeaderBar(root);
  Button* back = IconButton("Back", root, TOP_LEFT, {36, -28}, 112, "grey", "icon_home");
  back->onClick.AddListener([target] {
    if (HangarManager* h = target.get()) h->ButtonBack();
  });
  AddScreenBack(root, back);

  BuildRewards(root, hangar);
  BuildUpgradePanel(root);
  BuildTankRoster(root);
  BuildBoosterCells(root);
  BuildPlayArea(root, global, hangar);
  BuildOfferBox(root, hangar);
  BuildBoosterWindow(root);
  BuildSettingsWindow(root, header);
  BuildShopWindow(root, header);
  BuildNotEnoughWindow(root, VideoRewardPayer::Scene);
  BuildLootBoxWindow(root, header);
  BuildLevelUpWindow(root, header);
  BuildDailyRewardsWindow(root, header);
  hangar->crossFade = CrossFade::Build(root);
}
