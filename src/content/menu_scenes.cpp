#include "content/menu_scenes.h"

#include "content/battle_art_preparer.h"
#include "content/cross_fade.h"
#include "content/hangar_scene.h"
#include "content/long_lived_holders.h"
#include "content/menu_kit.h"
#include "content/ui_kit.h"
#include "menus/hangar_manager.h"
#include "menus/loading_manager.h"
#include "menus/localized_label.h"
#include "menus/location_picker.h"
#include "menus/menu_manager.h"
#include "menus/scene_flow.h"
#include "menus/scene_preload.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

using namespace MenuKit;
using UiKit::AddImage;
using UiKit::INK;
using UiKit::INK_SOFT;
using UiKit::Place;

namespace {

constexpr int LOCATIONS = Levels_Database::LOCATION_COUNT;
constexpr Vector2 CARD{312, 368};

int LocationIndex(const GlobalManager* global) {
  return global ? static_cast<int>(global->selectLocation) : 0;
}

/// The big game title.
void Title(Transform* root, Vector2 anchor, Vector2 pos, Vector2 size, int fontSize) {
  OutlinedLabel(Place("Title", root, anchor, pos, size), "common", "game_title", fontSize);
}

void BuildLoading() {
  EnsureLongLivedHolders();
  RectTransform* root = BuildCanvas("Loading Canvas");
  BuildBackdrop(root, 0);
  auto* manager = root->gameObject()->AddComponent<LoadingManager>();
  Title(root, CENTRE, {0, 150}, {1500, 220}, 168);
  LoadingStrip(root, BOTTOM, {0, 110});
  manager->crossFade = CrossFade::Build(root);
}

/// Stars won in a location out of what its levels can give.
std::string StarsText(const Levels_Database& levels, int location) {
  int won = 0, most = 0;
  if (const auto* list = levels.LevelsOf(location))
    for (const StoryLevel& level : *list) {
      won += level.stars;
      most += 3;
    }
  return std::to_string(won) + " / " + std::to_string(most);
}

/// A location's card: its picture, its name and its stars; locked ones wear a padlock.
void LocationCard(Transform* parent, int location, Vector2 pos, LocationPicker* picker) {
  const Levels_Database& levels = RecordAssets::Levels();
  bool open = LocationPicker::IsOpened(levels, location);
  RectTransform* card = Place(LocationArt(location).c_str(), parent, CENTRE, pos, CARD);
  Image* face = AddImage(card, UiKit::Panel(), true);
  auto* button = card->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  button->interactable = open;
  // A locked card stays solid: only its picture darkens under the padlock.
  button->colors.disabledColor = Color{0.86f, 0.88f, 0.91f, 1};
  Ref<LocationPicker> target = picker;
  button->onClick.AddListener([target, location] {
    if (LocationPicker* p = target.get()) p->PickLocation(location);
  });

  RectTransform* picture = Place("Picture Frame", card, TOP, {0, -22}, {CARD.x - 44, 200});
  BuildLocationPicture(picture, location);
  RectTransform* name = Place("Name", card, BOTTOM, {0, 82}, {CARD.x - 40, 60});
  Label(name, "menus", LocationKey(location), 46, INK);

  RectTransform* stars = Place("Stars", card, BOTTOM, {0, 26}, {200, 48});
  AddImage(Place("Star", stars, {0, 0.5f}, {6, 0}, {44, 44}), UiKit::Icon("icon_star", 44), false)
      ->raycastTarget = false;
  RectTransform* count = Place("Count", stars, {1, 0.5f}, {-6, 0}, {140, 44});
  FixedLabel(count, StarsText(levels, location), 34, INK_SOFT, false);

  if (!open) {
    RectTransform* shade = Place("Locked", picture, CENTRE, {0, 0}, picture->sizeDelta);
    AddImage(shade, nullptr, false, Color{0.05f, 0.07f, 0.1f, 0.55f})->raycastTarget = false;
    AddImage(Place("Lock", shade, CENTRE, {0, 0}, {104, 104}), UiKit::Icon("icon_lock", 104), false)
        ->raycastTarget = false;
  }
}

void BuildMainMenu() {
  EnsureLongLivedHolders();
  RectTransform* root = BuildCanvas("Main Menu Canvas");
  BuildBackdrop(root, 0);
  auto* menu = root->gameObject()->AddComponent<MenuManager>();
  auto* picker = root->gameObject()->AddComponent<LocationPicker>();

  Title(root, CENTRE, {0, 370}, {1200, 170}, 124);
  Balances(root);

  RectTransform* strip = Place("Story", root, CENTRE, {0, 222}, {420, 76});
  AddImage(strip, UiKit::ButtonSprite("blue"), true)->raycastTarget = false;
  OutlinedLabel(Place("Text", strip, CENTRE, {0, 3}, {380, 60}), "menus", "story_mode", 44);

  float step = CARD.x + 28;
  for (int i = 0; i < LOCATIONS; ++i)
    LocationCard(root, i, {(static_cast<float>(i) - 2) * step, -14}, picker);

  Button* arcade = TextButton("Arcade", root, BOTTOM, {0, 70}, {560, 150}, "orange", "menus",
                              "arcade_mode", "icon_arcade");
  Ref<LocationPicker> target = picker;
  arcade->onClick.AddListener([target] {
    if (LocationPicker* p = target.get()) p->PickArcade();
  });
  menu->crossFade = CrossFade::Build(root);
}

/// What the next battle is: the location's name and the level, or the arcade mode.
void BattleCaption(RectTransform* parent, const GlobalManager* global, Vector2 pos) {
  bool arcade = global && global->selectGameMode == GlobalManager::GameMode::Arcade;
  float width = parent->sizeDelta.x - 80;
  RectTransform* line = Place("Battle", parent, TOP, pos, {width, 76});
  RectTransform* below = Place("Location", parent, TOP, {pos.x, pos.y - 76}, {width, 56});
  if (arcade) {
    Label(line, "menus", "arcade_mode", 58, INK);
    Label(below, "menus", "arcade_hint", 40, INK_SOFT, false);
    return;
  }
  Text* text = Label(line, "common", "level_number", 58, INK);
  auto* localized = text->GetComponent<LocalizedLabel>();
  localized->entry.SetArgument("level", global ? global->selectLevel : 1);
  Label(below, "menus", LocationKey(LocationIndex(global)), 40, INK_SOFT, false);
}

void BuildSceneLoader() {
  LongLivedHolders holders = EnsureLongLivedHolders();
  const GlobalManager* global = holders.global;
  RectTransform* root = BuildCanvas("Scene Loader Canvas");
  BuildBackdrop(root, LocationIndex(global));
  auto* preload = root->gameObject()->AddComponent<ScenePreload>();
  root->gameObject()->AddComponent<BattleArtPreparer>();

  RectTransform* panel = Place("Battle Panel", root, CENTRE, {0, 60}, {900, 250});
  AddImage(panel, UiKit::Panel(), true)->raycastTarget = false;
  BattleCaption(panel, global, {0, -44});
  LoadingStrip(root, BOTTOM, {0, 110});
  preload->crossFade = CrossFade::Build(root);
}

}  // namespace

void RegisterMenuScenes() {
  SceneManager::RegisterScene(LOADING_SCENE, [](const std::string&) { BuildLoading(); });
  SceneManager::RegisterScene(SceneFlow::MAIN_MENU, [](const std::string&) { BuildMainMenu(); });
  SceneManager::RegisterScene(SceneFlow::HANGAR, [](const std::string&) { BuildHangar(); });
  SceneManager::RegisterScene(SceneFlow::SCENE_LOADER,
                              [](const std::string&) { BuildSceneLoader(); });
}
