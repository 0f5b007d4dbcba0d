#include "content/menu_kit.h"

#include <memory>

#include "content/ui_kit.h"
#include "menus/localized_label.h"
#include "platform/core/game_object.h"
#include "platform/render/art_library.h"
#include "platform/ui/animator.h"
#include "platform/ui/animator_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/global_manager.h"

using namespace UiKit;

namespace MenuKit {

namespace {

constexpr const char* LOCATION_ART[] = {"field", "desert", "forest", "jungle", "mountain"};
constexpr int LOCATION_COUNT = 5;
constexpr Color STRIP{0.06f, 0.09f, 0.14f, 0.72f};

// Backdrop layers as a share of the picture's height above its foot: far hills stand above
// the middle ones, and the near bushes close the picture at the bottom.
struct Layer {
  const char* art;
  float rise;
};
constexpr Layer LAYERS[] = {{"far", 0.42f}, {"mid", 0.22f}, {"near", 0}};

/// The colour at the middle of a picture's foot; clear when the picture fades out there.
Color FootColour(const std::string& art) {
  constexpr int PROBE_W = 64, PROBE_H = 16;
  std::shared_ptr<const ArtImage> probe = ArtLibrary::Rasterize(art, PROBE_W, PROBE_H);
  if (!probe) return Color{0, 0, 0, 0};
  uint8_t px[4];
  probe->At(PROBE_W / 2, PROBE_H - 1, px);
  if (px[3] < 200) return Color{0, 0, 0, 0};
  return Color::FromBytes(px[0], px[1], px[2]);
}

/// A picture stretched over the width of its parent, standing at a share of the parent's
/// height, as tall as its 4:1 shape makes it at the reference width. A band of its foot colour
/// fills the parent below it, so that no sky shows under the hills.
void LayerImage(Transform* parent, const std::string& art, float rise, Vector2 drawnSize) {
  if (rise > 0) {
    Color foot = FootColour(art);
    if (foot.a > 0) {
      RectTransform* band = CreateUIObject("Band", parent);
      band->anchorMin = {0, 0};
      band->anchorMax = {1, rise};
      band->sizeDelta = {0, 1};  // a hair into the picture: no seam
      band->pivot = {0.5f, 0};
      band->anchoredPosition = {0, 0};
      AddImage(band, nullptr, false, foot)->raycastTarget = false;
    }
  }
  RectTransform* rt = CreateUIObject("Layer", parent);
  rt->anchorMin = {0, rise};
  rt->anchorMax = {1, rise};
  rt->pivot = {0.5f, 0};
  rt->anchoredPosition = {0, 0};
  rt->sizeDelta = {0, drawnSize.y};
  Image* image = AddImage(rt, Picture(art, drawnSize), false);
  image->preserveAspect = false;
  image->raycastTarget = false;
}

/// Sky and layers of a location into parent, drawn for a picture of this size.
void Scenery(Transform* parent, int location, Vector2 size) {
  std::string folder = "terrain/" + LocationArt(location) + "/";
  // The sky covers the picture at its own 16:9 shape; what is left over is cut away.
  Vector2 cover = size.x * 9 > size.y * 16 ? Vector2{size.x, size.x * 9 / 16}
                                           : Vector2{size.y * 16 / 9, size.y};
  RectTransform* sky = Place("Sky", parent, CENTRE, {0, 0}, cover);
  Image* skyImage = AddImage(sky, Picture(folder + "sky", cover), false);
  skyImage->preserveAspect = false;
  skyImage->raycastTarget = false;
  // The layers are a quarter as high as they are wide; the picture is 16:9, so each covers
  // four ninths of its height.
  Vector2 layer{size.x, size.x / 4};
  for (const Layer& l : LAYERS) LayerImage(parent, folder + l.art, l.rise * 0.8f, layer);
}

std::shared_ptr<AnimatorController> PulseController() {
  return UiKit::PulseForever(0.04f, 1.2f);
}

}  // namespace

std::string LocationArt(int location) {
  if (location < 0 || location >= LOCATION_COUNT) location = 0;
  return LOCATION_ART[location];
}

std::string LocationKey(int location) {
  return "location_" + LocationArt(location);
}

RectTransform* BuildCanvas(const char* name) {
  if (!EventSystem::current() && !GameObject::Find("Event System"))
    GameObject::Create("Event System")->AddComponent<EventSystem>();
  RectTransform* root = CreateUIObject(name);
  auto* canvas = root->gameObject()->AddComponent<Canvas>();
  canvas->sortingOrder = 10;
  canvas->menuText = true;
  root->gameObject()->AddComponent<CanvasScaler>()->referenceResolution = {1920, 1080};
  return root;
}

void BuildBackdrop(Transform* parent, int location) {
  RectTransform* backdrop = CreateUIObject("Backdrop", parent);
  backdrop->StretchToParent();
  Scenery(backdrop, location, {1920, 1080});
}

void BuildLocationPicture(Transform* parent, int location) {
  RectTransform* frame = CreateUIObject("Picture", parent);
  frame->StretchToParent();
  frame->gameObject()->AddComponent<RectMask2D>();
  auto* holder = dynamic_cast<RectTransform*>(parent);
  Vector2 size = holder ? holder->sizeDelta : Vector2{480, 270};
  Scenery(frame, location, size);
}

Text* Label(Transform* parent, const std::string& table, const std::string& key, int size,
            Color color, bool bold) {
  Text* t = AddLabel(parent, "Label", size, color, bold);
  t->wrapping = false;
  t->resizeTextForBestFit = true;
  t->resizeTextMaxSize = size;
  t->resizeTextMinSize = size / 2;
  auto* localized = t->gameObject()->AddComponent<LocalizedLabel>();
  localized->label = t;
  localized->Bind(table, key);
  return t;
}

Text* OutlinedLabel(Transform* parent, const std::string& table, const std::string& key, int size) {
  Text* t = Label(parent, table, key, size, Color::white());
  t->outline = true;
  t->outlineColor = INK;
  t->outlineWidth = size >= 80 ? 6 : 3;
  return t;
}

Text* NumberText(RectTransform* box, int size, bool alignRight) {
  auto* text = box->gameObject()->AddComponent<Text>();
  text->fontSize = size;
  text->color = Color::white();
  text->fontStyle = Text::FontStyle::Bold;
  text->alignment = alignRight ? TextAnchor::MiddleRight : TextAnchor::MiddleCenter;
  text->wrapping = false;
  text->outline = true;
  text->outlineColor = INK;
  text->outlineWidth = 3;
  text->raycastTarget = false;
  return text;
}

Text* FixedLabel(Transform* parent, const std::string& text, int size, Color color, bool outlined) {
  Text* t = AddLabel(parent, "Label", size, color, true);
  t->text = text;
  t->wrapping = false;
  t->resizeTextForBestFit = true;
  t->resizeTextMaxSize = size;
  t->resizeTextMinSize = size / 2;
  if (outlined) {
    t->outline = true;
    t->outlineColor = INK;
    t->outlineWidth = 3;
  }
  return t;
}

Button* TextButton(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   const std::string& colour, const std::string& table, const std::string& key,
                   const std::string& icon) {
  RectTransform* rt = Place(name, parent, anchor, pos, size);
  Image* face = AddImage(rt, ButtonSprite(colour), true);
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  float inset = size.y * 0.2f;
  float iconSize = icon.empty() ? 0 : size.y * 0.56f;
  if (!icon.empty()) {
    Image* glyph = AddImage(Place("Icon", rt, {0, 0.5f}, {inset + 8, 4}, {iconSize, iconSize}),
                            Icon(icon, iconSize), false);
    glyph->raycastTarget = false;
  }
  float left = icon.empty() ? inset : inset + iconSize + 16;
  RectTransform* caption =
      Place("Caption", rt, {0, 0.5f}, {left, 4}, {size.x - left - inset, size.y * 0.62f});
  OutlinedLabel(caption, table, key, static_cast<int>(size.y * 0.42f));
  return button;
}

Button* IconButton(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, float size,
                   const std::string& colour, const std::string& icon) {
  RectTransform* rt = Place(name, parent, anchor, pos, {size, size});
  Image* face = AddImage(rt, ButtonSprite(colour), true);
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  float inner = size * 0.6f;
  AddImage(Place("Icon", rt, CENTRE, {0, 2}, {inner, inner}), Icon(icon, inner), false)
      ->raycastTarget = false;
  return button;
}

void LoadingStrip(Transform* parent, Vector2 anchor, Vector2 pos) {
  RectTransform* strip = Place("Loading", parent, anchor, pos, {520, 96});
  AddImage(strip, ButtonSprite("grey"), true, STRIP)->raycastTarget = false;
  RectTransform* text = Place("Text", strip, CENTRE, {0, 2}, {460, 70});
  OutlinedLabel(text, "common", "loading", 46);
  auto* pulse = strip->gameObject()->AddComponent<Animator>();
  pulse->runtimeAnimatorController = PulseController();
}

int LocationIndex(const GlobalManager* global) {
  return global ? static_cast<int>(global->selectLocation) : 0;
}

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
  // The number is given before the entry is bound, so the line never shows without it.
  Text* text = Label(line, "", "", 58, INK);
  auto* localized = text->GetComponent<LocalizedLabel>();
  localized->entry.SetArgument("level", global ? global->selectLevel : 1);
  localized->Bind("common", "level_number");
  Label(below, "menus", LocationKey(LocationIndex(global)), 40, INK_SOFT, false);
}

}  // namespace MenuKit
