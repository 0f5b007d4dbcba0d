/*
 * Builds the demo's screen interface in one pass: a canvas, a title and speed chip, the workshop
 * panel with its buttons, rows and list, and a round reload gauge. Small helpers make the widgets
 * and wire their listeners, which act directly on the cart, the music player, the locale or the
 * global volume. The speed and reload labels, the reload shade, the language dropdown and the
 * focus order are handed to the DemoPanelController on the canvas.
 */
#include "samples/demo_panel.h"

#include <string>

#include "content/ui_kit.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/music_player.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "samples/demo_cart.h"
#include "samples/demo_localized_label.h"
#include "samples/demo_panel_controller.h"
#include "samples/demo_sound.h"

using namespace UiKit;

namespace {

constexpr Vector2 TOP{0.5f, 1};
constexpr Vector2 LEFT{0, 0.5f};
constexpr Vector2 RIGHT{1, 0.5f};
constexpr float PANEL_WIDTH = 620;
constexpr Color FOCUS = Color(1, 0.93f, 0.55f, 1);

// The added component binds the key in the demo table and writes the text at once, then again
// whenever the entry's string changes, so callers need not set it.
Text* Localized(Transform* parent, const char* name, const char* key, int fontSize, Color color,
                bool bold = false, TextAnchor align = TextAnchor::MiddleCenter) {
  Text* t = AddLabel(parent, name, fontSize, color, bold, static_cast<int>(align));
  auto* l = t->gameObject()->AddComponent<DemoLocalizedLabel>();
  l->Bind("demo", key);
  return t;
}

// Every control placed in focusOrder goes through here, so a focused one shows the same pale
// yellow tint.
void StyleSelectable(Selectable* s) {
  s->colors.highlightedColor = Color::FromBytes(255, 250, 230);
  s->colors.pressedColor = Color::FromBytes(205, 205, 205);
  s->colors.selectedColor = FOCUS;
}

void WhiteOnColour(Text* t) {
  t->outline = true;
  t->outlineColor = Color::FromBytes(31, 38, 48, 220);
  t->outlineWidth = 2;
}

Button* MakeButton(Transform* row, const char* name, const char* colour, const char* icon,
                   const char* key) {
  RectTransform* rt = CreateUIObject(name, row);
  // A starting size only: the button row controls the width and height of its children when it
  // lays them out.
  rt->sizeDelta = {176, 88};
  AddImage(rt, ButtonSprite(colour), true);
  auto* b = rt->gameObject()->AddComponent<Button>();
  StyleSelectable(b);
  RectTransform* ic = Place("Icon", rt, LEFT, {10, 2}, {42, 42});
  // Kept out of pointer hits, so the button's own image takes the press.
  AddImage(ic, Icon(icon, 42), false)->raycastTarget = false;
  RectTransform* box = Place("Label Box", rt, RIGHT, {-8, 2}, {118, 70});
  Text* label =
      Localized(box, (std::string(name) + " Label").c_str(), key, 26, Color::white(), true);
  WhiteOnColour(label);
  label->wrapping = false;
  return b;
}

/// A row inside the panel: a caption on the left, the widget area on the right.
RectTransform* Row(Transform* panel, const char* name, float y, const char* key) {
  RectTransform* row = Place(name, panel, TOP, {0, y}, {PANEL_WIDTH - 70, 72});
  RectTransform* cap = Place("Caption", row, LEFT, {0, 0}, {220, 72});
  Localized(cap, (std::string(name) + " Caption").c_str(), key, 30, INK, true,
            TextAnchor::MiddleLeft);
  return row;
}

Toggle* MakeMusicToggle(Transform* row, MusicPlayer* music) {
  RectTransform* rt = Place("Music Toggle", row, RIGHT, {0, 0}, {88, 64});
  Image* bg = AddImage(rt, ButtonSprite("grey"), true);
  auto* toggle = rt->gameObject()->AddComponent<Toggle>();
  StyleSelectable(toggle);
  toggle->targetGraphic = bg;
  RectTransform* check = Place("Check", rt, {0.5f, 0.5f}, {0, 2}, {46, 46});
  Image* checkImg = AddImage(check, Icon("icon_check", 46), false);
  checkImg->raycastTarget = false;
  toggle->graphic = checkImg;
  RectTransform* note = Place("Music Icon", row, RIGHT, {-104, 0}, {56, 56});
  Image* noteImg = AddImage(note, Icon("icon_music_on", 56), false);
  noteImg->raycastTarget = false;
  // The listener runs long after this function returns, so it holds references it can test instead
  // of raw pointers.
  Ref<Image> noteRef = noteImg;
  Ref<MusicPlayer> musicRef = music;
  toggle->onValueChanged.AddListener([noteRef, musicRef](bool on) {
    if (musicRef) musicRef->mute = !on;
    if (noteRef) noteRef->sprite = Icon(on ? "icon_music_on" : "icon_music_off", 56);
    PlayDemoSoundAt("buttonClick", {}, 0.6f);
  });
  // Set without notifying, so that building the panel neither plays the click nor touches the
  // player's mute state.
  toggle->SetIsOnWithoutNotify(true);
  return toggle;
}

Dropdown* MakeLanguageDropdown(Transform* row) {
  RectTransform* rt = Place("Language Dropdown", row, RIGHT, {0, 0}, {300, 72});
  AddImage(rt, ButtonSprite("blue"), true);
  auto* dd = rt->gameObject()->AddComponent<Dropdown>();
  StyleSelectable(dd);
  RectTransform* cap = Place("Caption Box", rt, {0.5f, 0.5f}, {-18, 2}, {230, 60});
  // Not bound to a text key: the dropdown writes the chosen option here.
  Text* caption = AddLabel(cap, "Language Caption", 30, Color::white(), true);
  WhiteOnColour(caption);
  RectTransform* arrow = Place("Arrow", rt, RIGHT, {-16, 2}, {36, 36});
  AddImage(arrow, Icon("icon_arrow_down", 36), false)->raycastTarget = false;
  dd->captionText = caption;
  dd->listColor = Color::FromBytes(31, 38, 48, 240);
  dd->itemColor = Color::FromBytes(62, 120, 200);
  dd->itemHeight = 64;
  // The options follow the order of availableLocales, because the listener passes the chosen index
  // straight to SetSelectedLocale and the start value comes from SelectedLocaleIndex. Sorting or
  // filtering them here would select the wrong language.
  std::vector<std::string> names;
  for (const Locale& l : LocalizationSettings::availableLocales()) names.push_back(l.nativeName);
  dd->AddOptions(names);
  dd->SetValueWithoutNotify(LocalizationSettings::SelectedLocaleIndex());
  dd->onValueChanged.AddListener([](int v) {
    LocalizationSettings::SetSelectedLocale(v);
    PlayDemoSoundAt("buttonClick", {}, 0.6f);
  });
  return dd;
}

Slider* MakeVolumeSlider(Transform* row) {
  RectTransform* rt = Place("Volume Slider", row, RIGHT, {-26, 0}, {280, 40});
  AddImage(rt, UiSprite("ui/bar_frame", {512, 64}, 32, 32, 32, 32), true);
  auto* slider = rt->gameObject()->AddComponent<Slider>();
  StyleSelectable(slider);
  RectTransform* area = CreateUIObject("Fill Area", rt);
  area->StretchToParent();
  // Eight units in from each side leaves 264 by 24 of the 280 by 40 bar for the fill, inside the
  // frame.
  area->SetOffsetMin({8, 8});
  area->SetOffsetMax({-8, -8});
  RectTransform* fill = CreateUIObject("Fill", area);
  fill->StretchToParent();
  AddImage(fill, UiSprite("ui/bar_fill", {492, 44}, 22, 22, 22, 22), true)->raycastTarget = false;
  RectTransform* handle = CreateUIObject("Handle", rt);
  handle->anchorMin = {0, 0.5f};
  handle->anchorMax = {0, 0.5f};
  handle->sizeDelta = {52, 52};
  AddImage(handle, Icon("icon_sound_on", 52), false)->raycastTarget = false;
  slider->fillRect = fill;
  slider->handleRect = handle;
  // Starts from the current global volume, silently; from then on each change is written straight
  // back to it.
  slider->SetValueWithoutNotify(AudioListener::volume);
  slider->onValueChanged.AddListener([](float v) { AudioListener::volume = v; });
  return slider;
}

struct ItemDef {
  const char* icon;
  int price;
};
// The position in this table is also the text key: the first entry takes its name from item_0.
// Inserting or reordering entries means renumbering the item_ texts too.
constexpr ItemDef ITEMS[] = {
    {"icon_booster_shield", 120},
    {"icon_booster_repair_kit", 90},
    {"icon_booster_fast_reload", 150},
    {"icon_booster_power_increase", 180},
    {"icon_booster_air_strike", 260},
    {"icon_box_small", 300},
    {"icon_box_medium", 650},
    {"icon_box_large", 1200},
    {"icon_diamond", 500},
    {"icon_trophy", 2500},
};

// Builds a fixed window, height units tall, over a longer column that slides behind its mask. Ten
// items of 76, nine gaps of 10 and 28 of padding make 878 units against a window of 366, so the
// rest is reached by scrolling.
void MakeList(Transform* panel, float top, float height) {
  RectTransform* view = Place("Garage List", panel, TOP, {0, top}, {PANEL_WIDTH - 60, height});
  AddImage(view, Panel(), true, Color::FromBytes(226, 214, 188));
  view->gameObject()->AddComponent<RectMask2D>();
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  RectTransform* content = CreateUIObject("Content", view);
  // Stretched across the view and pinned by its top edge, so as the fitter sets its height the
  // column grows downwards and the first item stays at the top.
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->sizeDelta = {0, 0};
  auto* col = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  col->padding = {14, 14, 14, 14};
  col->spacing = 10;
  col->childControlWidth = true;
  col->childForceExpandWidth = true;
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = content;
  scroll->viewport = view;

  int i = 0;
  for (const ItemDef& it : ITEMS) {
    std::string n = "Item " + std::to_string(i);
    RectTransform* item = CreateUIObject(n.c_str(), content);
    item->sizeDelta = {0, 76};
    AddImage(item, Panel(), true, Color::FromBytes(255, 252, 244));
    AddImage(Place("Icon", item, LEFT, {14, 0}, {58, 58}), Icon(it.icon, 58), false)
        ->raycastTarget = false;
    RectTransform* nameBox = Place("Name Box", item, LEFT, {86, 0}, {270, 60});
    std::string key = "item_" + std::to_string(i);
    Localized(nameBox, (n + " Name").c_str(), key.c_str(), 28, INK, false, TextAnchor::MiddleLeft)
        ->wrapping = false;
    RectTransform* priceBox = Place("Price Box", item, RIGHT, {-58, 0}, {120, 60});
    Text* price =
        AddLabel(priceBox, "Price", 28, INK, true, static_cast<int>(TextAnchor::MiddleRight));
    price->text = std::to_string(it.price);
    AddImage(Place("Coin", item, RIGHT, {-14, 0}, {40, 40}), Icon("icon_coin", 40), false)
        ->raycastTarget = false;
    ++i;
  }
}

}  // namespace

// Creates the event system as well as the canvas. The listeners here test the cart and the music
// player before each use, so either may be gone by then.
void BuildDemoPanel(DemoCart* cart, MusicPlayer* music) {
  // The labels are written as they are made, so the tables must be there now.
  LocalizationSettings::EnsureLoaded();
  GameObject* canvasGo = GameObject::Create("Demo Canvas");
  canvasGo->AddComponent<RectTransform>();
  canvasGo->AddComponent<Canvas>();
  // Positions and sizes below are in units of this 1920 by 1080 reference, not in screen pixels.
  canvasGo->AddComponent<CanvasScaler>()->referenceResolution = {1920, 1080};
  GameObject::Create("Event System")->AddComponent<EventSystem>();
  Transform* root = canvasGo->transform();
  auto* ctl = canvasGo->AddComponent<DemoPanelController>();
  ctl->cart = cart;
  Ref<DemoCart> cartRef = cart;

  // Title banner over the world.
  RectTransform* banner = Place("Title Banner", root, TOP, {142, -24}, {780, 100});
  AddImage(banner, Panel(), true);
  RectTransform* titleBox = Place("Title Box", banner, {0.5f, 0.5f}, {0, 2}, {720, 80});
  Localized(titleBox, "Title", "title", 38, INK, true)->wrapping = false;

  // Speed chip under it on the right.
  RectTransform* chip = Place("Speed Chip", root, {1, 1}, {-28, -28}, {300, 80});
  AddImage(chip, ButtonSprite("grey"), true);
  AddImage(Place("Icon", chip, LEFT, {14, 2}, {48, 48}), Icon("icon_upgrade_engine", 48), false);
  RectTransform* speedBox = Place("Speed Box", chip, RIGHT, {-16, 2}, {210, 64});
  Text* speed = AddLabel(speedBox, "Speed", 30, Color::white(), true);
  WhiteOnColour(speed);
  ctl->speedLabel = speed;

  // The workshop panel on the left.
  RectTransform* panel = Place("Workshop", root, {0, 1}, {24, -24}, {PANEL_WIDTH, 1032});
  AddImage(panel, Panel(), true);
  RectTransform* head = Place("Header", panel, TOP, {0, -30}, {PANEL_WIDTH - 80, 64});
  Localized(head, "Header Text", "panel_title", 44, INK, true);
  const char* helps[] = {"help_drive", "help_fire", "help_ui"};
  for (int i = 0; i < 3; ++i) {
    RectTransform* line =
        Place("Help", panel, TOP, {0, -104.0f - i * 38.0f}, {PANEL_WIDTH - 80, 38});
    Localized(line, "Help Line", helps[i], 25, INK_SOFT, false, TextAnchor::MiddleLeft)->wrapping =
        false;
  }

  RectTransform* rowGo = Place("Buttons", panel, TOP, {0, -228}, {PANEL_WIDTH - 70, 92});
  auto* row = rowGo->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 14;
  row->childAlignment = TextAnchor::MiddleCenter;
  // The row sizes its children, so the three buttons share 550 less two gaps of 14, or 174 each.
  row->childControlWidth = true;
  row->childControlHeight = true;
  row->childForceExpandWidth = true;
  row->childForceExpandHeight = true;
  Button* honk = MakeButton(rowGo, "Honk", "green", "icon_sound_on", "honk");
  honk->onClick.AddListener([cartRef] {
    // The hull gives the sound its place, so without it nothing plays.
    if (cartRef && cartRef->hull)
      PlayDemoSoundAt("boosterSet", cartRef->hull->transform()->position());
  });
  Button* fire = MakeButton(rowGo, "Fire", "orange", "icon_booster_power_increase", "fire");
  // Takes the same path as the key, so a click during the reload does nothing.
  fire->onClick.AddListener([cartRef] {
    if (cartRef) cartRef->Fire();
  });
  Button* reset = MakeButton(rowGo, "Reset", "blue", "icon_restart", "reset");
  reset->onClick.AddListener([cartRef] {
    PlayDemoSoundAt("buttonClick", {}, 0.6f);
    if (cartRef) cartRef->ResetCart();
  });

  // The three rows sit 84 apart: 72 of height and 12 between. Another row here means moving the
  // list header and the list as well, since they have fixed offsets of their own.
  Toggle* toggle = MakeMusicToggle(Row(panel, "Music Row", -334, "music"), music);
  Dropdown* dd = MakeLanguageDropdown(Row(panel, "Language Row", -418, "language"));
  ctl->languageDropdown = dd;
  Slider* slider = MakeVolumeSlider(Row(panel, "Volume Row", -502, "volume"));

  RectTransform* listHead = Place("List Header", panel, TOP, {0, -580}, {PANEL_WIDTH - 80, 50});
  Localized(listHead, "List Title", "list_title", 32, INK, true, TextAnchor::MiddleLeft);
  // The list ends at 636 + 366 = 1002, which leaves 30 above the bottom edge of the 1032 tall
  // panel.
  MakeList(panel, -636, 366);

  // Reload gauge: the fire button with a shade that shrinks round the dial as the gun reloads.
  RectTransform* gauge = Place("Reload Gauge", root, {1, 0}, {-70, 70}, {210, 210});
  AddImage(gauge, Picture("ui/button_fire", {210, 210}), false);
  auto* gaugeButton = gauge->gameObject()->AddComponent<Button>();
  StyleSelectable(gaugeButton);
  gaugeButton->onClick.AddListener([cartRef] {
    if (cartRef) cartRef->Fire();
  });
  RectTransform* shadeRt = CreateUIObject("Reload Shade", gauge);
  shadeRt->StretchToParent();
  // The same picture at the same size, tinted dark and 60% opaque, so it covers the dial exactly.
  Image* shade = AddImage(shadeRt, Picture("ui/button_fire", {210, 210}), false,
                          Color(0.1f, 0.12f, 0.16f, 0.6f));
  // A filled image draws only a slice of itself, here starting from the top, so changing the fill
  // amount sweeps the shade's edge round like a clock hand.
  shade->type = Image::Type::Filled;
  shade->fillMethod = Image::FillMethod::Radial360;
  shade->fillOrigin = Image::Origin360Top;
  // The shade lies over the gauge button, so it must let clicks through to it.
  shade->raycastTarget = false;
  ctl->reloadShade = shade;
  RectTransform* reloadBox = Place("Reload Box", gauge, {0.5f, 0}, {0, -52}, {300, 48});
  Text* reloadText = AddLabel(reloadBox, "Reload Label", 28, Color::white(), true);
  WhiteOnColour(reloadText);
  // Comes after WhiteOnColour, which would set the width back to 2.
  reloadText->outlineWidth = 3;
  ctl->reloadLabel = reloadText;

  // Runs from top to bottom through the panel, then to the gauge; the list's items are absent
  // because they hold no selectable widget.
  ctl->focusOrder = {honk, fire, reset, toggle, dd, slider, gaugeButton};
}
