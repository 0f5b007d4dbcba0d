/*
 * Drives the settings window: it puts the stored choices into toggles, dropdowns and binding
 * captions, and passes the player's changes on to the settings, display, localisation and binding
 * services. Start fills the controls first and attaches listeners afterwards; the language list
 * waits in a coroutine until localisation is ready. Display handlers copy the current options,
 * change what they need and hand the whole set back. Rebinding is a small state machine:
 * OnBindingClick starts a wait, TakeInput or CancelWait ends it, and waitRow_ >= 0 means a wait is
 * running. Update runs the countdowns for the wait, the note line and the row flash.
 */
#include "menus/settings_ui.h"

#include <memory>

#include "menus/scroll_boosters.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/device/display_settings.h"
#include "platform/device/screen.h"
#include "platform/input/control_bindings.h"
#include "platform/input/input.h"
#include "platform/input/input_names.h"
#include "platform/input/sdl_input.h"
#include "platform/store/player_prefs.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "services/applovin_manager.h"
#include "sound/settings.h"
#include "sound/sound_manager.h"
#include "state/global_manager.h"

namespace {

constexpr float CLICK_VOLUME = 0.3f;

// Linear search for the first equal element, or -1 when there is none. The callers in
// ShowDisplayOptions clamp that -1 to 0, so a value missing from the offered list shows as the
// first entry.
template <class T>
int IndexOf(const std::vector<T>& list, const T& value) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == value) return static_cast<int>(i);
  return -1;
}

}  // namespace

void SettingsUI::Start() {
  // The window starts hidden with its flag cleared; no wait is running yet, so the CancelWait
  // inside does nothing.
  CloseSettings();
  // The toggles show the stored values before they are listened to: setting them raises
  // nothing.
  if (Toggle* t = uiMusicToggle.get()) {
    t->SetIsOnWithoutNotify(Settings::MusicEnabled());
    t->onValueChanged.AddListener([this](bool v) { OnMusicToggleChange(v); });
  }
  if (Toggle* t = uiSoundToggle.get()) {
    t->SetIsOnWithoutNotify(Settings::SoundEnabled());
    t->onValueChanged.AddListener([this](bool v) { OnSoundToggleChange(v); });
  }
  if (Toggle* t = uiAdsToggle.get()) {
    t->SetIsOnWithoutNotify(ApplovinManager::PlayerAllowsInterstitials());
    t->onValueChanged.AddListener([this](bool v) { OnAdsToggleChange(v); });
  }
  // The lists must hold their entries before ShowDisplayOptions below selects one by index.
  FillDisplayOptions();
  // The word for no frame cap, the key names and the note line are translated text copied into the
  // widgets, so a new language means writing them again. Registering under this lets OnDestroy
  // remove the handler.
  LocalizationSettings::SelectedLocaleChanged.Add(
      this, Event<const Locale&>::Handler([this](const Locale&) {
        FillDisplayOptions();
        ShowBindings();
      }));
  ControlBindings::OnChanged.Add(this, Event<>::Handler([this] { ShowBindings(); }));
  // r and slot are captured by value, so each button keeps its own position after the loops have
  // moved on.
  for (size_t r = 0; r < bindingRows.size(); ++r)
    for (int slot = 0; slot < ControlBindings::SLOTS; ++slot)
      if (Button* b = bindingRows[r].buttons[slot].get())
        b->onClick.AddListener([this, r, slot] { OnBindingClick(static_cast<int>(r), slot); });
  if (Button* b = restoreDefaultsButton.get())
    b->onClick.AddListener([this] { OnRestoreDefaults(); });
  ShowBindings();
  ShowDisplayOptions();
  AttachDisplayHandlers();
  for (size_t i = 0; i < pages.size(); ++i) {
    if (Button* tab = pages[i].tab.get()) {
      int index = static_cast<int>(i);
      tab->onClick.AddListener([this, index] {
        if (index == currentPage_) return;
        SoundManager::PlaySound(SoundManager::Sound::buttonClick, CLICK_VOLUME);
        ShowPage(index);
      });
    }
  }
  ShowPage(0);
  // The language dropdown is filled in later by this coroutine, since the locale list may not be
  // ready during Start.
  StartRoutine(WaitForLocalization());
  // An unknown page name gives -1 from PageIndex, which the clamp turns into the first page.
  if (!openOnStart.empty()) {
    OpenSettings();
    ShowPage(std::max(0, PageIndex(openOnStart)));
  }
}

// The capture callback and the two event handlers hold this, so they must be gone before the
// component is. The capture is stopped directly instead of through CancelWait, which would also
// redraw the captions.
void SettingsUI::OnDestroy() {
  if (waitRow_ >= 0) SdlInput::StopCapture();
  ControlBindings::OnChanged.Remove(this);
  LocalizationSettings::SelectedLocaleChanged.Remove(this);
  if (Toggle* t = uiMusicToggle.get()) t->onValueChanged.RemoveAllListeners();
  if (Toggle* t = uiSoundToggle.get()) t->onValueChanged.RemoveAllListeners();
  if (Toggle* t = uiAdsToggle.get()) t->onValueChanged.RemoveAllListeners();
}

Routine SettingsUI::WaitForLocalization() {
  // The shared pointer keeps the operation alive across the frames this coroutine is suspended.
  std::shared_ptr<const LocalizationInitOperation> init =
      LocalizationSettings::InitializationOperation();
  // Checked frame by frame rather than with a capturing WaitUntil lambda: GCC 12 destroys such
  // a temporary twice inside a coroutine.
  while (!init->isDone) co_await NextFrame{};
  Dropdown* list = dropdown.get();
  if (!list) co_return;
  // The current locale is selected silently and before the listener is added, so showing it does
  // not count as a choice by the player.
  list->SetValueWithoutNotify(LocalizationSettings::SelectedLocaleIndex());
  list->onValueChanged.AddListener([this](int index) { OnLanguageChange(index); });
  // From now on every start of the game uses the stored language.
  Settings::SetLanguage(list->value());
}

// The page is left as it was, so the window reopens on the one last shown unless the caller picks
// another.
void SettingsUI::OpenSettings() {
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, CLICK_VOLUME);
  if (GlobalManager* global = GlobalManager::Instance.get()) global->isSettingsWindowOpenend = true;
  ScrollBoosters::OnCloseBoosterWindow();
  // The window mode may have changed outside the window (the fullscreen key).
  ShowDisplayOptions();
  if (GameObject* window = uiCanvas.get()) window->SetActive(true);
}

// Silent close, shared by Start, Close and SettingsMenuWindow. The wait is cancelled first so that
// a hidden window does not go on capturing the next key press.
void SettingsUI::CloseSettings() {
  CancelWait();
  if (GlobalManager* global = GlobalManager::Instance.get())
    global->isSettingsWindowOpenend = false;
  if (Dropdown* list = dropdown.get()) list->Hide();
  if (GameObject* window = uiCanvas.get()) window->SetActive(false);
}

void SettingsUI::Close() {
  SoundManager::PlaySound(SoundManager::Sound::buttonClickExit, CLICK_VOLUME);
  CloseSettings();
  // Runs after CloseSettings, so the check sees the settings flag already cleared.
  if (GlobalManager* global = GlobalManager::Instance.get()) global->CheckForOpenedWindows();
}

void SettingsUI::OnMusicToggleChange(bool value) {
  Settings::SetMusicEnabled(value);
}

void SettingsUI::OnSoundToggleChange(bool value) {
  Settings::SetSoundEnabled(value);
}

void SettingsUI::OnAdsToggleChange(bool value) {
  ApplovinManager::SetPlayerAllowsInterstitials(value);
}

void SettingsUI::OnLanguageChange(int index) {
  int count = static_cast<int>(LocalizationSettings::availableLocales().size());
  if (index < 0 || index >= count) {
    Log::Warning("Settings: no language at index ", index);
    return;
  }
  LocalizationSettings::SetSelectedLocale(index);
  // The index is read back from the localisation system, so the stored language is the one
  // actually selected.
  Settings::SetLanguage(LocalizationSettings::SelectedLocaleIndex());
}

void SettingsUI::RateUs() {
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, CLICK_VOLUME);
  StorePage::RateUs(storeUrl);
}

// --- display ---------------------------------------------------------------------------------

void SettingsUI::FillDisplayOptions() {
  // Rebuilds a list's texts but keeps the selected index. That works because the choices keep
  // their order and only their wording can change with the language.
  auto refill = [](Dropdown* d, const std::vector<std::string>& texts) {
    if (!d) return;
    int keep = d->value();
    d->options.clear();
    for (const std::string& t : texts) d->options.push_back({t});
    d->SetValueWithoutNotify(keep);
  };
  std::vector<std::string> sizes, caps, scales;
  for (const WindowSize& w : DisplaySettings::WindowSizes())
    sizes.push_back(std::to_string(w.width) + " \u00d7 " + std::to_string(w.height));
  // A cap of 60 reads "60"; 0 or less reads as the translated word for no cap.
  for (int cap : DisplaySettings::FrameCaps())
    caps.push_back(cap > 0 ? std::to_string(cap)
                           : LocalizationSettings::GetLocalizedString("settings", "frame_cap_off"));
  // A no-break space keeps the percent sign with its number.
  for (int scale : DisplaySettings::TextScales())
    scales.push_back(std::to_string(scale) + "\u00a0%");
  refill(windowSizeDropdown.get(), sizes);
  refill(frameCapDropdown.get(), caps);
  refill(textScaleDropdown.get(), scales);
}

void SettingsUI::ShowDisplayOptions() {
  const DisplayOptions& o = DisplaySettings::Current();
  // What the window is: the fullscreen key switches it without a choice being stored.
  if (Toggle* t = uiFullScreenToggle.get()) t->SetIsOnWithoutNotify(Screen::fullScreen());
  if (Toggle* t = uiVSyncToggle.get()) t->SetIsOnWithoutNotify(o.vSync);
  if (Dropdown* d = windowSizeDropdown.get())
    d->SetValueWithoutNotify(std::max(
        0, IndexOf(DisplaySettings::WindowSizes(), DisplaySettings::EffectiveWindowSize())));
  if (Dropdown* d = frameCapDropdown.get())
    d->SetValueWithoutNotify(std::max(0, IndexOf(DisplaySettings::FrameCaps(), o.frameCap)));
  if (Dropdown* d = textScaleDropdown.get())
    d->SetValueWithoutNotify(std::max(0, IndexOf(DisplaySettings::TextScales(), o.textScale)));
}

void SettingsUI::AttachDisplayHandlers() {
  if (Toggle* t = uiFullScreenToggle.get())
    t->onValueChanged.AddListener([this](bool v) { OnFullScreenToggleChange(v); });
  if (Toggle* t = uiVSyncToggle.get())
    t->onValueChanged.AddListener([this](bool v) { OnVSyncToggleChange(v); });
  if (Dropdown* d = windowSizeDropdown.get())
    d->onValueChanged.AddListener([this](int i) { OnWindowSizeChange(i); });
  if (Dropdown* d = frameCapDropdown.get())
    d->onValueChanged.AddListener([this](int i) { OnFrameCapChange(i); });
  if (Dropdown* d = textScaleDropdown.get())
    d->onValueChanged.AddListener([this](int i) { OnTextScaleChange(i); });
}

// Stores the size in effect together with the mode, so the two are set in one call.
void SettingsUI::OnFullScreenToggleChange(bool value) {
  DisplayOptions o = DisplaySettings::Current();
  o.fullScreen = value;
  o.windowSize = DisplaySettings::EffectiveWindowSize();
  DisplaySettings::Set(o);
}

void SettingsUI::OnVSyncToggleChange(bool value) {
  DisplayOptions o = DisplaySettings::Current();
  o.vSync = value;
  DisplaySettings::Set(o);
}

void SettingsUI::OnWindowSizeChange(int index) {
  const auto& sizes = DisplaySettings::WindowSizes();
  // An index outside the offered sizes is ignored and nothing is stored.
  if (index < 0 || index >= static_cast<int>(sizes.size())) return;
  DisplayOptions o = DisplaySettings::Current();
  o.windowSize = sizes[static_cast<size_t>(index)];
  // A size is a window's: choosing one leaves full screen.
  o.fullScreen = false;
  DisplaySettings::Set(o);
  // Set silently: a notification would run OnFullScreenToggleChange and apply the options a second
  // time.
  if (Toggle* t = uiFullScreenToggle.get()) t->SetIsOnWithoutNotify(false);
}

void SettingsUI::OnFrameCapChange(int index) {
  const auto& caps = DisplaySettings::FrameCaps();
  if (index < 0 || index >= static_cast<int>(caps.size())) return;
  DisplayOptions o = DisplaySettings::Current();
  o.frameCap = caps[static_cast<size_t>(index)];
  DisplaySettings::Set(o);
}

void SettingsUI::OnTextScaleChange(int index) {
  const auto& scales = DisplaySettings::TextScales();
  if (index < 0 || index >= static_cast<int>(scales.size())) return;
  DisplayOptions o = DisplaySettings::Current();
  o.textScale = scales[static_cast<size_t>(index)];
  DisplaySettings::Set(o);
}

// --- controls --------------------------------------------------------------------------------

namespace {

constexpr Color NOTE_COLOR{0.30f, 0.33f, 0.38f, 1};
constexpr Color NOTICE_COLOR{0.85f, 0.42f, 0.05f, 1};
// The strip's resting colour. A flash blends from it and ends on it, so it should match the colour
// the strips are given at first.
constexpr Color STRIP_COLOR{0.16f, 0.24f, 0.36f, 0.10f};
constexpr Color FLASH_COLOR{1.0f, 0.62f, 0.10f, 0.55f};

std::string Words(const std::string& key, const SmartArguments& args = {}) {
  return LocalizationSettings::GetLocalizedString("settings", key, args);
}

/// The control as the rows name it ("Drive left").
std::string ControlName(const std::string& control) {
  // Builds the translation key in lower case: "Pause" becomes "control_pause". The cast to
  // unsigned char matters because std::tolower is undefined for negative values.
  std::string key = "control_" + control;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Words(key);
}

/// A key or controller button as the player reads it, in the current language.
std::string Readable(const std::string& name, bool pad) {
  // An unbound slot shows a dash. Otherwise a name with a translation key is shown translated, and
  // the rest use their short form.
  if (name.empty()) return "\u2014";
  std::string key = InputNames::WordKey(name, pad);
  return key.empty() ? InputNames::Short(name, pad) : Words(key);
}

// The index into a row's buttons, faces and captions is the enum's numeric value, so reordering
// the enum or those arrays would pair buttons with the wrong slots.
BindingSlot SlotOf(int slot) {
  return static_cast<BindingSlot>(slot);
}

}  // namespace

// Redraws the captions and faces from the bindings and the wait state. It runs when a wait starts
// or ends, when bindings change and when the language changes.
void SettingsUI::ShowBindings() {
  for (size_t r = 0; r < bindingRows.size(); ++r) {
    const BindingRow& row = bindingRows[r];
    for (int slot = 0; slot < ControlBindings::SLOTS; ++slot) {
      Text* caption = row.captions[slot].get();
      // A slot without a caption is skipped whole, its face included.
      if (!caption) continue;
      bool pad = SlotOf(slot) == BindingSlot::Pad;
      bool waiting = static_cast<int>(r) == waitRow_ && slot == waitSlot_;
      caption->text = waiting ? Words(pad ? "press_button" : "press_key")
                              : Readable(ControlBindings::Get(row.control, SlotOf(slot)), pad);
      if (Image* face = row.faces[slot].get())
        if (bindingFace && waitingFace) face->sprite = waiting ? waitingFace : bindingFace;
    }
  }
  // The standing note returns only when neither a timed message nor a wait owns the line.
  if (noteLeft_ <= 0 && waitRow_ < 0) ShowNote(Words("menu_keys_note"), false);
}

void SettingsUI::ShowNote(const std::string& text, bool notice) {
  if (Text* note = controlsNote.get()) {
    note->text = text;
    note->color = notice ? NOTICE_COLOR : NOTE_COLOR;
  }
}

void SettingsUI::OnBindingClick(int row, int slot) {
  if (row < 0 || row >= static_cast<int>(bindingRows.size()) || slot < 0 ||
      slot >= ControlBindings::SLOTS)
    return;
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, CLICK_VOLUME);
  waitRow_ = row;
  waitSlot_ = slot;
  waitLeft_ = WAIT_SECONDS;
  // Drops the countdown of an earlier message. Left running, it would stop ShowBindings from
  // replacing the wait prompt after a cancel.
  noteLeft_ = 0;
  const std::string& control = bindingRows[static_cast<size_t>(row)].control;
  bool pad = SlotOf(slot) == BindingSlot::Pad;
  // Pause gets its own prompt on the key slots because Esc is bound there instead of ending the
  // wait; its controller slot uses the common button prompt.
  std::string key = pad ? "wait_button" : control == "Pause" ? "wait_key_pause" : "wait_key";
  ShowNote(Words(key, {ControlName(control)}), true);
  SdlInput::CaptureNext([this](const std::string& name, bool isPad) { TakeInput(name, isPad); });
  ShowBindings();
}

// Does nothing without a wait, so callers need not check first. The state is cleared before
// ShowBindings, which then draws the old binding and the standing note again.
void SettingsUI::CancelWait() {
  if (waitRow_ < 0) return;
  waitRow_ = waitSlot_ = -1;
  SdlInput::StopCapture();
  ShowBindings();
}

void SettingsUI::TakeInput(const std::string& name, bool pad) {
  // An input that arrives after the wait has ended is dropped.
  if (waitRow_ < 0) return;
  const std::string control = bindingRows[static_cast<size_t>(waitRow_)].control;
  BindingSlot slot = SlotOf(waitSlot_);
  bool wantsPad = slot == BindingSlot::Pad;
  // Esc is the way out of a wait, but Pause's own key to bind.
  bool bindsEscape = !pad && name == "Escape" && !wantsPad && control == "Pause";
  // Three inputs end the wait unchanged: one from the other device, Esc outside Pause's key slots,
  // and one that ControlBindings does not allow here. Esc on a Pause key slot passes the second
  // test but must still be allowed by the third.
  if (pad != wantsPad || (!pad && name == "Escape" && !bindsEscape) ||
      !ControlBindings::Allowed(control, slot, name)) {
    CancelWait();
    return;
  }
  // Cleared before Bind, because a change event raised there runs ShowBindings, which would still
  // draw this slot as waiting.
  waitRow_ = waitSlot_ = -1;
  BindResult r = ControlBindings::Bind(control, slot, name);
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, CLICK_VOLUME);
  // A swap between two slots of the same control needs no message or flash, as no other row lost
  // anything.
  if (!r.swappedControl.empty() && r.swappedControl != control) {
    flashLeft_ = FLASH_SECONDS;
    // Stays -1 when the other control has no row here; the message is still shown, without a
    // flash.
    flashRow_ = -1;
    for (size_t i = 0; i < bindingRows.size(); ++i)
      if (bindingRows[i].control == r.swappedControl) flashRow_ = static_cast<int>(i);
    // An empty swappedInput means the other control was left without a replacement, so the text
    // says the input was taken, not swapped.
    std::string key = r.swappedInput.empty() ? (pad ? "took_button" : "took_key")
                                             : (pad ? "swapped_buttons" : "swapped_keys");
    ShowNote(Words(key, {ControlName(control), ControlName(r.swappedControl)}), true);
    // Must be set before the ShowBindings call below, which would otherwise overwrite the message
    // with the standing note.
    noteLeft_ = NOTE_SECONDS;
  }
  ShowBindings();
}

void SettingsUI::OnRestoreDefaults() {
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, CLICK_VOLUME);
  CancelWait();
  // The captions follow through the OnChanged subscription made in Start. The message comes
  // afterwards because that redraw may write the standing note.
  ControlBindings::RestoreDefaults();
  ShowNote(Words("defaults_restored"), true);
  noteLeft_ = NOTE_SECONDS;
}

void SettingsUI::Update() {
  // Unscaled time keeps these countdowns independent of the game's time scale.
  float dt = Time::unscaledDeltaTime;
  if (waitRow_ >= 0) {
    waitLeft_ -= dt;
    // A pointer press anywhere ends the wait, even one on the waiting button itself.
    bool pointerDown = false;
    for (const PointerEvent& e : Input::pointerEvents())
      pointerDown = pointerDown || e.type == PointerEvent::Type::Down;
    // The capture is gone without a press when something else took it.
    if (waitLeft_ <= 0 || pointerDown || !SdlInput::capturing()) CancelWait();
  }
  if (noteLeft_ > 0) {
    noteLeft_ -= dt;
    if (noteLeft_ <= 0 && waitRow_ < 0) ShowNote(Words("menu_keys_note"), false);
  }
  if (flashRow_ >= 0) {
    flashLeft_ -= dt;
    // t falls from 1 to 0 over the flash; the clamp makes the last frame land exactly on 0, which
    // paints STRIP_COLOR.
    float t = std::max(0.0f, flashLeft_ / FLASH_SECONDS);
    // Three soft pulses fading out.
    float pulse = 0.5f - 0.5f * std::cos(t * 6 * 3.14159265f);
    Color c = Color::Lerp(STRIP_COLOR, FLASH_COLOR, pulse * t);
    if (Image* strip = bindingRows[static_cast<size_t>(flashRow_)].strip.get()) strip->color = c;
    // Cleared after the colour is written, so the final resting colour still reaches the strip.
    if (flashLeft_ <= 0) flashRow_ = -1;
  }
}

// --- pages -----------------------------------------------------------------------------------

void SettingsUI::ShowPage(int index) {
  if (index < 0 || index >= static_cast<int>(pages.size())) return;
  // The waiting button may be about to be hidden, so its wait ends first. An index outside the
  // list has already returned and leaves a running wait alone.
  CancelWait();
  currentPage_ = index;
  for (size_t i = 0; i < pages.size(); ++i) {
    Page& p = pages[i];
    bool on = static_cast<int>(i) == index;
    if (GameObject* content = p.content.get()) content->SetActive(on);
    if (Image* image = p.tabImage.get()) image->sprite = on ? p.tabOn : p.tabOff;
  }
}

// Exact, case-sensitive match; the first page with the name wins.
int SettingsUI::PageIndex(const std::string& name) const {
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i].name == name) return static_cast<int>(i);
  return -1;
}

void SettingsMenuWindow::Open(const std::string& page) {
  SettingsUI* ui = settings.get();
  if (!ui) return;
  // Makes this object the last of its siblings, which draws it over them.
  transform()->SetAsLastSibling();
  ui->OpenSettings();
  // An unknown name gives -1, which ShowPage ignores, so the window opens on the page it last
  // showed.
  if (!page.empty()) ui->ShowPage(ui->PageIndex(page));
}

// Uses CloseSettings and not SettingsUI::Close, so there is no closing click and no
// CheckForOpenedWindows call.
void SettingsMenuWindow::Close() {
  if (SettingsUI* ui = settings.get()) ui->CloseSettings();
}
