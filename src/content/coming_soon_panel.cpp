/*
 * Builds a modal window whose full-screen shade carries the MenuWindow component, so hiding that
 * one object hides everything. The panel with its texts and Close button hangs under the shade,
 * and the window is returned switched off for the caller to open.
 */
#include "content/coming_soon_panel.h"

#include "content/menu_kit.h"
#include "content/ui_kit.h"
#include "menus/menu_window.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "sound/sound_manager.h"

using namespace MenuKit;
using UiKit::AddImage;
using UiKit::INK;
using UiKit::INK_SOFT;
using UiKit::ModalShade;
using UiKit::Place;

namespace {
constexpr Color SHADE{0.03f, 0.05f, 0.08f, 0.6f};
constexpr Vector2 WINDOW{900, 520};
}  // namespace

MenuWindow* BuildComingSoonPanel(Transform* root) {
  // Twice the screen: the shade covers any window shape.
  RectTransform* shade = ModalShade("Coming Soon", root, SHADE);
  auto* window = shade->gameObject()->AddComponent<MenuWindow>();

  RectTransform* panel = Place("Window", shade, CENTRE, {0, 0}, WINDOW);
  // The panel takes no touches itself; they fall through to the shade, which stops them.
  AddImage(panel, UiKit::Panel(), true)->raycastTarget = false;
  Label(Place("Title", panel, TOP, {0, -44}, {WINDOW.x - 100, 96}), "menus", "coming_soon", 76,
        INK);
  Text* line = Label(Place("Line", panel, TOP, {0, -170}, {WINDOW.x - 120, 130}), "menus",
                     "coming_soon_line", 42, INK_SOFT, false);
  line->wrapping = true;

  Button* close = TextButton("Coming Soon Close", panel, BOTTOM, {0, 48}, {400, 130}, "grey",
                             "menus", "close", "icon_close");
  // The listener holds a Ref and looks the window up at each click, so a window destroyed earlier
  // is skipped rather than called.
  Ref<MenuWindow> target = window;
  close->onClick.AddListener([target] {
    SoundManager::PlaySound(SoundManager::Sound::buttonClickExit, 0.3f);
    if (MenuWindow* w = target.get()) w->Close();
  });
  AddCancelButton(shade, close);
  shade->gameObject()->SetActive(false);
  return window;
}
