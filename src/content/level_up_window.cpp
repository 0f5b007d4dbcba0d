#include "content/level_up_window.h"

#include <memory>
#include <string>
#include <utility>

#include "content/menu_kit.h"
#include "content/tank_art.h"
#include "content/tank_roster_view.h"
#include "content/ui_kit.h"
#include "menus/header_ui.h"
#include "menus/level_up.h"
#include "menus/localized_label.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/animation_clip.h"
#include "platform/ui/animator.h"
#include "platform/ui/animator_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "sound/sound_manager.h"
#include "state/catalogues.h"
#include "state/tank_data.h"

using namespace MenuKit;
using UiKit::AddImage;
using UiKit::INK;
using UiKit::INK_SOFT;
using UiKit::ModalShade;
using UiKit::NoRaycast;
using UiKit::Place;

namespace {

constexpr Vector2 WINDOW{1160, 400};
constexpr Vector2 BAR{760, 64};
constexpr float STAR = 150;
constexpr Vector2 TANK_ROOM{620, 330};
constexpr float BOX = 300;
constexpr float FLYING_BOX = 120;
/// The backdrop leaves the header strip and the Back button under it in sight.
constexpr float HEADER_ROOM = 150;
constexpr Color SHADE{0.03f, 0.05f, 0.08f, 0.62f};
constexpr Color CLEAR{0, 0, 0, 0};
constexpr Color LINE_TINT{0.16f, 0.2f, 0.28f, 0.85f};

RectTransform* Stretched(const char* name, Transform* parent) {
  RectTransform* rt = CreateUIObject(name, parent);
  rt->StretchToParent();
  return rt;
}

/// A white flash over the screen, dying out; "Flash" starts it again.
std::shared_ptr<AnimatorController> FlashController() {
  auto c = std::make_shared<AnimatorController>();
  AnimationClip dark;
  dark.name = "Dark";
  dark.tracks.push_back(AnimationClip::Fade(0, 0, 0.01f));
  AnimationClip flash;
  flash.name = "Flash";
  flash.tracks.push_back(AnimationClip::Fade(1, 0, 0.55f, Ease::OutQuad));
  c->clips = {std::move(dark), std::move(flash)};
  c->defaultState = "Idle";
  c->states = {{"Idle", "Dark", 1}, {"Flash", "Flash", 1}};
  AnimatorTransition start{"Idle", "Flash", {{AnimatorCondition::Kind::Trigger, "Flash"}}};
  AnimatorTransition again{"Flash", "Flash", {{AnimatorCondition::Kind::Trigger, "Flash"}}};
  AnimatorTransition done{"Flash", "Idle", {}, true, 1};
  c->transitions = {start, again, done};
  return c;
}

/// A star with a level number on it, at one end of the bar.
Text* LevelStar(const char* name, Transform* parent, float x) {
  RectTransform* star = Place(name, parent, CENTRE, {x, -40}, {STAR, STAR});
  NoRaycast(AddImage(star, UiKit::Icon("icon_star", STAR), false));
  RectTransform* box = Place("Number", star, CENTRE, {0, -6}, {110, 70});
  return NumberText(box, 54);
}

void BarWindow(RectTransform* panel, LevelUp* levelUp) {
  RectTransform* window = Place("Level Up Window", panel, CENTRE, {0, -80}, WINDOW);
  NoRaycast(AddImage(window, UiKit::Panel(), true));
  Label(Place("Caption", window, TOP, {0, -34}, {WINDOW.x - 120, 80}), "progression", "experience",
        60, INK);

  RectTransform* frame = Place("Bar", window, CENTRE, {0, -40}, BAR);
  NoRaycast(AddImage(frame, UiKit::Picture("ui/bar_frame", BAR), false));
  Image* fill = UiKit::HorizontalFill(frame, "Fill", 10);

  float end = BAR.x / 2 + STAR / 2 - 10;
  levelUp->textCurrentLevel = LevelStar("Current Level", window, -end);
  levelUp->textNextLevel = LevelStar("Next Level", window, end);
  levelUp->LevelUpWindow = window->gameObject();
  levelUp->imageFillExp = fill;
}

/// The title on a ribbon and the new level's line on a dark strip, above the window; the line
/// is the presents' caption too. Both cover what lies behind them, so no text shows through.
void Titles(RectTransform* panel, LevelUp* levelUp) {
  RectTransform* title = Place("Level Up Title", panel, CENTRE, {0, 306}, {960, 152});
  NoRaycast(
      AddImage(title, UiKit::UiSprite("ui/ribbon_green", {512, 152}, 112, 40, 112, 40), true));
  // The band stands a little above the picture's middle (the tails hang below it).
  OutlinedLabel(Place("Title", title, CENTRE, {0, 14}, {700, 92}), "progression", "level_up", 80)
      ->raycastTarget = false;
  levelUp->textLevelUp = title->gameObject();

  RectTransform* line = Place("Level Line", panel, CENTRE, {0, 184}, {1040, 96});
  NoRaycast(AddImage(line, UiKit::ButtonSprite("grey"), true, LINE_TINT));
  Text* text =
      FixedLabel(Place("Text", line, CENTRE, {0, 3}, {980, 80}), "", 60, Color::white(), true);
  text->raycastTarget = false;
  // The entry sits on the strip, so that the strip shows and hides with the line.
  auto* localized = line->gameObject()->AddComponent<LocalizedLabel>();
  localized->label = text;
  localized->entry.SetArgument("level", 2);
  localized->Bind("progression", "level_reached");
  levelUp->textLevel = localized;
}

void Presents(RectTransform* panel, LevelUp* levelUp) {
  // The rays stay inside the backdrop, off the header strip.
  RectTransform* clip = Stretched("Rays Clip", panel);
  clip->SetOffsetMax({0, -HEADER_ROOM});
  clip->gameObject()->AddComponent<RectMask2D>();
  RectTransform* rays = Place("Rays", clip, CENTRE, {0, HEADER_ROOM / 2 - 30}, {760, 760});
  NoRaycast(AddImage(rays, UiKit::Picture("ui/rays", {760, 760}), false));
  levelUp->rays = rays->gameObject();

  RectTransform* box = Place("Loot Box", panel, CENTRE, {0, -30}, {BOX, BOX});
  NoRaycast(AddImage(box, UiKit::Icon("icon_box_small", BOX), false));
  RectTransform* boxCaption = Place("Caption", box, BOTTOM, {0, -90}, {700, 80});
  OutlinedLabel(boxCaption, "progression", "loot_box_small", 60)->raycastTarget = false;
  levelUp->lootBoxImage = box->gameObject();

  RectTransform* tank = Place("New Tank", panel, CENTRE, {0, -30}, TANK_ROOM);
  RectTransform* tankCaption = Place("Caption", tank, BOTTOM, {0, -100}, {900, 90});
  OutlinedLabel(tankCaption, "progression", "new_tank_available", 66)->raycastTarget = false;
  levelUp->newTankParent = tank->gameObject();
  levelUp->buildTankModel = [](int index, Transform* parent) -> GameObject* {
    const auto& tanks = Catalogues::Shared().Tank_DB.tankDataItems;
    if (index < 0 || index >= static_cast<int>(tanks.size())) return nullptr;
    const TankArtIndex& arts = TankArtIndex::Shared();
    std::string set = tanks[static_cast<size_t>(index)].look.artSet;
    if (set.empty() && static_cast<size_t>(index) < arts.player().size())
      set = arts.player()[static_cast<size_t>(index)].set;
    const TankArt* art = arts.Find("player", set);
    if (!art) return nullptr;
    RectTransform* model = Place("Tank Model", parent, CENTRE, {0, 20}, TANK_ROOM);
    BuildTankIcon(model, *art, TANK_ROOM.x, TANK_ROOM.y);
    return model->gameObject();
  };

  RectTransform* flash = Stretched("Flash", panel);
  NoRaycast(AddImage(flash, nullptr, false, Color::white()));
  auto* animator = flash->gameObject()->AddComponent<Animator>();
  animator->runtimeAnimatorController = FlashController();
  levelUp->flashAnimator = animator;
}

/// The question whether the player likes the game, with Rate and Later.
GameObject* RateUsScreen(RectTransform* holder, LevelUp* levelUp) {
  RectTransform* shade = ModalShade("Rate Us", holder, SHADE);
  RectTransform* panel = Place("Window", shade, CENTRE, {0, 0}, {1000, 580});
  NoRaycast(AddImage(panel, UiKit::Panel(), true));
  Label(Place("Title", panel, TOP, {0, -40}, {900, 96}), "menus", "rate_us", 76, INK);
  RectTransform* stars = Place("Stars", panel, TOP, {0, -150}, {460, 100});
  for (int i = 0; i < 5; ++i) {
    float x = (static_cast<float>(i) - 2) * 92;
    float y = i == 2 ? 8.0f : (i == 1 || i == 3 ? 4.0f : 0.0f);
    NoRaycast(AddImage(Place("Star", stars, CENTRE, {x, y}, {86, 86}), UiKit::Icon("icon_star", 86),
                       false));
  }
  Text* line = Label(Place("Line", panel, TOP, {0, -266}, {880, 110}), "menus", "rate_us_question",
                     42, INK_SOFT, false);
  line->wrapping = true;

  Ref<LevelUp> target = levelUp;
  Button* later = TextButton("Rate Us Close", panel, BOTTOM, {-236, 44}, {440, 130}, "grey",
                             "menus", "later", "icon_close");
  later->onClick.AddListener([target] {
    SoundManager::PlaySound(SoundManager::Sound::buttonClickExit, 0.3f);
    if (LevelUp* l = target.get()) l->CloseRateUs();
  });
  Button* rate = TextButton("Rate Us Rate", panel, BOTTOM, {236, 44}, {440, 130}, "orange", "menus",
                            "rate", "icon_star");
  rate->onClick.AddListener([target] {
    SoundManager::PlaySound(SoundManager::Sound::buttonClick, 0.3f);
    if (LevelUp* l = target.get()) l->RateUs();
  });
  rate->defaultFocus = true;
  AddCancelButton(shade, later);
  shade->gameObject()->SetActive(false);
  return shade->gameObject();
}

}  // namespace

LevelUp* BuildLevelUpWindow(RectTransform* root, HeaderUI* header) {
  // The holder stays active so that the controller starts with the scene; the panel and the
  // rate-us screen beside it show and hide.
  RectTransform* holder = Stretched("Level Up", root);
  auto* levelUp = holder->gameObject()->AddComponent<LevelUp>();
  levelUp->header = header;

  RectTransform* panel = Stretched("Level Up Panel", holder);
  // Touches stop here, on the header strip too, while the window is open.
  AddImage(panel, nullptr, false, CLEAR);
  RectTransform* fon = Stretched("Backdrop", panel);
  fon->SetOffsetMax({0, -HEADER_ROOM});
  Image* backdrop = AddImage(fon, nullptr, false, Color{0, 0, 0, LevelUp::BAR_BACKDROP_ALPHA});
  NoRaycast(backdrop);
  levelUp->levelUpPanel = panel->gameObject();
  levelUp->imageBlackFon = backdrop;

  Presents(panel, levelUp);
  BarWindow(panel, levelUp);
  Titles(panel, levelUp);
  // The flash goes in front when it plays; the controller puts it last.
  // Cancel does nothing while the bar fills: the window closes by itself.
  AddCancelHandler(panel, [] {});

  RectTransform* flying =
      Place("Flying Loot Box", holder, CENTRE, {0, 0}, {FLYING_BOX, FLYING_BOX});
  NoRaycast(AddImage(flying, UiKit::Icon("icon_box_small", FLYING_BOX), false));
  flying->gameObject()->SetActive(false);
  levelUp->lootBox = flying->gameObject();
  if (header) {
    if (Button* counter = header->buttonOpenLootBox.get()) {
      Transform* icon = counter->transform()->Find("Icon");
      levelUp->lootBoxTarget = icon ? icon : counter->transform();
    }
  }

  levelUp->screenRateUs = RateUsScreen(holder, levelUp);
  panel->gameObject()->SetActive(false);
  return levelUp;
}
