#include "content/battle_hud.h"

#include <memory>
#include <string>

#include "battle/enemy_arcade_spawner.h"
#include "battle/game_manager_cs.h"
#include "battle/hud/arcade_score.h"
#include "battle/hud/battle_controls.h"
#include "battle/hud/ui_manager.h"
#include "content/battle_scene.h"
#include "content/cross_fade.h"
#include "content/end_panels.h"
#include "content/ui_kit.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/animator.h"
#include "platform/ui/animator_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_anchor.h"
#include "services/applovin_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"

using namespace UiKit;

namespace {

constexpr const char* CELL_TEMPLATE = "battle/booster_cell";
constexpr const char* COIN_TEMPLATE = "battle/flying_coin";
constexpr Vector2 BOTTOM_LEFT{0, 0}, BOTTOM_RIGHT{1, 0}, TOP_LEFT{0, 1}, TOP_RIGHT{1, 1};
constexpr Vector2 CENTRE{0.5f, 0.5f}, BOTTOM{0.5f, 0}, TOP{0.5f, 1};
constexpr Color SHADE{0.05f, 0.07f, 0.10f, 0.55f};
constexpr float CELL = 136;
// The canvas units the battle HUD needs: the drive arrows, the booster row and the gun block
// side by side along the bottom, and the top row over the bottom one.
constexpr float HUD_MIN_WIDTH = 1500, HUD_MIN_HEIGHT = 1000;
/// The coin counter's top right corner, from the overlay's; the middle of its icon, likewise
/// (the icon is 60 wide, 14 in from the left of the 270 x 84 box).
constexpr Vector2 COINS_AT{-330, -28};
constexpr Vector2 COIN_ICON_CENTRE{COINS_AT.x - 270 + 14 + 30, COINS_AT.y - 42 + 2};

std::string Say(const char* key) {
  return LocalizationSettings::GetLocalizedString("battle", key);
}

Text* Label(Transform* parent, const std::string& text, int size, Color color, bool bold = true) {
  Text* t = AddLabel(parent, "Label", size, color, bold);
  t->text = text;
  t->wrapping = false;
  return t;
}

/// White text with a dark outline, readable over any backdrop.
Text* OutlinedLabel(Transform* parent, const std::string& text, int size) {
  Text* t = Label(parent, text, size, Color::white());
  t->outline = true;
  t->outlineColor = INK;
  t->outlineWidth = 3;
  return t;
}

Button* AddButton(RectTransform* rt, SpritePtr sprite, bool sliced) {
  Image* img = AddImage(rt, std::move(sprite), sliced);
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = img;
  return button;
}

/// A round control with an icon; returns its button.
Button* IconButton(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, float size,
                   const std::string& colour, const std::string& icon) {
  RectTransform* rt = Place(name, parent, anchor, pos, {size, size});
  Button* button = AddButton(rt, ButtonSprite(colour), true);
  float inner = size * 0.6f;
  Image* glyph =
      AddImage(Place("Icon", rt, CENTRE, {0, 2}, {inner, inner}), Icon(icon, inner), false);
  glyph->raycastTarget = false;
  return button;
}

/// A wide text button of the panels.
Button* TextButton(const char* name, Transform* parent, Vector2 pos, const std::string& colour,
                   const std::string& text, UIManager* ui, void (UIManager::*action)()) {
  RectTransform* rt = Place(name, parent, CENTRE, pos, {440, 104});
  Button* button = AddButton(rt, ButtonSprite(colour), true);
  // Longer words (Russian) shrink to fit inside the rim.
  Text* label = OutlinedLabel(Place("Text", rt, CENTRE, {0, 4}, {392, 76}), text, 40);
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 22;
  label->resizeTextMaxSize = 40;
  Ref<UIManager> target = ui;
  button->onClick.AddListener([target, action] {
    if (UIManager* u = target.get()) (u->*action)();
  });
  return button;
}

/// A shaded full-screen panel with a centred box and a title; returns the box.
RectTransform* Dialog(const char* name, Transform* root, const std::string& title, float height,
                      GameObject** panelOut) {
  RectTransform* panel = CreateUIObject(name, root);
  panel->StretchToParent();
  AddImage(panel, nullptr, false, SHADE)->preserveAspect = false;
  RectTransform* box = Place("Box", panel, CENTRE, {0, 0}, {620, height});
  AddImage(box, Panel(), true);
  RectTransform* head = Place("Title", box, TOP, {0, -34}, {560, 80});
  Label(head, title, 52, INK);
  *panelOut = panel->gameObject();
  return box;
}

std::shared_ptr<AnimatorController> LevelTitleController() {
  auto c = std::make_shared<AnimatorController>();
  AnimationClip pop;
  pop.name = "Pop";
  pop.tracks.push_back(AnimationClip::Scale(0.6f, 1, 0.35f, Ease::OutBack));
  AnimationClip out;
  out.name = "Out";
  out.tracks.push_back(AnimationClip::Fade(1, 0, 0.3f, Ease::InQuad));
  out.tracks.push_back(AnimationClip::Scale(1, 1.25f, 0.3f, Ease::InQuad));
  c->clips = {pop, out};
  c->defaultState = "Shown";
  c->states = {{"Shown", "Pop", 1}, {"Gone", "Out", 1}};
  c->transitions = {{"", "Gone", {{AnimatorCondition::Kind::Trigger, "End"}}, false, 1}};
  return c;
}

/// Cell of the booster row: 0 frame, 1 icon, 2 rewarded-video marker, 3 timer.
GameObject* BuildBoosterCell() {
  RectTransform* rt = CreateUIObject("Booster Cell");
  rt->sizeDelta = {CELL, CELL};
  Image* hit = AddImage(rt, nullptr, false, Color{1, 1, 1, 0});
  hit->preserveAspect = false;
  auto* button = rt->gameObject()->AddComponent<Button>();

  RectTransform* frame = CreateUIObject("Frame", rt);
  frame->StretchToParent();
  Image* frameImage = AddImage(frame, ButtonSprite("grey"), true);
  frameImage->raycastTarget = false;
  button->targetGraphic = frameImage;

  float icon = CELL * 0.66f;
  AddImage(Place("Icon", rt, CENTRE, {0, 2}, {icon, icon}), nullptr, false)->raycastTarget = false;

  RectTransform* marker = Place("Video", rt, TOP_RIGHT, {14, 14}, {56, 56});
  AddImage(marker, Icon("icon_video", 56), false)->raycastTarget = false;

  RectTransform* timer = CreateUIObject("Timer", rt);
  timer->StretchToParent();
  Image* dim = AddImage(timer, ButtonSprite("grey"), true, Color{0.1f, 0.12f, 0.16f, 0.7f});
  dim->raycastTarget = false;
  OutlinedLabel(timer, "", 60);
  return rt->gameObject();
}

/// Drive arrows on one side, aim arrows and the fire dial on the other; mirrored for layout 2.
GameObject* BuildControls(const char* name, Transform* parent, bool driveLeft, BattleControls* keys,
                          Ref<Image>* dial) {
  RectTransform* layout = CreateUIObject(name, parent);
  layout->StretchToParent();
  keys->onScreenButtons.push_back(layout->gameObject()->AddComponent<CanvasGroup>());
  Vector2 driveCorner = driveLeft ? BOTTOM_LEFT : BOTTOM_RIGHT;
  Vector2 gunCorner = driveLeft ? BOTTOM_RIGHT : BOTTOM_LEFT;
  float d = driveLeft ? 1.0f : -1.0f;  // away from the drive corner

  auto hold = [keys](const char* control, Button* b) { keys->holdButtons.push_back({control, b}); };
  hold("Left", IconButton("Left", layout, driveCorner, {d > 0 ? 48.0f : -256.0f, 48}, 190, "blue",
                          "icon_arrow_left"));
  hold("Right", IconButton("Right", layout, driveCorner, {d > 0 ? 256.0f : -48.0f, 48}, 190, "blue",
                           "icon_arrow_right"));

  float g = -d;  // away from the gun corner
  RectTransform* fire = Place("Fire", layout, gunCorner, {48 * g, 48}, {250, 250});
  Button* fireButton = AddButton(fire, Picture("ui/button_fire", {250, 250}), false);
  hold("Fire", fireButton);
  RectTransform* dialRt = CreateUIObject("Reload", fire);
  dialRt->StretchToParent();
  // The button's own picture, darkened: the sweep keeps the button's round shape.
  Image* fill =
      AddImage(dialRt, Picture("ui/button_fire", {250, 250}), false, Color{0, 0, 0, 0.5f});
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  fill->fillOrigin = Image::Origin360Top;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  *dial = fill;

  float aimX = (48 + 250 + 28) * g;
  hold("Up", IconButton("Up", layout, gunCorner, {aimX, 190}, 150, "green", "icon_arrow_up"));
  hold("Down", IconButton("Down", layout, gunCorner, {aimX, 24}, 150, "green", "icon_arrow_down"));
  return layout->gameObject();
}

/// A counter box: icon, then the number growing to the right.
Text* Counter(const char* name, Transform* parent, Vector2 pos, const std::string& icon) {
  RectTransform* box = Place(name, parent, TOP_RIGHT, pos, {270, 84});
  AddImage(box, ButtonSprite("grey"), true)->raycastTarget = false;
  AddImage(Place("Icon", box, {0, 0.5f}, {14, 2}, {60, 60}), Icon(icon, 60), false);
  RectTransform* number = Place("Count", box, {0, 0.5f}, {88, 2}, {160, 64});
  Text* t = AddLabel(number, "Value", 42, Color::white(), true, 3);
  t->outline = true;
  t->outlineColor = INK;
  t->wrapping = false;
  return t;
}

/// One coin that flies from a wreck to the coin counter.
GameObject* BuildFlyingCoin() {
  RectTransform* rt = CreateUIObject("Flying Coin");
  rt->sizeDelta = {64, 64};
  AddImage(rt, Icon("icon_coin", 64), false)->raycastTarget = false;
  return rt->gameObject();
}

void RegisterCellTemplate() {
  if (!Templates::Exists(CELL_TEMPLATE)) Templates::Register(CELL_TEMPLATE, BuildBoosterCell);
  if (!Templates::Exists(COIN_TEMPLATE)) Templates::Register(COIN_TEMPLATE, BuildFlyingCoin);
}

/// The arcade score at the top centre: the kills, then the wave.
void BuildArcadeScore(RectTransform* panel) {
  RectTransform* box = Place("Arcade Score", panel, TOP, {0, -28}, {560, 84});
  AddImage(box, ButtonSprite("grey"), true)->raycastTarget = false;
  auto* score = box->gameObject()->AddComponent<ArcadeScore>();
  auto half = [&](const char* name, float x, const char* icon, const char* caption) {
    RectTransform* part = Place(name, box, {0, 0.5f}, {x, 2}, {270, 72});
    AddImage(Place("Icon", part, {0, 0.5f}, {8, 0}, {58, 58}), Icon(icon, 58), false)
        ->raycastTarget = false;
    Text* label = Label(Place("Caption", part, {0, 0.5f}, {74, 0}, {120, 60}), Say(caption), 30,
                        Color::white());
    label->alignment = TextAnchor::MiddleLeft;
    label->outline = true;
    label->outlineColor = INK;
    label->outlineWidth = 2;
    label->resizeTextForBestFit = true;
    label->resizeTextMaxSize = 30;
    label->resizeTextMinSize = 18;
    Text* number = OutlinedLabel(Place("Count", part, {0, 0.5f}, {196, 0}, {70, 64}), "0", 42);
    number->alignment = TextAnchor::MiddleLeft;
    return number;
  };
  score->textKills = half("Kills", 12, "icon_arcade", "kills");
  score->textWave = half("Wave", 290, "icon_star", "wave");
  if (GameObject* spawner = GameObject::Find("Enemy Arcade Spawner"))
    score->spawner = spawner->GetComponent<EnemyArcadeSpawner>();
}

}  // namespace

GameObject* BuildBattleHud(GlobalManager* global) {
  if (!global) global = GlobalManager::Instance.get();
  RegisterCellTemplate();
  LocalizationSettings::EnsureLoaded();
  if (!EventSystem::current() && !GameObject::Find("Event System"))
    GameObject::Create("Event System")->AddComponent<EventSystem>();
  if (!ApplovinManager::instance)
    GameObject::Create("ApplovinManager")->AddComponent<ApplovinManager>();

  RectTransform* rootRt = CreateUIObject("Battle HUD");
  GameObject* root = rootRt->gameObject();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 10;
  // The HUD keeps the reference height, so its corners hold the same size on every wide
  // screen; a narrow or portrait window shrinks it until the bottom row fits side by side.
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 1;
  scaler->minimumSize = {HUD_MIN_WIDTH, HUD_MIN_HEIGHT};
  auto* ui = root->AddComponent<UIManager>();
  auto* keys = root->AddComponent<BattleControls>();
  keys->ui = ui;
  ui->boosterCellTemplate = Templates::Find(CELL_TEMPLATE);

  // The playing HUD.
  RectTransform* panel = CreateUIObject("UI Panel", rootRt);
  panel->StretchToParent();
  ui->uiPanel = panel->gameObject();
  ui->uiControls_1 = BuildControls("Controls 1", panel, true, keys, &ui->uiFireRadialImage);
  ui->uiControls_2 = BuildControls("Controls 2", panel, false, keys, &ui->uiFireRadialImage2);

  ui->textCoins = Counter("Coins", panel, COINS_AT, "icon_coin");
  ui->textDiamonds = Counter("Diamonds", panel, {-36, -28}, "icon_diamond");

  Button* pause = IconButton("Pause", panel, TOP_LEFT, {36, -28}, 112, "orange", "icon_pause");
  Ref<UIManager> uiRef = ui;
  pause->onClick.AddListener([uiRef] {
    if (UIManager* u = uiRef.get()) u->Pause();
  });

  RectTransform* row = Place("Boosters", panel, BOTTOM, {0, 36}, {3 * CELL + 2 * 24, CELL});
  auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 24;
  layout->childAlignment = TextAnchor::MiddleCenter;
  ui->content = row;

  RectTransform* boss = Place("Boss Label", panel, TOP, {0, -150}, {420, 96});
  AddImage(boss, ButtonSprite("orange"), true)->raycastTarget = false;
  AddImage(Place("Icon", boss, {0, 0.5f}, {18, 2}, {70, 70}), Icon("icon_boss", 70), false);
  RectTransform* bossText = Place("Text", boss, {1, 0.5f}, {-24, 2}, {300, 80});
  OutlinedLabel(bossText, Say("boss"), 46);
  boss->gameObject()->SetActive(false);
  ui->bossLabel = boss->gameObject();

  // Where the kill coins land: the middle of the coin counter's icon. The coins fly in a layer
  // over the whole overlay, and the target's position counts in its parent, so the marker stands
  // on the playing HUD (which covers the overlay too), not inside the counter.
  RectTransform* coinTarget = Place("Coin Target", panel, TOP_RIGHT, COIN_ICON_CENTRE, {1, 1});
  coinTarget->pivot = CENTRE;

  // Layers the kill coins fly on, one per control layout.
  for (int i = 0; i < 2; ++i) {
    RectTransform* coins = CreateUIObject(i == 0 ? "Coins Layer 1" : "Coins Layer 2", rootRt);
    coins->StretchToParent();
    if (GameObject* managerGo = GameObject::Find(BattleScene::GAME_MANAGER))
      if (auto* manager = managerGo->GetComponent<GameManagerCS>()) {
        (i == 0 ? manager->canvas : manager->canvas_2) = coins;
        manager->animatedCoinTemplate = Templates::Find(COIN_TEMPLATE);
        manager->animatedCoinTarget = coinTarget;
      }
  }

  // Pause, end and repair panels.
  GameObject* pausePanel = nullptr;
  RectTransform* pauseBox = Dialog("Pause Panel", rootRt, Say("pause"), 560, &pausePanel);
  TextButton("Resume", pauseBox, {0, 80}, "green", Say("resume"), ui, &UIManager::Resume);
  TextButton("Restart", pauseBox, {0, -40}, "blue", Say("restart"), ui, &UIManager::Restart);
  TextButton("Main Menu", pauseBox, {0, -160}, "grey", Say("main_menu"), ui,
             &UIManager::GoToMainMenu);
  ui->pausePanel = pausePanel;

  bool arcade = global && global->selectGameMode == GlobalManager::GameMode::Arcade;
  if (arcade) BuildArcadeScore(panel);
  GameObject* endPanel = BuildEndGamePanel(rootRt, ui, Templates::Find(COIN_TEMPLATE), arcade);
  ui->endGamePanel = endPanel;
  GameObject* repairPanel = BuildRepairPanel(rootRt, endPanel);
  ui->tankRepairPanel = repairPanel;

  // The level title and the cross-fade over everything.
  RectTransform* title = Place("Level Title", rootRt, CENTRE, {0, 120}, {1000, 160});
  SmartArguments args;
  args.Set("level", global ? global->selectLevel : 1);
  ui->levelTitleText = OutlinedLabel(
      title,
      arcade ? Say("arcade_title")
             : LocalizationSettings::GetLocalizedString("battle", "level_title", args),
      96);
  auto* titleAnim = title->gameObject()->AddComponent<Animator>();
  titleAnim->runtimeAnimatorController = LevelTitleController();
  ui->levelTextAnim = titleAnim;

  ui->crossFade = CrossFade::Build(rootRt);
  // Drawn above the title: the title shows through once the fade clears.
  title->SetAsLastSibling();

  pausePanel->SetActive(false);
  endPanel->SetActive(false);
  repairPanel->SetActive(false);
  return root;
}
