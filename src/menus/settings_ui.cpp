#include "menus/settings_ui.h"

#include <memory>

#include "menus/scroll_boosters.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/device/application.h"
#include "platform/device/display_settings.h"
#include "platform/device/screen.h"
#include "platform/store/player_prefs.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "sound/settings.h"
#include "sound/sound_manager.h"
#include "state/global_manager.h"

namespace {

constexpr float CLICK_VOLUME = 0.3f;

template <class T>
int IndexOf(const std::vector<T>& list, const T& value) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == value) return static_cast<int>(i);
  return -1;
}

}  // namespace

void SettingsUI::Start() {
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
  FillDisplayOptions();
  LocalizationSettings::SelectedLocaleChanged.Add(
      this, Event<const Locale&>::Handler([this](const Locale&) { FillDisplayOptions(); }));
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
  StartRoutine(WaitForLocalization());
  if (!openOnStart.empty()) {
    OpenSettings();
    ShowPage(std::max(0, PageIndex(openOnStart)));
  }
}

void SettingsUI::OnDestroy() {
  LocalizationSettings::SelectedLocaleChanged.Remove(this);
  if (Toggle* t = uiMusicToggle.get()) t->onValueChanged.RemoveAllListeners();
  if (Toggle* t = uiSoundToggle.get()) t->onValueChanged.RemoveAllListeners();
}

Routine SettingsUI::WaitForLocalization() {
  std::shared_ptr<const LocalizationInitOperation> init =
      LocalizationSettings::InitializationOperation();
  // Checked frame by frame rather than with a capturing WaitUntil lambda: GCC 12 destroys such
  // a temporary twice inside a coroutine.
  while (!init->isDone) co_await NextFrame{};
  Dropdown* list = dropdown.get();
  if (!list) co_return;
  list->SetValueWithoutNotify(LocalizationSettings::SelectedLocaleIndex());
  list->onValueChanged.AddListener([this](int index) { OnLanguageChange(index); });
  // From now on every start of the game uses the stored language.
  Settings::SetLanguage(list->value());
}

void SettingsUI::OpenSettings() {
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, CLICK_VOLUME);
  if (GlobalManager* global = GlobalManager::Instance.get()) global->isSettingsWindowOpenend = true;
  ScrollBoosters::OnCloseBoosterWindow();
  // The window mode may have changed outside the window (the fullscreen key).
  ShowDisplayOptions();
  if (GameObject* window = uiCanvas.get()) window->SetActive(true);
}

void SettingsUI::CloseSettings() {
  if (GlobalManager* global = GlobalManager::Instance.get())
    global->isSettingsWindowOpenend = false;
  if (Dropdown* list = dropdown.get()) list->Hide();
  if (GameObject* window = uiCanvas.get()) window->SetActive(false);
}

void SettingsUI::Close() {
  SoundManager::PlaySound(SoundManager::Sound::buttonClickExit, CLICK_VOLUME);
  CloseSettings();
  if (GlobalManager* global = GlobalManager::Instance.get()) global->CheckForOpenedWindows();
}

void SettingsUI::OnMusicToggleChange(bool value) {
  Settings::SetMusicEnabled(value);
}

void SettingsUI::OnSoundToggleChange(bool value) {
  Settings::SetSoundEnabled(value);
}

void SettingsUI::OnLanguageChange(int index) {
  int count = static_cast<int>(LocalizationSettings::availableLocales().size());
  if (index < 0 || index >= count) {
    Log::Warning("Settings: no language at index ", index);
    return;
  }
  LocalizationSettings::SetSelectedLocale(index);
  Settings::SetLanguage(LocalizationSettings::SelectedLocaleIndex());
}

void SettingsUI::RateUs() {
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, CLICK_VOLUME);
  StorePage::RateUs(storeUrl);
}

// --- display ---------------------------------------------------------------------------------

void SettingsUI::FillDisplayOptions() {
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
  if (index < 0 || index >= static_cast<int>(sizes.size())) return;
  DisplayOptions o = DisplaySettings::Current();
  o.windowSize = sizes[static_cast<size_t>(index)];
  // A size is a window's: choosing one leaves full screen.
  o.fullScreen = false;
  DisplaySettings::Set(o);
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

// --- pages -----------------------------------------------------------------------------------

void SettingsUI::ShowPage(int index) {
  if (index < 0 || index >= static_cast<int>(pages.size())) return;
  currentPage_ = index;
  for (size_t i = 0; i < pages.size(); ++i) {
    Page& p = pages[i];
    bool on = static_cast<int>(i) == index;
    if (GameObject* content = p.content.get()) content->SetActive(on);
    if (Image* image = p.tabImage.get()) image->sprite = on ? p.tabOn : p.tabOff;
  }
}

int SettingsUI::PageIndex(const std::string& name) const {
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i].name == name) return static_cast<int>(i);
  return -1;
}

void SettingsMenuWindow::Open(const std::string& page) {
  SettingsUI* ui = settings.get();
  if (!ui) return;
  transform()->SetAsLastSibling();
  ui->OpenSettings();
  if (!page.empty()) ui->ShowPage(ui->PageIndex(page));
}

void SettingsMenuWindow::Close() {
  if (SettingsUI* ui = settings.get()) ui->CloseSettings();
}
