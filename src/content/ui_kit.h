#pragma once
// Small builders for the game's interface: sprites from the ui art (nine-slice borders from the
// art index numbers), images, labels and buttons placed by anchor and size.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/renderer2d.h"

class AnimatorController;
class Image;
class RectTransform;
class Text;
class Transform;

namespace UiKit {

/// One SVG pixel is one canvas unit; the texture is drawn at the output's density. Borders are
/// left, top, right, bottom in SVG pixels (the art index order).
SpritePtr UiSprite(const std::string& art, Vector2 svgSize, float left = 0, float top = 0,
                   float right = 0, float bottom = 0);
/// The usual panel and button pictures with their borders.
SpritePtr Panel();
SpritePtr ButtonSprite(const std::string& colour);
/// A picture rasterised for the size it is drawn at (canvas units), so it is never filtered down.
SpritePtr Picture(const std::string& art, Vector2 drawnSize);
/// A square icon of ui/<name> drawn drawnSize canvas units wide.
SpritePtr Icon(const std::string& name, float drawnSize);

/// An element anchored at one point of its parent (anchor and pivot alike), at pos from it.
RectTransform* Place(const char* name, Transform* parent, Vector2 anchor, Vector2 pos,
                     Vector2 size);
Image* AddImage(RectTransform* rt, SpritePtr sprite, bool sliced, Color color = Color::white());
/// The tinted backdrop of a window over the screen: centred in parent, twice the 1920 x 1080
/// canvas so that it covers any window shape, and it catches the touches behind the window.
RectTransform* ModalShade(const char* name, Transform* parent, Color tint);
/// A picture that only decorates: touches go through it. Returns it.
Image* NoRaycast(Image* image);
/// The fill of a bar inside frame, rim canvas units in from each edge: an image filled from the
/// left (fillAmount 0 to start), drawn from ui/bar_fill in tint; touches go through it.
Image* HorizontalFill(RectTransform* frame, const char* name, float rim,
                      Color tint = Color::white());
/// A label filling its parent.
Text* AddLabel(Transform* parent, const char* name, int fontSize, Color color, bool bold = false,
               int alignment = 4);

/// A gentle endless pulse of an element's size: amplitude of the scale, frequency in beats a
/// second.
std::shared_ptr<AnimatorController> PulseForever(float amplitude, float frequency);

inline constexpr Color INK = Color(0.12f, 0.15f, 0.19f, 1);
inline constexpr Color INK_SOFT = Color(0.30f, 0.33f, 0.38f, 1);

}  // namespace UiKit
