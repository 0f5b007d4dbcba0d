/*
 * Builds a separate root canvas that survives scene changes and carries a NoticeBanner, with a
 * clickable strip at its bottom edge. The banner sits on the root and is given the strip and its
 * localized label, so the strip can be hidden while the banner's own object stays as it is. A
 * click anywhere on the strip dismisses the notice.
 */
#include "content/notices.h"

#include "content/menu_kit.h"
#include "content/ui_kit.h"
#include "menus/localized_label.h"
#include "menus/notice_banner.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_anchor.h"

using UiKit::AddImage;
using UiKit::Place;

namespace {
constexpr Vector2 STRIP{1280, 150};
constexpr Color STRIP_TINT{1, 0.93f, 0.78f, 1};
constexpr Color WARNING_INK{0.45f, 0.16f, 0.06f, 1};
constexpr const char* ROOT_NAME = "Notices";
}  // namespace

void EnsureNotices() {
  // The root's name is the guard against a second copy. Because the root outlives scene loads, a
  // call from a later scene finds it and returns; renaming the root elsewhere would defeat this.
  if (GameObject::Find(ROOT_NAME)) return;
  RectTransform* root = CreateUIObject(ROOT_NAME);
  auto* canvas = root->gameObject()->AddComponent<Canvas>();
  canvas->sortingOrder = 1000;  // above the screens, their windows and their fades
  canvas->menuText = true;
  root->gameObject()->AddComponent<CanvasScaler>()->referenceResolution = {1920, 1080};
  DontDestroyOnLoad(root->gameObject());
  auto* banner = root->gameObject()->AddComponent<NoticeBanner>();

  RectTransform* strip = Place("Notice", root, {0.5f, 0}, {0, 40}, STRIP);
  Image* face = AddImage(strip, UiKit::Panel(), true, STRIP_TINT);
  auto* dismiss = strip->gameObject()->AddComponent<Button>();
  dismiss->targetGraphic = face;
  Ref<NoticeBanner> target = banner;
  dismiss->onClick.AddListener([target] {
    if (NoticeBanner* b = target.get()) b->Dismiss();
  });
  // The icon and the text let the pointer through, so a click on them lands on the strip's button.
  AddImage(Place("Icon", strip, {0, 0.5f}, {28, 0}, {96, 96}), UiKit::Icon("icon_warning", 96),
           false)
      ->raycastTarget = false;
  RectTransform* box = Place("Text", strip, {0, 0.5f}, {146, 0}, {STRIP.x - 180, STRIP.y - 24});
  Text* line = MenuKit::Label(box, NoticeBanner::TABLE, "save_restored", 34, WARNING_INK);
  line->alignment = TextAnchor::MiddleLeft;
  line->wrapping = true;
  // The text box is 1100 by 126 (1280 - 180, 150 - 24). A long message first wraps, and its size
  // may drop from 34 to as little as 20 to fit.
  line->resizeTextForBestFit = true;
  line->resizeTextMaxSize = 34;
  line->resizeTextMinSize = 20;
  line->raycastTarget = false;
  // The banner takes the LocalizedLabel from the text's object, so the object returned by
  // MenuKit::Label must carry one. "save_restored" is just the entry it starts with.
  banner->text = line->GetComponent<LocalizedLabel>();
  banner->panel = strip->gameObject();
  strip->gameObject()->SetActive(false);
}
