/*
 * Takes the boot from Start to the main menu by routines that start one another: CheckInitialize
 * settles the language, then LoadMainMenu begins a load that is held back. Update watches that
 * load and, once it is ready, starts GoToMainMenu a single time. The entering fade runs beside all
 * this.
 */
#include "menus/loading_manager.h"

#include "menus/scene_flow.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/store/player_prefs.h"
#include "platform/text/localization_settings.h"
#include "sound/settings.h"
#include "state/global_manager.h"

namespace {

// Positions in LocalizationSettings::availableLocales(), so they must follow that list's order.
constexpr int ENGLISH = 0;
constexpr int RUSSIAN = 1;

}  // namespace

void LoadingManager::Start() {
  Application::targetFrameRate = FRAME_RATE;
  StartRoutine(CheckInitialize());
  StartRoutine(EndCrossFade());
}

void LoadingManager::Update() {
  if (!languageInitialize || leaving_ || !asyncOperation) return;
  // A held-back load stops at 0.9 once it has loaded; it completes only after it is allowed.
  if (!asyncOperation->isDone && asyncOperation->progress >= 0.9f) {
    // Latched because Update can see the ready load again in later frames; without it each of
    // those frames would start another leave.
    leaving_ = true;
    StartRoutine(GoToMainMenu());
  }
}

Routine LoadingManager::CheckInitialize() {
  std::shared_ptr<const LocalizationInitOperation> init = localizationInit;
  if (!init) init = LocalizationSettings::InitializationOperation();
  // Real time, so the limit holds however game time runs.
  const double deadline = Time::realtimeExact + LOCALIZATION_TIMEOUT;
  // A frame-by-frame check rather than WaitUntil with a capturing lambda: GCC 12 destroys such
  // a temporary twice inside a coroutine.
  do {
    co_await NextFrame{};
  } while (!init->isDone && Time::realtimeExact < deadline);
  ChooseLanguage(init->isDone);
  StartRoutine(LoadMainMenu());
}

void LoadingManager::ChooseLanguage(bool localizationReady) {
  if (!localizationReady) {
    // Better a menu in the first language than a loading screen for ever.
    Log::Warning("LoadingManager: the localisation is not ready after ", LOCALIZATION_TIMEOUT,
                 " s; going on in ", LocalizationSettings::availableLocales()[ENGLISH].name);
    LocalizationSettings::SetSelectedLocale(ENGLISH);
  } else if (PlayerPrefs::HasKey("Language")) {
    SetLanguage();
  } else {
    InitializeLanguage();
  }
  // Applied last so that it wins over the branches above; an override that cannot be selected
  // leaves deviceLanguage as they set it.
  if (!languageOverride.empty() && LocalizationSettings::SetSelectedLocale(languageOverride)) {
    if (GlobalManager* global = GlobalManager::Instance.get())
      global->deviceLanguage = LocalizationSettings::SelectedLocale().name;
  }
}

void LoadingManager::InitializeLanguage() {
  bool russian = Application::systemLanguage() == SystemLanguage::Russian;
  const char* chosen = russian ? "Russian" : "English";
  LocalizationSettings::SetSelectedLocale(russian ? RUSSIAN : ENGLISH);
  if (GlobalManager* global = GlobalManager::Instance.get()) global->deviceLanguage = chosen;
  // "Language" stays unwritten, so the next start asks the device again unless that key has been
  // stored by then.
  PlayerPrefs::SetString("DeviceLanguage", chosen);
}

void LoadingManager::SetLanguage() {
  int index = Settings::Language();
  int count = static_cast<int>(LocalizationSettings::availableLocales().size());
  // With two locales only 0 and 1 pass; -1 or 2 goes to the device's choice.
  if (index < 0 || index >= count) {
    // A damaged or foreign preferences file: the device decides, as on the first start.
    Log::Warning("LoadingManager: stored language ", index, " is not one of the ", count,
                 " languages; taking the device language");
    InitializeLanguage();
    return;
  }
  LocalizationSettings::SetSelectedLocale(index);
  if (GlobalManager* global = GlobalManager::Instance.get())
    global->deviceLanguage = PlayerPrefs::GetString("DeviceLanguage", "English");
}

Routine LoadingManager::LoadMainMenu() {
  co_await WaitForSeconds(MAIN_MENU_DELAY);
  // Stored before the flag is set, as Update needs both.
  asyncOperation = SceneFlow::BeginHeldBackLoad(SceneFlow::MAIN_MENU);
  languageInitialize = true;
}

Routine LoadingManager::GoToMainMenu() {
  return SceneFlow::Leave(crossFade, asyncOperation, false);
}

Routine LoadingManager::EndCrossFade() {
  return SceneFlow::EnterLong(crossFade);
}
