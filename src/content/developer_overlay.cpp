#include "content/developer_overlay.h"

#include <cmath>

#include "content/menu_kit.h"
#include "content/ui_kit.h"
#include "menus/localized_label.h"
#include "platform/core/game_object.h"
#include "platform/core/single_instance.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/dynamic_resolution.h"

using MenuKit::TOP_LEFT;
using UiKit::AddImage;
using UiKit::INK;
using UiKit::INK_SOFT;
using UiKit::Place;

namespace {
// Over every other canvas, the fades included.
constexpr int OVERLAY_ORDER = 5000;
constexpr Vector2 PANEL{760, 190};
// The header bar and the battle's health bar hold the top edge: the panel sits just below.
constexpr Vector2 PANEL_AT{24, -150};
// Each scene's first frames are slow while it is built; they never count.
constexpr float SCENE_START_DELAY = 2;
constexpr double FRAME_RATE_PERIOD = 0.5;
}  // namespace

void DeveloperOverlay::Awake() {
  if (!ClaimSingleInstance(instance, this)) return;
  Show(shown);
}

void DeveloperOverlay::Show(bool on) {
  if (GameObject* p = panel.get()) p->SetActive(on);
  frames_ = 0;
  since_ = 0;
}

void DeveloperOverlay::Update() {
  if (Input::GetButtonDown(TOGGLE_KEY)) {
    shown = !shown;
    Show(shown);
  }
  DynamicResolution* dr = DynamicResolution::instance.get();
  if (dr && !dr->screenText) dr->screenText = resolutionLine;
  if (!shown) return;
  ++frames_;
  since_ += Time::unscaledDeltaTime;
  if (since_ < FRAME_RATE_PERIOD && frames_ > 1) return;
  if (LocalizedLabel* rate = frameRateLine.get())
    rate->entry.SetArgument(0, static_cast<int>(std::lround(frames_ / std::max(since_, 1e-6))));
  frames_ = 0;
  since_ = 0;
}

void EnsureDeveloperOverlay() {
  if (!DynamicResolution::instance)
    GameObject::Create("Dynamic Resolution")->AddComponent<DynamicResolution>()->Delay =
        SCENE_START_DELAY;
  if (DeveloperOverlay::instance) return;

  // The overlay's canvas is a child that goes inactive with the panel, so a hidden overlay
  // costs nothing to lay out or draw.
  GameObject* holder = GameObject::Create("Developer Overlay");
  auto* overlay = holder->AddComponent<DeveloperOverlay>();
  RectTransform* root = CreateUIObject("Overlay Canvas", holder->transform());
  auto* canvas = root->gameObject()->AddComponent<Canvas>();
  canvas->sortingOrder = OVERLAY_ORDER;
  root->gameObject()->AddComponent<CanvasScaler>()->referenceResolution = {1920, 1080};

  RectTransform* panel = Place("Panel", root, TOP_LEFT, PANEL_AT, PANEL);
  AddImage(panel, UiKit::Panel(), true)->raycastTarget = false;
  Text* title = MenuKit::Label(Place("Title", panel, TOP_LEFT, {36, -22}, {PANEL.x - 72, 52}),
                               "menus", "dev_overlay_title", 36, INK);
  title->alignment = TextAnchor::MiddleLeft;
  title->raycastTarget = false;

  Text* line = UiKit::AddLabel(Place("Resolution", panel, TOP_LEFT, {36, -80}, {PANEL.x - 72, 40}),
                               "Label", 30, INK_SOFT, true, 3);
  line->wrapping = false;
  line->raycastTarget = false;

  // The argument comes before the entry, so the first text already has its number.
  Text* rate = UiKit::AddLabel(Place("Frame Rate", panel, TOP_LEFT, {36, -128}, {PANEL.x - 72, 40}),
                               "Label", 30, INK_SOFT, true, 3);
  rate->wrapping = false;
  rate->raycastTarget = false;
  auto* rateEntry = rate->gameObject()->AddComponent<LocalizedLabel>();
  rateEntry->label = rate;
  rateEntry->entry.SetArgument(0, 0);
  rateEntry->Bind("menus", "dev_overlay_frame_rate");
  overlay->panel = root->gameObject();
  overlay->resolutionLine = line;
  overlay->frameRateLine = rateEntry;
  root->gameObject()->SetActive(DeveloperOverlay::shown);
}
