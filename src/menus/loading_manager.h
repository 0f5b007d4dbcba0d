#pragma once
// LoadingManager: the boot of the game in the loading scene. It sets the frame rate, waits for
// the localisation, picks the interface language (the stored choice, else the device's), waits
// two seconds and loads the main menu behind the cross-fade.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

class Animator;
struct AsyncOperation;
struct LocalizationInitOperation;

class LoadingManager : public Component {
 public:
  /// Frames per second the game aims at from the boot on.
  static constexpr int FRAME_RATE = 60;
  /// Game seconds between the language choice and the start of the main menu's load.
  static constexpr float MAIN_MENU_DELAY = 2;
  /// Real seconds the boot waits for the localisation before going on in the first language.
  static constexpr float LOCALIZATION_TIMEOUT = 5;

  /// Language code ("en", "ru") chosen on the command line: it wins over the stored and the
  /// device language for this run, and nothing is stored for it.
  static inline std::string languageOverride;

  /// The pending load of the main menu; empty until the load begins.
  std::shared_ptr<AsyncOperation> asyncOperation;
  /// The scene's cross-fade overlay.
  Ref<Animator> crossFade;
  /// Set once the main menu's load has begun; until then Update checks nothing.
  bool languageInitialize = false;
  /// The initialisation to wait for: the localisation system's own unless set before Start.
  std::shared_ptr<const LocalizationInitOperation> localizationInit;

  void Start() override;
  void Update() override;

  /// Waits for the localisation, then picks the language and starts LoadMainMenu().
  Routine CheckInitialize();
  /// First-run choice from the device language: Russian for a Russian device, else English.
  /// Stores the choice in GlobalManager::deviceLanguage and the preference "DeviceLanguage";
  /// "Language" is left alone.
  void InitializeLanguage();
  /// Selects the locale at the stored index Settings::Language(). A stored index outside the
  /// locale list falls back to InitializeLanguage().
  void SetLanguage();
  /// Waits MAIN_MENU_DELAY, then begins the held-back load of the main menu.
  Routine LoadMainMenu();
  /// The leaving fade, then the main menu may activate.
  Routine GoToMainMenu();
  /// The long entering fade of the loading scene.
  Routine EndCrossFade();

 private:
  void ChooseLanguage(bool localizationReady);
  bool leaving_ = false;
};
