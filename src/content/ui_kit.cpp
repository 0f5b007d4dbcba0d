/*
 * Creates interface elements and the sprites they draw. Sizes come in canvas units; UiSprite turns
 * them into texture pixels for the current output height and scales the nine-slice borders to
 * match, and the panel, button, picture and icon helpers all end there. Place makes an element
 * with a fixed size at one anchor point, AddImage puts a picture on it, and ModalShade and
 * HorizontalFill combine the two. The returned pointers let the caller adjust an element further.
 */
#include "content/ui_kit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/render/art_library.h"
#include "platform/render/render_system.h"
#include "platform/ui/animation_clip.h"
#include "platform/ui/animator_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace UiKit {

std::shared_ptr<AnimatorController> PulseForever(float amplitude, float frequency) {
  AnimationClip pulse;
  pulse.name = "Pulse";
  pulse.loop = true;
  // The last argument is one period, 0.5 for a frequency of 2, so the looping clip starts again on
  // a whole beat. The frequency must not be zero.
  pulse.tracks.push_back(AnimationClip::Pulse(amplitude, frequency, 1 / frequency));
  return AnimatorController::Playing(std::move(pulse));
}

namespace {
// Texture pixels per SVG pixel: the canvas scale of a 16:9 output, so that on such a window the
// pictures are drawn one texel per pixel (no filtering, the renderer's fastest path).
float Density() {
  // An output 1080 high gives 1 and one 2160 high gives 2; below 270 the density stays at 0.25.
  return std::max(0.25f, static_cast<float>(RenderSystem::outputHeight()) / 1080.0f);
}
}  // namespace

SpritePtr UiSprite(const std::string& art, Vector2 svg, float left, float top, float right,
                   float bottom) {
  const float DENSITY = Density();
  // Rounded to whole pixels and kept at 1 or more, so a tiny picture still gets a texture.
  int w = std::max(1, static_cast<int>(std::lround(svg.x * DENSITY)));
  int h = std::max(1, static_cast<int>(std::lround(svg.y * DENSITY)));
  auto s = std::make_shared<Sprite>();
  s->name = art;
  s->texture = ArtLibrary::GetTexture(art, w, h);
  s->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  // Interface sprites count 100 texture pixels per canvas unit at scale 1.
  s->pixelsPerUnit = 100 * static_cast<float>(w) / svg.x;
  // Taken from the rounded width, not from DENSITY, so the borders fit the real texture. At 720
  // high, a 256 wide panel becomes 171 pixels, k is about 0.668 and a border of 48 becomes about
  // 32.1. svg.x must not be zero.
  float k = static_cast<float>(w) / svg.x;
  s->border[0] = left * k;
  // The sprite keeps its borders as left, bottom, right, top, while the parameters come as left,
  // top, right, bottom.
  s->border[1] = bottom * k;
  s->border[2] = right * k;
  s->border[3] = top * k;
  return s;
}

SpritePtr Panel() {
  return UiSprite("ui/panel", {256, 256}, 48, 48, 48, 48);
}

SpritePtr ButtonSprite(const std::string& colour) {
  return UiSprite("ui/button_" + colour, {256, 112}, 44, 40, 44, 44);
}

SpritePtr Picture(const std::string& art, Vector2 drawnSize) {
  return UiSprite(art, drawnSize);
}

SpritePtr Icon(const std::string& name, float drawnSize) {
  return Picture("ui/" + name, {drawnSize, drawnSize});
}

RectTransform* Place(const char* name, Transform* parent, Vector2 anchor, Vector2 pos,
                     Vector2 size) {
  RectTransform* rt = CreateUIObject(name, parent);
  // With both anchors at one point the element does not stretch with its parent, so sizeDelta is
  // its actual size.
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

Image* AddImage(RectTransform* rt, SpritePtr sprite, bool sliced, Color color) {
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->type = sliced ? Image::Type::Sliced : Image::Type::Simple;
  // A sliced picture has to stretch to its rectangle; a simple one keeps its proportions inside
  // it.
  img->preserveAspect = !sliced;
  img->color = color;
  return img;
}

RectTransform* ModalShade(const char* name, Transform* parent, Color tint) {
  RectTransform* shade = Place(name, parent, {0.5f, 0.5f}, {0, 0}, {3840, 2160});
  // No sprite, so the shade is a flat tint. It must not go through NoRaycast, or touches would
  // reach what lies behind.
  AddImage(shade, nullptr, false, tint);
  return shade;
}

Image* NoRaycast(Image* image) {
  if (image) image->raycastTarget = false;
  return image;
}

Image* HorizontalFill(RectTransform* frame, const char* name, float rim, Color tint) {
  // The frame needs a fixed size, as Place gives it, because sizeDelta is read as its width and
  // height. A 300 x 40 frame with a rim of 4 gives a 292 x 32 fill.
  Vector2 inner{frame->sizeDelta.x - 2 * rim, frame->sizeDelta.y - 2 * rim};
  Image* fill = AddImage(Place(name, frame, {0.5f, 0.5f}, {0, 0}, inner),
                         Picture("ui/bar_fill", inner), false, tint);
  // Replaces the Simple type that AddImage has just set; fillAmount then controls how much of the
  // bar shows.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = Image::Left;
  fill->fillAmount = 0;
  return NoRaycast(fill);
}

Text* AddLabel(Transform* parent, const char* name, int fontSize, Color color, bool bold,
               int alignment) {
  RectTransform* rt = CreateUIObject(name, parent);
  rt->StretchToParent();
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->fontSize = fontSize;
  t->color = color;
  t->fontStyle = bold ? Text::FontStyle::Bold : Text::FontStyle::Normal;
  // The number is cast without a check, so it must be a value of TextAnchor.
  t->alignment = static_cast<TextAnchor>(alignment);
  // Text laid over a button must let the press through to it.
  t->raycastTarget = false;
  return t;
}

}  // namespace UiKit
