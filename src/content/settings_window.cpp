/*
 * Builds the tabbed settings popup and fills a SettingsUI component with references to its
 * controls. BuildSettingsWindow makes the frame and the three tabs first, since each tab creates
 * the empty page that GeneralPage, DisplayPage and ControlsPage then fill. The General and Display
 * pages share one row layout, while the Controls page has a denser grid with a button per binding
 * slot. Apart from the music and sound icons, the rating button and the close button, no behaviour
 * is attached here: the controls are left to SettingsUI. The popup is hidden at the end.
 */
#include "content/settings_window.h"

#include <cctype>
#include <iterator>
#include <string>

#include "content/menu_kit.h"
#include "content/ui_kit.h"
#include "menus/header_ui.h"
#include "menus/settings_ui.h"
#include "platform/core/game_object.h"
#include "platform/input/control_bindings.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "sound/settings.h"

using namespace MenuKit;
using namespace UiKit;

namespace {

constexpr Vector2 WINDOW{1160, 850};
constexpr float ROW_WIDTH = 1020;
constexpr float ROW_HEIGHT = 86;
constexpr float ROW_STEP = 94;
constexpr float FIRST_ROW = -236;
constexpr Vector2 CONTROL{360, 74};
constexpr Vector2 SWITCH{150, 72};
constexpr Color SHADE{0.03f, 0.05f, 0.08f, 0.62f};
constexpr Color ROW_TINT{0.16f, 0.24f, 0.36f, 0.10f};
constexpr Color LIST{0.20f, 0.42f, 0.68f, 1};
// With alpha 0 an item has no visible face of its own, so the colour of the list shows through
// behind its text.
constexpr Color LIST_ITEM{0.18f, 0.44f, 0.72f, 0};

/// A row of a page: a soft strip with an icon and a caption on the left; the control goes on
/// its right.
RectTransform* Row(Transform* page, int index, const std::string& icon, const std::string& key) {
  // Offsets run down from the window's top edge. Row 4 starts at -236 - 4 * 94 = -612 and ends at
  // -698, just above the Close button, whose top is at -722. A sixth row would run to -792 and
  // overlap it.
  float y = FIRST_ROW - ROW_STEP * static_cast<float>(index);
  RectTransform* row = Place("Row", page, TOP, {0, y}, {ROW_WIDTH, ROW_HEIGHT});
  row->gameObject()->name = key + " Row";
  NoRaycast(AddImage(row, ButtonSprite("grey"), true, ROW_TINT));
  NoRaycast(AddImage(Place("Icon", row, {0, 0.5f}, {14, 0}, {66, 66}), Icon(icon, 66), false));
  // The caption is 520 wide (1020 - 100 - 360 - 40) and ends at 620, while a 360 wide control
  // inset by 14 begins at 646, so the two do not touch.
  RectTransform* caption =
      Place("Caption", row, {0, 0.5f}, {100, 0}, {ROW_WIDTH - 100 - CONTROL.x - 40, 70});
  Text* t = Label(caption, "settings", key, 40, INK);
  t->alignment = TextAnchor::MiddleLeft;
  return row;
}

/// A switch: the grey picture with the knob on the left while off, the green one with the
/// knob on the right over it while on.
Toggle* Switch(RectTransform* row, const char* name) {
  RectTransform* rt = Place(name, row, {1, 0.5f}, {-14, 0}, SWITCH);
  Image* back = AddImage(rt, Picture("ui/switch_off", SWITCH), false);
  auto* toggle = rt->gameObject()->AddComponent<Toggle>();
  toggle->targetGraphic = back;
  RectTransform* face = CreateUIObject("On", rt);
  face->StretchToParent();
  Image* on = AddImage(face, Picture("ui/switch_on", SWITCH), false);
  // The "on" picture covers the whole switch, so it must let the pointer through to the picture
  // below, which is the toggle's target graphic.
  NoRaycast(on);
  toggle->graphic = on;
  return toggle;
}

/// A list choice: the chosen option on a blue face with an arrow; the list opens below it.
Dropdown* Choice(RectTransform* row, const char* name) {
  RectTransform* rt = Place(name, row, {1, 0.5f}, {-14, 0}, CONTROL);
  Image* face = AddImage(rt, ButtonSprite("blue"), true);
  auto* dropdown = rt->gameObject()->AddComponent<Dropdown>();
  dropdown->targetGraphic = face;
  RectTransform* caption = Place("Caption", rt, {0, 0.5f}, {26, 3}, {CONTROL.x - 110, 54});
  // The caption starts empty; the dropdown writes the chosen option into it through captionText.
  Text* t = FixedLabel(caption, "", 36, Color::white(), true);
  t->alignment = TextAnchor::MiddleLeft;
  dropdown->captionText = t;
  NoRaycast(AddImage(Place("Arrow", rt, {1, 0.5f}, {-22, 2}, {48, 48}), Icon("icon_arrow_down", 48),
                     false));
  dropdown->itemHeight = 76;
  dropdown->itemFontSize = 36;
  dropdown->listColor = LIST;
  dropdown->itemColor = LIST_ITEM;
  dropdown->itemTextColor = Color::white();
  dropdown->itemTextBold = true;
  dropdown->listSprite = Panel();
  dropdown->listPadding = 14;
  return dropdown;
}

/// A page tab: blue while its page shows, grey otherwise.
SettingsUI::Page Tab(RectTransform* window, Transform* pages, const std::string& name,
                     const std::string& key, float x) {
  // The page is returned by value with both tab faces, so the controller can swap them. Here each
  // tab starts grey and its page stays active, which leaves the three pages stacked until one is
  // selected.
  SettingsUI::Page page;
  page.name = name;
  RectTransform* rt = Place("Tab", window, TOP, {x, -132}, {330, 84});
  rt->gameObject()->name = name + " Tab";
  page.tabOn = ButtonSprite("blue");
  page.tabOff = ButtonSprite("grey");
  Image* face = AddImage(rt, page.tabOff, true);
  page.tabImage = face;
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  page.tab = button;
  OutlinedLabel(Place("Caption", rt, CENTRE, {0, 3}, {290, 58}), "settings", key, 40);
  // Page content hangs under the common "Pages" holder and not under the tab, so hiding a page
  // leaves its tab in place.
  RectTransform* content = CreateUIObject("Page", pages);
  content->gameObject()->name = name + " Page";
  content->StretchToParent();
  page.content = content->gameObject();
  return page;
}

/// A switch whose row icon shows its state (icon_<name>_on / _off), starting from on.
Toggle* IconSwitch(RectTransform* page, int index, const std::string& name, const char* toggleName,
                   bool on) {
  RectTransform* row = Row(page, index, "icon_" + name + (on ? "_on" : "_off"), name);
  Toggle* toggle = Switch(row, toggleName);
  // Relies on Row naming its picture "Icon" as a direct child; the result is used without a check,
  // so that name must stay in step with this path.
  Image* icon = row->Find("Icon")->gameObject()->GetComponent<Image>();
  Ref<Image> iconRef = icon;
  // The name is captured by value because the listener outlives this call. For "music" a change to
  // false picks "icon_music_off". The listener runs on changes alone, which is why the first icon
  // has to be chosen from the flag above; the toggle's own value is not set here.
  toggle->onValueChanged.AddListener([iconRef, name](bool value) {
    if (Image* i = iconRef.get()) i->sprite = Icon("icon_" + name + (value ? "_on" : "_off"), 66);
  });
  return toggle;
}

void GeneralPage(SettingsUI* ui, RectTransform* page) {
  ui->uiMusicToggle = IconSwitch(page, 0, "music", "Music Toggle", Settings::MusicEnabled());
  ui->uiSoundToggle = IconSwitch(page, 1, "sound", "Sound Toggle", Settings::SoundEnabled());
  Dropdown* languages = Choice(Row(page, 2, "icon_globe", "language"), "Language Dropdown");
  // The options follow the localisation system's list, in its order.
  for (const Locale& locale : LocalizationSettings::availableLocales())
    languages->options.push_back({locale.nativeName});
  ui->dropdown = languages;
  RectTransform* rate = Row(page, 3, "icon_star", "rate_us_row");
  Button* rateButton = TextButton("Rate Button", rate, {1, 0.5f}, {-14, 0}, {CONTROL.x, 80},
                                  "orange", "settings", "rate", "icon_star");
  // This captures a plain pointer, so the SettingsUI must live as long as the button. It does so
  // by sitting on the root that the whole window hangs under.
  rateButton->onClick.AddListener([ui] { ui->RateUs(); });
  ui->uiAdsToggle = Switch(Row(page, 4, "icon_play", "ads_row"), "Ads Toggle");
}

// Unlike the language list, the three dropdowns of this page get no options here; they are handed
// over empty.
void DisplayPage(SettingsUI* ui, RectTransform* page) {
  ui->uiFullScreenToggle =
      Switch(Row(page, 0, "icon_fullscreen", "full_screen"), "Full Screen Toggle");
  ui->windowSizeDropdown =
      Choice(Row(page, 1, "icon_display", "window_size"), "Window Size Dropdown");
  ui->uiVSyncToggle = Switch(Row(page, 2, "icon_vsync", "vsync"), "VSync Toggle");
  ui->frameCapDropdown = Choice(Row(page, 3, "icon_speed", "frame_cap"), "Frame Cap Dropdown");
  ui->textScaleDropdown =
      Choice(Row(page, 4, "icon_text_size", "text_size"), "Text Scale Dropdown");
}

// Binding rows are 42 high with a step of 46, which leaves 4 between them. The ninth row starts at
// -266 - 8 * 46 = -634 and ends at -676.
constexpr float BINDING_FIRST_ROW = -266;
constexpr float BINDING_STEP = 46;
constexpr Vector2 BINDING_ROW{ROW_WIDTH, 42};
constexpr float BINDING_HEIGHT = 38;
/// Key, second key, pad button: the pad's names are the longest ("D-pad right").
constexpr float BINDING_WIDTHS[ControlBindings::SLOTS] = {184, 184, 226};
constexpr float BINDING_GAP = 12;

/// The right edge of a binding column, from the row's right edge (key, second key, pad).
float BindingColumnRight(int slot) {
  // Works from the right: the pad column ends at -10, the second key at -10 - (226 + 12) = -248
  // and the first key at -248 - (184 + 12) = -444. Changing one width moves the columns to its
  // left.
  float right = -10;
  for (int s = ControlBindings::SLOTS - 1; s > slot; --s) right -= BINDING_WIDTHS[s] + BINDING_GAP;
  return right;
}

struct BindingLine {
  const char* control;
  const char* icon;
};
// The order here is the order of the rows. The control name does double duty: it is passed on to
// the controller as it stands, and in lower case it forms the caption's key in the "settings"
// table.
constexpr BindingLine BINDING_LINES[] = {{"Left", "icon_arrow_left"},
                                         {"Right", "icon_arrow_right"},
                                         {"Up", "icon_arrow_up"},
                                         {"Down", "icon_arrow_down"},
                                         {"Fire", "icon_booster_power_increase"},
                                         {"Booster1", "icon_booster_empty"},
                                         {"Booster2", "icon_booster_empty"},
                                         {"Booster3", "icon_booster_empty"},
                                         {"Pause", "icon_pause"}};

/// A column title over the binding buttons, centred over the columns first..last.
void ColumnTitle(RectTransform* page, int first, int last, const std::string& key) {
  // Columns are measured from the row's right edge but the title is placed from the page's centre,
  // hence the added half row. For the keyboard pair, right is -248 and left is -444 - 184 = -628,
  // which gives a width of 380 and a centre of 510 - 438 = 72.
  float right = BindingColumnRight(last);
  float left = BindingColumnRight(first) - BINDING_WIDTHS[first];
  float centre = ROW_WIDTH / 2 + (left + right) / 2;
  Text* t = Label(Place("Column", page, TOP, {centre, -222}, {right - left, 30}), "settings", key,
                  26, INK_SOFT);
  t->alignment = TextAnchor::MiddleCenter;
}

void ControlsPage(SettingsUI* ui, RectTransform* page) {
  // The faces must be set before the loop, because the binding buttons are created with
  // bindingFace.
  ui->bindingFace = ButtonSprite("blue");
  ui->waitingFace = ButtonSprite("orange");
  ColumnTitle(page, 0, 1, "column_keyboard");
  ColumnTitle(page, 2, 2, "column_gamepad");
  for (int i = 0; i < static_cast<int>(std::size(BINDING_LINES)); ++i) {
    const BindingLine& line = BINDING_LINES[i];
    std::string key = std::string("control_") + line.control;
    // "Booster1" becomes "control_booster1". The cast to unsigned char is needed because tolower
    // is undefined for negative values.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    float y = BINDING_FIRST_ROW - BINDING_STEP * static_cast<float>(i);
    RectTransform* row = Place("Row", page, TOP, {0, y}, BINDING_ROW);
    row->gameObject()->name = std::string(line.control) + " Binding Row";
    SettingsUI::BindingRow binding;
    binding.control = line.control;
    Image* strip = AddImage(row, ButtonSprite("grey"), true, ROW_TINT);
    NoRaycast(strip);
    binding.strip = strip;
    NoRaycast(
        AddImage(Place("Icon", row, {0, 0.5f}, {12, 0}, {36, 36}), Icon(line.icon, 36), false));
    // Fills the space up to the first button: 1020 - 444 - 184 - 76 = 316. Starting at 64 it ends
    // at 380, and the button begins at 392.
    float captionWidth = ROW_WIDTH + BindingColumnRight(0) - BINDING_WIDTHS[0] - 76;
    Text* caption = Label(Place("Caption", row, {0, 0.5f}, {64, 1}, {captionWidth, 38}), "settings",
                          key, 28, INK);
    caption->alignment = TextAnchor::MiddleLeft;
    // Indexed by slot like BINDING_WIDTHS, so a further slot in ControlBindings needs an entry in
    // both, in the same order.
    static constexpr const char* SLOT_NAMES[] = {"Key", "Second Key", "Pad"};
    for (int slot = 0; slot < ControlBindings::SLOTS; ++slot) {
      Vector2 size{BINDING_WIDTHS[slot], BINDING_HEIGHT};
      RectTransform* rt = Place("Binding", row, {1, 0.5f}, {BindingColumnRight(slot), 0}, size);
      rt->gameObject()->name = std::string(line.control) + " " + SLOT_NAMES[slot];
      Image* face = AddImage(rt, ui->bindingFace, true);
      auto* button = rt->gameObject()->AddComponent<Button>();
      button->targetGraphic = face;
      // The captions are left empty and the buttons get no listeners here; the row passes them to
      // the controller by slot.
      Text* t = FixedLabel(Place("Caption", rt, CENTRE, {0, 2}, {size.x - 20, 30}), "", 24,
                           Color::white(), true);
      t->alignment = TextAnchor::MiddleCenter;
      binding.buttons[slot] = button;
      binding.faces[slot] = face;
      binding.captions[slot] = t;
    }
    // push_back stores a copy, so the row goes in after its slots are filled; later changes to the
    // local would be lost.
    ui->bindingRows.push_back(binding);
  }
  // The note takes the place of the row after the last one, so it moves down when a line is added.
  // With nine lines it starts at -682 and ends at -716, 6 above the Close button.
  float noteY = BINDING_FIRST_ROW - BINDING_STEP * static_cast<float>(std::size(BINDING_LINES));
  Text* note = FixedLabel(Place("Controls Note", page, TOP, {0, noteY - 2}, {ROW_WIDTH, 34}), "",
                          26, INK_SOFT, false);
  note->alignment = TextAnchor::MiddleCenter;
  ui->controlsNote = note;
  // The button belongs to the page, so it shows and hides with the Controls tab. It spans 222 to
  // 522 across and stays clear of the centred Close button, which ends at 190.
  ui->restoreDefaultsButton = TextButton("Restore Defaults", page, BOTTOM, {372, 34}, {300, 88},
                                         "blue", "settings", "restore_defaults", "icon_restart");
}

}  // namespace

SettingsUI* BuildSettingsWindow(RectTransform* root, HeaderUI* header) {
  RectTransform* shade = ModalShade("Settings Window", root, SHADE);
  RectTransform* window = Place("Window", shade, CENTRE, {0, 0}, WINDOW);
  NoRaycast(AddImage(window, Panel(), true));
  Label(Place("Settings Title", window, TOP, {0, -20}, {800, 100}), "settings", "settings", 68,
        INK);

  // The controller goes on the root while uiCanvas points to the shade, so the object it shows and
  // hides is not its own.
  auto* ui = root->gameObject()->AddComponent<SettingsUI>();
  ui->uiCanvas = shade->gameObject();

  RectTransform* pages = Place("Pages", window, TOP, {0, 0}, WINDOW);
  // Pages in tab order; a further page is one more entry here.
  ui->pages.push_back(Tab(window, pages, "general", "page_general", -350));
  ui->pages.push_back(Tab(window, pages, "display", "page_display", 0));
  ui->pages.push_back(Tab(window, pages, "controls", "page_controls", 350));
  // The indices follow the push order above, so a tab inserted in the middle shifts them. The
  // casts rely on the content having been made by CreateUIObject, which gives it a RectTransform.
  GeneralPage(ui, dynamic_cast<RectTransform*>(ui->pages[0].content->transform()));
  DisplayPage(ui, dynamic_cast<RectTransform*>(ui->pages[1].content->transform()));
  ControlsPage(ui, dynamic_cast<RectTransform*>(ui->pages[2].content->transform()));

  Button* close = TextButton("Close", window, BOTTOM, {0, 28}, {380, 100}, "green", "settings",
                             "close", "icon_check");
  close->onClick.AddListener([ui] { ui->Close(); });
  AddCancelButton(shade, close);
  // The header is given this component on the shade, which in turn leads to the controller.
  // Without a header the window is still complete, and the caller opens it through the returned
  // SettingsUI.
  auto* face = shade->gameObject()->AddComponent<SettingsMenuWindow>();
  face->settings = ui;
  if (header) header->settingsUI = face;
  shade->gameObject()->SetActive(false);
  return ui;
}
