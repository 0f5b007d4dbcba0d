#include "menus/loading_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "menu_test_support.h"
#include "platform/device/application.h"
#include "platform/store/player_prefs.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/animator.h"
#include "sound/settings.h"
#include "state/global_manager.h"

namespace {

constexpr const char* ABSENT = "<absent>";

/// The loading scene built and its controller found, before its Start has run.
LoadingManager* StartLoading(TestGame& game) {
  game.Load("Loading");
  LoadingManager* manager = FindInScene<LoadingManager>();
  EXPECT_NE(manager, nullptr);
  return manager;
}

TEST(Boot, MainMenuComesAfterTheLocalisationTwoSecondsAndTheLeavingFade) {
  TestGame game;
  DeviceLocale device("en_US.UTF-8");
  Application::targetFrameRate = 30;
  LoadingManager* manager = StartLoading(game);
  ASSERT_NE(manager, nullptr);
  // A localisation that takes a second: every later wait starts only after it.
  auto init = std::make_shared<LocalizationInitOperation>();
  manager->localizationInit = init;
  const double start = Time::realtimeExact;
  auto runTo = [&](double t) { game.RunSeconds(start + t - Time::realtimeExact); };

  runTo(1.0);
  EXPECT_EQ(Application::targetFrameRate, LoadingManager::FRAME_RATE);
  EXPECT_FALSE(manager->languageInitialize);
  init->isDone = true;
  runTo(2.95);
  EXPECT_FALSE(manager->asyncOperation) << "the menu load began before the two seconds";
  runTo(3.1);
  ASSERT_TRUE(manager->asyncOperation);
  EXPECT_TRUE(manager->languageInitialize);
  std::shared_ptr<AsyncOperation> load = manager->asyncOperation;
  EXPECT_EQ(load->sceneName, "MainMenu");

  // The leaving fade starts as soon as the held-back load reports 0.9, without waiting for it
  // to complete (it cannot before it is let in).
  GameObject* overlay = manager->crossFade->gameObject();
  while (!overlay->activeSelf() && Time::realtimeExact - start < 4) game.RunFrames(1);
  ASSERT_TRUE(overlay->activeSelf());
  EXPECT_TRUE(manager->crossFade->IsInState("Closing"));
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_FALSE(load->allowSceneActivation);

  double shown = Time::realtimeExact - start + RunUntilScene(game, "MainMenu", 2);
  EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
  EXPECT_GE(shown, 1.0 + 2.0 + 0.5);
  EXPECT_LE(shown, 1.0 + 2.0 + 0.5 + 0.1);
}

TEST(Boot, LanguageIsTheStoredChoiceElseTheDevicesAndOnlyTheDeviceChoiceIsStored) {
  struct Case {
    const char* lang;                         // LANG of the device (LC_ALL and LC_MESSAGES unset)
    std::optional<int> stored;                // "Language" before the start
    std::optional<std::string> storedDevice;  // "DeviceLanguage" before the start
    int locale;
    const char* deviceLanguage;
    const char* devicePref;  // "DeviceLanguage" afterwards
    bool complaint;          // a stored index that fits no language is logged
  };
  const Case cases[] = {
      {"de_DE", {}, {}, 0, "English", "English", false},
      {"ru_RU.UTF-8", {}, {}, 1, "Russian", "Russian", false},
      {"C", {}, {}, 0, "English", "English", false},
      {"en_GB.UTF-8", {}, {}, 0, "English", "English", false},
      // Once the settings window has stored a choice it wins over the device.
      {"ru_RU.UTF-8", 0, "Russian", 0, "Russian", "Russian", false},
      {"de_DE", 1, {}, 1, "English", ABSENT, false},
      // A stored index outside the list: the first-start choice from the device.
      {"ru_RU.UTF-8", 7, "English", 1, "Russian", "Russian", true},
      {"de_DE", -1, {}, 0, "English", "English", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lang << " stored " << (c.stored ? *c.stored : -99));
    TestGame game;
    DeviceLocale device(c.lang);
    if (c.stored) Settings::SetLanguage(*c.stored);
    if (c.storedDevice) PlayerPrefs::SetString("DeviceLanguage", *c.storedDevice);
    LogCapture log;
    StartLoading(game);
    RunUntilScene(game, "MainMenu", 4);
    ASSERT_EQ(SceneManager::activeSceneName(), "MainMenu");

    EXPECT_EQ(LocalizationSettings::SelectedLocaleIndex(), c.locale);
    ASSERT_TRUE(GlobalManager::Instance);
    EXPECT_EQ(GlobalManager::Instance->deviceLanguage, c.deviceLanguage);
    EXPECT_EQ(PlayerPrefs::GetString("DeviceLanguage", ABSENT), c.devicePref);
    // The boot never writes "Language": the settings window does.
    EXPECT_EQ(PlayerPrefs::HasKey("Language"), c.stored.has_value());
    if (c.stored) {
      EXPECT_EQ(PlayerPrefs::GetInt("Language", -99), *c.stored);
    }
    EXPECT_EQ(log.Contains("is not one of the 2 languages"), c.complaint);
  }
}

TEST(Boot, CommandLineLanguageWinsForTheRunAndIsNotStored) {
  for (bool storedBefore : {true, false}) {
    SCOPED_TRACE(storedBefore ? "a stored choice" : "a first start");
    TestGame game;
    DeviceLocale device("de_DE");
    if (storedBefore) Settings::SetLanguage(0);
    LoadingManager::languageOverride = "ru";
    StartLoading(game);
    game.RunSeconds(0.2);
    LoadingManager::languageOverride.clear();
    EXPECT_EQ(LocalizationSettings::SelectedLocale().code, "ru");
    EXPECT_EQ(GlobalManager::Instance->deviceLanguage, "Russian");
    EXPECT_EQ(PlayerPrefs::HasKey("Language"), storedBefore);
    // What the device said is still what is stored for the next start.
    EXPECT_EQ(PlayerPrefs::GetString("DeviceLanguage", ABSENT), storedBefore ? ABSENT : "English");
  }
}

TEST(Boot, ALocalisationThatNeverGetsReadyHoldsTheBootForFiveSecondsOnly) {
  TestGame game;
  DeviceLocale device("ru_RU.UTF-8");
  Settings::SetLanguage(1);
  LogCapture log;
  LoadingManager* manager = StartLoading(game);
  ASSERT_NE(manager, nullptr);
  manager->localizationInit = std::make_shared<LocalizationInitOperation>();  // never done
  const double start = Time::realtimeExact;

  game.RunSeconds(LoadingManager::LOCALIZATION_TIMEOUT - 0.1);
  EXPECT_FALSE(log.Contains("not ready"));
  game.RunSeconds(0.2);
  EXPECT_TRUE(log.Contains("LoadingManager: the localisation is not ready after 5 s"));
  EXPECT_EQ(LocalizationSettings::SelectedLocaleIndex(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Language", -99), 1);  // the stored choice is kept for later

  double shown = Time::realtimeExact - start + RunUntilScene(game, "MainMenu", 4);
  EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
  EXPECT_NEAR(shown, LoadingManager::LOCALIZATION_TIMEOUT + 2.5, 0.1);
}

}  // namespace
