#include "content/end_panels.h"

#include <memory>
#include <string>
#include <utility>

#include "battle/hud/balance_counter.h"
#include "battle/hud/ui_end_game.h"
#include "battle/hud/ui_manager.h"
#include "battle/hud/ui_repair_tank.h"
#include "content/menu_kit.h"
#include "content/ui_kit.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/animator.h"
#include "platform/ui/animator_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/post_to_leaderboard.h"

using namespace UiKit;
using MenuKit::BOTTOM;
using MenuKit::CENTRE;
using MenuKit::TOP;
using MenuKit::TOP_RIGHT;

namespace {

constexpr const char* TABLE = "battle";
constexpr Color SHADE{0.04f, 0.06f, 0.10f, 0.62f};
/// The warm inset of the panel's rows.
constexpr Color ROW{0.80f, 0.70f, 0.52f, 0.30f};
constexpr Vector2 LEFT_MIDDLE{0, 0.5f}, RIGHT_MIDDLE{1, 0.5f};

// --- pieces ----------------------------------------------------------------------------------

/// A full-screen panel that darkens the battle behind it.
RectTransform* ShadedPanel(const char* name, Transform* root) {
  RectTransform* panel = CreateUIObject(name, root);
  panel->StretchToParent();
  AddImage(panel, nullptr, false, SHADE)->preserveAspect = false;
  return panel;
}

/// A rounded box that pops up when its panel opens.
RectTransform* PopBox(Transform* panel, Vector2 pos, Vector2 size) {
  RectTransform* box = Place("Box", panel, CENTRE, pos, size);
  AddImage(box, Panel(), true);
  auto c = std::make_shared<AnimatorController>();
  AnimationClip pop;
  pop.name = "Pop";
  pop.tracks.push_back(AnimationClip::Scale(0.82f, 1, 0.32f, Ease::OutBack));
  pop.tracks.push_back(AnimationClip::Fade(0, 1, 0.18f, Ease::OutQuad));
  c->clips = {pop};
  c->defaultState = "Shown";
  c->states = {{"Shown", "Pop", 1}};
  box->gameObject()->AddComponent<Animator>()->runtimeAnimatorController = c;
  return box;
}

/// A title banner across the top edge of a box, with its text from the battle table.
GameObject* Ribbon(const char* name, Transform* parent, Vector2 pos, float width,
                   const std::string& colour, const std::string& key) {
  RectTransform* rt = Place(name, parent, CENTRE, pos, {width, 152});
  AddImage(rt, UiSprite("ui/ribbon_" + colour, {512, 152}, 112, 40, 112, 40), true)->raycastTarget =
      false;
  // The band stands 12 units above the picture's middle (the tails hang below it).
  RectTransform* text = Place("Title", rt, CENTRE, {0, 14}, {width - 250, 84});
  MenuKit::OutlinedLabel(text, TABLE, key, 66);
  return rt->gameObject();
}

/// A coin or diamond balance at the top right, where the playing HUD shows it.
BalanceCounter* Balance(const char* name, Transform* parent, Vector2 pos, const std::string& icon,
                        BalanceCounter::Currency currency) {
  RectTransform* box = Place(name, parent, TOP_RIGHT, pos, {270, 84});
  AddImage(box, ButtonSprite("grey"), true)->raycastTarget = false;
  // The icon comes first: the double-coins offer flies its coins to it.
  AddImage(Place("Icon", box, LEFT_MIDDLE, {14, 2}, {60, 60}), Icon(icon, 60), false)
      ->raycastTarget = false;
  RectTransform* number = Place("Count", box, LEFT_MIDDLE, {88, 2}, {160, 64});
  Text* t = MenuKit::FixedLabel(number, "", 42, Color::white(), true);
  auto* counter = box->gameObject()->AddComponent<BalanceCounter>();
  counter->currency = currency;
  counter->label = t;
  return counter;
}

/// A row of the box: a caption on the left, an icon and a big number on the right.
Text* StatRow(const char* name, Transform* column, const std::string& key,
              const std::string& icon) {
  RectTransform* row = Place(name, column, CENTRE, {0, 0}, {780, 104});
  AddImage(row, ButtonSprite("grey"), true, ROW)->raycastTarget = false;
  RectTransform* caption = Place("Caption", row, LEFT_MIDDLE, {40, 2}, {440, 64});
  Text* c = MenuKit::Label(caption, TABLE, key, 42, INK);
  c->alignment = TextAnchor::MiddleLeft;
  AddImage(Place("Icon", row, RIGHT_MIDDLE, {-196, 2}, {76, 76}), Icon(icon, 76), false)
      ->raycastTarget = false;
  RectTransform* number = Place("Value", row, LEFT_MIDDLE, {608, 2}, {150, 80});
  Text* n = MenuKit::FixedLabel(number, "0", 62, INK, false);
  n->alignment = TextAnchor::MiddleLeft;
  return n;
}

/// A navigation button of the end panel bound to one of UIManager's ways out.
Button* NavButton(const char* name, Transform* box, Vector2 pos, const std::string& colour,
                  const std::string& key, const std::string& icon, UIManager* ui,
                  void (UIManager::*action)()) {
  Button* button =
      MenuKit::TextButton(name, box, CENTRE, pos, {420, 116}, colour, TABLE, key, icon);
  Ref<UIManager> target = ui;
  button->onClick.AddListener([target, action] {
    if (UIManager* u = target.get()) (u->*action)();
  });
  return button;
}

/// A star picture at pos inside parent.
GameObject* Star(const char* name, Transform* parent, Vector2 pos, float size, bool empty) {
  RectTransform* rt = Place(name, parent, CENTRE, pos, {size, size});
  AddImage(rt, Icon(empty ? "icon_star_empty" : "icon_star", size), false)->raycastTarget = false;
  return rt->gameObject();
}

struct StarSpot {
  const char* name;
  Vector2 pos;
  float size;
  float delay;
};
constexpr StarSpot STARS[] = {{"Star 1", {-185, -20}, 140, 0.30f},
                              {"Star 2", {0, 14}, 180, 0.55f},
                              {"Star 3", {185, -20}, 140, 0.80f}};

/// The stars pop in one after another, the panel having settled.
std::shared_ptr<AnimatorController> StarsController() {
  auto c = std::make_shared<AnimatorController>();
  AnimationClip pop;
  pop.name = "Pop";
  for (const StarSpot& s : STARS) {
    AnimationTrack grow = AnimationClip::Scale(0, 1, 0.38f, Ease::OutBack);
    grow.target = s.name;
    grow.start = s.delay;
    pop.tracks.push_back(grow);
  }
  c->clips = {pop};
  c->defaultState = "Shown";
  c->states = {{"Shown", "Pop", 1}};
  return c;
}

/// Light rays that turn slowly behind the stars.
std::shared_ptr<AnimatorController> RaysController() {
  AnimationClip turn;
  turn.name = "Turn";
  turn.loop = true;
  AnimationTrack spin;
  spin.kind = AnimationTrack::Kind::Rotate;
  spin.from = {0, 0};
  spin.to = {-360, 0};
  spin.duration = 24;
  turn.tracks.push_back(spin);
  turn.tracks.push_back(AnimationClip::Pulse(0.04f, 0.4f, 24));
  return AnimatorController::Playing(std::move(turn));
}

/// The seconds left pulse once a second.
std::shared_ptr<AnimatorController> TickController() {
  AnimationClip tick;
  tick.name = "Tick";
  tick.loop = true;
  tick.tracks.push_back(AnimationClip::Pulse(0.06f, 1, 1));
  return AnimatorController::Playing(std::move(tick));
}

/// A button of an offer: a coloured face with an icon (none for "") and a caption (on two lines
/// when it needs them), keeping room on its right for what it costs or pays. Returns the button;
/// *face is its picture.
Button* OfferButton(const char* name, Transform* parent, Vector2 pos, Vector2 size,
                    const std::string& colour, const std::string& icon, const std::string& key,
                    float roomRight, Image** face) {
  RectTransform* rt = Place(name, parent, CENTRE, pos, size);
  *face = AddImage(rt, ButtonSprite(colour), true);
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = *face;
  // The face's own tint shows whether a video is there; the button adds no dimming of its own.
  button->colors.disabledColor = Color::white();
  float iconSize = icon.empty() ? 0 : size.y * 0.62f;
  if (!icon.empty())
    AddImage(Place("Icon", rt, LEFT_MIDDLE, {22, 4}, {iconSize, iconSize}), Icon(icon, iconSize),
             false)
        ->raycastTarget = false;
  float left = icon.empty() ? 34 : 22 + iconSize + 14;
  RectTransform* caption =
      Place("Caption", rt, LEFT_MIDDLE, {left, 4}, {size.x - left - roomRight - 18, size.y * 0.7f});
  Text* t = MenuKit::OutlinedLabel(caption, TABLE, key, static_cast<int>(size.y * 0.36f));
  t->alignment = TextAnchor::MiddleLeft;
  t->wrapping = true;
  t->lineSpacing = 0.9f;
  return button;
}

/// Room an offer button keeps on its right for OfferAmount.
constexpr float AMOUNT_ROOM = 190;

/// The price or the pay of an offer button, at its right end: an icon and a number.
Text* OfferAmount(Button* button, const std::string& icon, float height) {
  float iconSize = height * 0.5f;
  Transform* rt = button->transform();
  AddImage(Place("Amount Icon", rt, RIGHT_MIDDLE, {-22, 4}, {iconSize, iconSize}),
           Icon(icon, iconSize), false)
      ->raycastTarget = false;
  RectTransform* number = Place("Amount", rt, RIGHT_MIDDLE, {-30 - iconSize, 4},
                                {AMOUNT_ROOM - 40 - iconSize, height * 0.6f});
  Text* t = MenuKit::FixedLabel(number, "", static_cast<int>(height * 0.4f), Color::white(), true);
  t->alignment = TextAnchor::MiddleRight;
  return t;
}

}  // namespace

// --- the end panel -------------------------------------------------------------------------------

GameObject* BuildEndGamePanel(Transform* root, UIManager* ui, const Template* coinTemplate,
                              bool arcade) {
  RectTransform* panel = ShadedPanel("End Game Panel", root);
  auto* end = panel->gameObject()->AddComponent<UIEndGame>();
  end->coinTemplate = coinTemplate;
  end->coinsEaseType = Ease::InBack;
  end->postToLeaderboard = panel->gameObject()->AddComponent<PostToLeaderboard>();
  end->postToLeaderboard->battleStartTime = Time::time;
  end->coinsBalance =
      Balance("Coins", panel, {-330, -28}, "icon_coin", BalanceCounter::Currency::Coins);
  Balance("Diamonds", panel, {-36, -28}, "icon_diamond", BalanceCounter::Currency::Diamonds);

  // Behind the box: the rays and the empty places of the stars, shown with the stars.
  constexpr Vector2 STARS_AT{0, 410};
  RectTransform* glow = Place("Victory Glow", panel, CENTRE, STARS_AT, {10, 10});
  RectTransform* rays = Place("Rays", glow, CENTRE, {0, 0}, {720, 720});
  AddImage(rays, Picture("ui/rays", {720, 720}), false)->raycastTarget = false;
  rays->gameObject()->AddComponent<Animator>()->runtimeAnimatorController = RaysController();
  for (const StarSpot& s : STARS) Star(s.name, glow, s.pos, s.size, true);
  end->victoryGlow = glow->gameObject();

  RectTransform* box = PopBox(panel, {0, -90}, {980, 700});

  // The rows and the offer in a column between the title and the buttons: what a layout hides
  // leaves no gap.
  RectTransform* column = Place("Content", box, CENTRE, {0, 40}, {820, 380});
  auto* stack = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  stack->spacing = 18;
  stack->childAlignment = TextAnchor::MiddleCenter;
  end->textCoinsCount = StatRow("Coins Row", column, "end_coins", "icon_coin");
  end->textDiedEnemyCount = StatRow("Enemies Row", column, "end_enemies", "icon_boss");

  RectTransform* bonus = Place("Bonus Coins", column, CENTRE, {0, 0}, {620, 124});
  // Behind the offer's button: what stands in its place once the video has paid.
  RectTransform* done = Place("Doubled", bonus, CENTRE, {0, 0}, {620, 104});
  AddImage(Place("Icon", done, LEFT_MIDDLE, {110, 2}, {76, 76}), Icon("icon_check", 76), false)
      ->raycastTarget = false;
  RectTransform* doneText = Place("Text", done, LEFT_MIDDLE, {204, 2}, {380, 70});
  MenuKit::Label(doneText, TABLE, "coins_doubled", 46, INK)->alignment = TextAnchor::MiddleLeft;
  Image* bonusFace = nullptr;
  Button* doubleCoins = OfferButton("Double Coins", bonus, {0, 0}, {620, 124}, "green",
                                    "icon_video", "double_coins", AMOUNT_ROOM, &bonusFace);
  end->textCoinsCountX2 = OfferAmount(doubleCoins, "icon_coin", 124);
  end->buttonGetDoubleCoinsForRWD = doubleCoins;
  end->btnGetDoubleCoinsForRWD = bonusFace;
  end->buttonBonusCoins = bonus->gameObject();

  constexpr float BUTTONS_Y = -252;
  end->buttonGoToMainMenu = NavButton("Main Menu", box, {-225, BUTTONS_Y}, "orange", "main_menu",
                                      "icon_home", ui, &UIManager::GoToMainMenu);
  end->buttonContinue =
      NavButton("Continue", box, {225, BUTTONS_Y}, "green", arcade ? "continue" : "next_button",
                "icon_next", ui, &UIManager::Continue);
  end->buttonRestart = NavButton("Restart", box, {225, BUTTONS_Y}, "blue", "restart",
                                 "icon_restart", ui, &UIManager::Restart);
  end->buttonContinue->defaultFocus = end->buttonRestart->defaultFocus = true;
  AddCancelButton(panel, end->buttonGoToMainMenu.get());

  // The titles across the box's top edge, and the stars above them.
  constexpr Vector2 TITLE_AT{0, 260};
  end->levelCompletedText = Ribbon("Level Completed", panel, TITLE_AT, 760, "green", "victory");
  end->endGameText = Ribbon("End Game Text", panel, TITLE_AT, 760, arcade ? "blue" : "red",
                            arcade ? "battle_over" : "defeat");
  RectTransform* stars = Place("Stars", panel, CENTRE, STARS_AT, {10, 10});
  for (const StarSpot& s : STARS) Star(s.name, stars, s.pos, s.size, false);
  stars->gameObject()->AddComponent<Animator>()->runtimeAnimatorController = StarsController();
  end->starsObject = stars->gameObject();
  return panel->gameObject();
}

// --- the repair offer ----------------------------------------------------------------------------

GameObject* BuildRepairPanel(Transform* root, GameObject* endGamePanel) {
  RectTransform* panel = ShadedPanel("Tank Repair Panel", root);
  auto* repair = panel->gameObject()->AddComponent<UIRepairTank>();
  repair->endGamePanel = endGamePanel;
  Balance("Coins", panel, {-330, -28}, "icon_coin", BalanceCounter::Currency::Coins);
  Balance("Diamonds", panel, {-36, -28}, "icon_diamond", BalanceCounter::Currency::Diamonds);

  RectTransform* box = PopBox(panel, {0, -40}, {900, 680});
  RectTransform* lost = Place("Text", box, TOP, {0, -66}, {760, 60});
  MenuKit::Label(lost, TABLE, "tank_destroyed", 40, INK_SOFT, false);

  // The countdown: a dial, the time left running round it, the seconds in the middle.
  RectTransform* dial = Place("Timer", box, CENTRE, {0, 84}, {220, 220});
  AddImage(dial, Picture("ui/timer_face", {220, 220}), false)->raycastTarget = false;
  RectTransform* ringRt = CreateUIObject("Ring", dial);
  ringRt->StretchToParent();
  Image* ring = AddImage(ringRt, Picture("ui/timer_ring", {220, 220}), false);
  ring->raycastTarget = false;
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->fillOrigin = Image::Origin360Top;
  ring->fillAmount = 1;
  repair->timerRing = ring;
  RectTransform* seconds = Place("Seconds", dial, CENTRE, {0, 8}, {150, 130});
  repair->textRepairTankTimer = MenuKit::FixedLabel(
      seconds, std::to_string(UIRepairTank::COUNTDOWN_SECONDS), 100, INK, false);
  seconds->gameObject()->AddComponent<Animator>()->runtimeAnimatorController = TickController();

  constexpr float OFFERS_Y = -112;
  constexpr Vector2 OFFER{400, 124};
  Image* diamondFace = nullptr;
  Button* forDiamonds = OfferButton("Repair For Diamonds", box, {-212, OFFERS_Y}, OFFER, "blue", "",
                                    "repair_for_diamonds", 120, &diamondFace);
  OfferAmount(forDiamonds, "icon_diamond", OFFER.y)->text =
      std::to_string(UIRepairTank::REPAIR_PRICE);
  repair->buttonRepairTankForDiamonds = forDiamonds;

  Image* videoFace = nullptr;
  repair->buttonRepairTankForRWD =
      OfferButton("Repair For Video", box, {212, OFFERS_Y}, OFFER, "green", "icon_video",
                  "repair_for_video", 0, &videoFace);
  repair->btnRepairTankForRWD = videoFace;
  repair->buttonRepairTankForRWD->defaultFocus = true;

  repair->buttonClose =
      MenuKit::TextButton("No Thanks", box, BOTTOM, {0, 30}, {340, 88}, "grey", TABLE, "no_thanks");
  AddCancelButton(panel, repair->buttonClose.get());

  RectTransform* title = Place("Title Ribbon", panel, CENTRE, {0, 300}, {10, 10});
  Ribbon("Ribbon", title, {0, 0}, 760, "red", "repair_title");
  return panel->gameObject();
}
