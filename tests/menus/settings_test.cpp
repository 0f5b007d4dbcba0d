// The settings window on the real main menu: its first start, the music, sound and language
// choices, the rate button, opening and closing, the pages and the Display page's choices.
#include "menus/settings_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_test_support.h"
#include "menus/header_ui.h"
#include "menus/scroll_boosters.h"
#include "platform/audio/audio_source.h"
#include "platform/device/application.h"
#include "platform/device/display_settings.h"
#include "platform/store/player_prefs.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "services/applovin_manager.h"
#include "sound/audio_manager.h"
#include "sound/settings.h"
#include "state/daily_rewards_events.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

namespace {

/// The label under the named object.
Text* TextUnder(const std::string& name) {
  // Hidden objects count too. The first object with the name ends the search, so the result is
  // null if it has no text below it, even when another object shares the name.
  for (auto& root : Engine::Get().roots())
    if (GameObject* go = FindIn(root.get(), name)) return go->GetComponentInChildren<Text>(true);
  return nullptr;
}

class SettingsWindow : public ::testing::Test {
 protected:
  TestGame game;
  // Set by Open, or by the test itself where it loads another scene. A new load makes the old
  // pointer stale.
  SettingsUI* ui = nullptr;

  void SetUp() override { RecordAssets::ResetToAuthored(); }
  void TearDown() override {
    // The rate test's spawner refers to a local variable of that test, so it must not stay
    // installed after it.
    Application::SetSpawner(nullptr);
    RecordAssets::ResetToAuthored();
  }

  /// Builds the main menu and lets the window start.
  void Open() {
    game.Load("MainMenu");
    game.RunSeconds(0.7);
    ui = FindInScene<SettingsUI>();
    ASSERT_NE(ui, nullptr);
  }
  // Asks for the state in the hierarchy, so a window under a hidden parent counts as hidden too.
  bool WindowShown() const { return ui->uiCanvas && ui->uiCanvas->activeInHierarchy(); }

  /// Opens a dropdown through the pointer and taps its item.
  void Choose(Dropdown* dropdown, int item) {
    Tap(game, RectOf(dropdown));
    ASSERT_TRUE(dropdown->isExpanded());
    // Read only after the list has been seen to expand. Items count from zero, and the range check
    // keeps a wrong number from reading past the end.
    std::vector<Button*> items = dropdown->itemButtons();
    ASSERT_LT(item, static_cast<int>(items.size()));
    Tap(game, RectOf(items[static_cast<size_t>(item)]));
  }
};

// Stands outside the fixture because each pass needs a new game of its own. The first check in the
// loop relies on that game starting with no stored language, although the pass before stored one.
TEST(SettingsWindowStart, StoresTheBootLanguageAndStartsHidden) {
  // The boot chose the language; nothing is stored until the window has started once.
  for (int boot : {0, 1}) {
    SCOPED_TRACE(boot);
    TestGame fresh;
    LocalizationSettings::SetSelectedLocale(boot);
    EXPECT_FALSE(PlayerPrefs::HasKey("Language"));
    fresh.Load("MainMenu");
    SettingsUI* ui = FindInScene<SettingsUI>();
    ASSERT_NE(ui, nullptr);
    // Checked before any frame runs, so the window may not even flash up while the scene starts.
    EXPECT_FALSE(ui->uiCanvas->activeInHierarchy());
    fresh.RunSeconds(0.5);
    ASSERT_TRUE(PlayerPrefs::HasKey("Language"));
    // With boot 1, the store, the dropdown and the locale must all read 1. A dropdown that started
    // at 0 and pushed that into the locale would fail here.
    EXPECT_EQ(PlayerPrefs::GetInt("Language"), boot);
    EXPECT_EQ(ui->dropdown->value(), boot);
    EXPECT_EQ(LocalizationSettings::SelectedLocaleIndex(), boot);
  }
}

TEST_F(SettingsWindow, LanguageListFollowsTheLocaleList) {
  Open();
  const auto& locales = LocalizationSettings::availableLocales();
  // A dropdown item's index is used directly as the locale index, so both lists must agree in
  // length and order.
  ASSERT_EQ(ui->dropdown->options.size(), locales.size());
  for (size_t i = 0; i < locales.size(); ++i)
    EXPECT_EQ(ui->dropdown->options[i].text, locales[i].nativeName);
}

TEST_F(SettingsWindow, SecondEntrySelectsRussianAtOnce) {
  Open();
  ui->OpenSettings();
  game.RunFrames(1);
  // The same text object is read again after the switch, so it has to be retranslated in place,
  // with no reload of the scene.
  Text* title = TextUnder("Settings Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "Settings");

  Choose(ui->dropdown.get(), 1);
  EXPECT_EQ(LocalizationSettings::SelectedLocale().code, "ru");
  EXPECT_EQ(PlayerPrefs::GetInt("Language"), 1);
  EXPECT_EQ(Settings::Language(), 1);
  EXPECT_EQ(title->text, "Настройки");
  // The Display page's own option texts follow the language too.
  EXPECT_EQ(ui->frameCapDropdown->options.back().text, "Нет");
  EXPECT_FALSE(ui->dropdown->isExpanded());
}

// Switching music off brings the volume to zero but leaves the track playing, so switching it on
// again restores the volume of 0.6 without starting the track over.
TEST_F(SettingsWindow, MusicOffSilencesTheRunningTrackAtOnce) {
  Open();
  game.RunSeconds(1.5);  // the menu track has faded in
  AudioSource* music =
      AudioManager::Instance ? AudioManager::Instance->musicAudioSource.get() : nullptr;
  ASSERT_NE(music, nullptr);
  // Just under the full 0.6, which shows that the fade has all but finished. Otherwise the silence
  // below could be that of a track not yet audible.
  ASSERT_GT(music->volume, 0.55f);
  ui->OpenSettings();
  game.RunFrames(1);

  Tap(game, RectOf(ui->uiMusicToggle.get()));
  EXPECT_FALSE(ui->uiMusicToggle->isOn());
  EXPECT_FALSE(Settings::MusicEnabled());
  // The default of 1 is the opposite of what is expected, so a key that was never written would
  // fail the check.
  EXPECT_EQ(PlayerPrefs::GetInt("MusicEnabled", 1), 0);
  EXPECT_EQ(music->volume, 0);
  EXPECT_TRUE(music->isPlaying());

  Tap(game, RectOf(ui->uiSoundToggle.get()));
  EXPECT_FALSE(Settings::SoundEnabled());
  EXPECT_EQ(PlayerPrefs::GetInt("SoundEnabled", 1), 0);

  Tap(game, RectOf(ui->uiMusicToggle.get()));
  EXPECT_TRUE(Settings::MusicEnabled());
  EXPECT_NEAR(music->volume, 0.6f, 1e-6);
}

TEST_F(SettingsWindow, StoredValuesShowWithoutRaisingAnything) {
  PlayerPrefs::SetInt("MusicEnabled", 0);
  PlayerPrefs::SetInt("SoundEnabled", 0);
  // The values were written straight to the store, so Settings has to read them again before the
  // window starts.
  Settings::Reload();
  int music = 0, sound = 0;
  // Attached before the scene is built, so that an event raised while the window sets its toggles
  // from the stored values would be counted.
  Settings::OnMusicChanged.Add(this, Event<bool>::Handler([&](bool) { ++music; }));
  Settings::OnSoundChanged.Add(this, Event<bool>::Handler([&](bool) { ++sound; }));
  Open();
  EXPECT_FALSE(ui->uiMusicToggle->isOn());
  EXPECT_FALSE(ui->uiSoundToggle->isOn());
  EXPECT_EQ(music, 0);
  EXPECT_EQ(sound, 0);

  // Once attached, a change is heard once.
  ui->OpenSettings();
  game.RunFrames(1);
  Tap(game, RectOf(ui->uiSoundToggle.get()));
  EXPECT_EQ(sound, 1);
  EXPECT_EQ(music, 0);
  // The handlers refer to local counters and the events are static, so they have to be removed
  // before the test returns.
  Settings::OnMusicChanged.Remove(this);
  Settings::OnSoundChanged.Remove(this);
}

// There are two ways to close. CloseSettings, used when another window takes over, only hides the
// window and clears the flag; the close button also raises OnTimeFromServerLoaded for the menu.
TEST_F(SettingsWindow, OpenAndCloseKeepTheWindowFlagAndTellTheMenu) {
  Open();
  GlobalManager* global = GlobalManager::Instance.get();
  ASSERT_NE(global, nullptr);
  global->dateTimeLoaded = true;
  // The first counter hears OnCloseBoosterWindow, which opening the settings raises so that the
  // booster window gives way.
  int opened = 0, rewardsChecks = 0;
  ScrollBoosters::OnCloseBoosterWindow.Add(this, Event<>::Handler([&] { ++opened; }));
  DailyRewardsEvents::OnTimeFromServerLoaded.Add(this, Event<>::Handler([&] { ++rewardsChecks; }));

  ui->OpenSettings();
  EXPECT_TRUE(WindowShown());
  EXPECT_TRUE(global->isSettingsWindowOpenend);
  EXPECT_EQ(opened, 1);

  // The header hands over to another window: hidden, nothing told.
  ui->CloseSettings();
  EXPECT_FALSE(WindowShown());
  EXPECT_FALSE(global->isSettingsWindowOpenend);
  EXPECT_EQ(rewardsChecks, 0);

  // The player closes it: the menu hears that no window is open.
  ui->OpenSettings();
  game.RunFrames(1);
  // The path is made of object names inside the window, so renaming one of them means changing it
  // here as well.
  Tap(game, dynamic_cast<RectTransform*>(ui->uiCanvas->transform()->Find("Window/Close")));
  EXPECT_FALSE(WindowShown());
  EXPECT_FALSE(global->isSettingsWindowOpenend);
  EXPECT_EQ(rewardsChecks, 1);
  ScrollBoosters::OnCloseBoosterWindow.Remove(this);
  DailyRewardsEvents::OnTimeFromServerLoaded.Remove(this);
}

// In the hangar the header's gear opens the real window over the booster window, which closes,
// and Cancel (Escape, gamepad B) closes the settings again.
TEST_F(SettingsWindow, TheHeadersGearOpensItOverTheBoosterWindowAndCancelClosesIt) {
  // Loads the hangar itself instead of calling Open, which would build the main menu.
  game.Load("Hangar");
  game.RunSeconds(1);
  ui = FindInScene<SettingsUI>();
  HeaderUI* header = FindInScene<HeaderUI>();
  ScrollBoosters* boosters = FindInScene<ScrollBoosters>();
  ASSERT_TRUE(ui && header && boosters);
  ScrollBoosters::OnOpenBoosterWindow();
  game.RunFrames(1);
  // Makes sure the booster window was really up; otherwise finding it closed after the gear would
  // prove nothing.
  ASSERT_TRUE(boosters->boosterWindow->activeInHierarchy());

  header->OpenSettings();
  game.RunFrames(1);
  EXPECT_TRUE(WindowShown());
  EXPECT_FALSE(boosters->boosterWindow->activeInHierarchy());

  Input::Press("Cancel");
  game.RunFrames(1);
  Input::Release("Cancel");
  game.RunFrames(1);
  EXPECT_FALSE(WindowShown());
  EXPECT_FALSE(GlobalManager::Instance->isSettingsWindowOpenend);
}

TEST_F(SettingsWindow, RateOpensTheStorePageAndRemembersIt) {
  std::vector<std::string> started;
  // Takes the place of starting a process: it keeps the arguments and reports success, so no
  // browser opens during the test.
  Application::SetSpawner([&](const std::vector<std::string>& argv) {
    started = argv;
    return true;
  });
  Open();
  ui->OpenSettings();
  game.RunFrames(1);
  EXPECT_FALSE(PlayerPrefs::HasKey("rateus"));
  Tap(game, dynamic_cast<RectTransform*>(ui->uiCanvas->transform()->Find(
                "Window/Pages/general Page/rate_us_row Row/Rate Button")));
  // The whole argument list is compared, so the address must arrive as a single argument with
  // nothing after it.
  EXPECT_EQ(started, (std::vector<std::string>{"xdg-open", StorePage::URL}));
  EXPECT_EQ(PlayerPrefs::GetInt("rateus"), 1);
}

TEST_F(SettingsWindow, TabsShowOnePageAtATime) {
  Open();
  ui->OpenSettings();
  game.RunFrames(1);
  // The checks below index the pages directly, so a wrong count has to stop the test here.
  ASSERT_EQ(ui->pages.size(), 3u);
  EXPECT_EQ(ui->currentPage(), 0);
  EXPECT_TRUE(ui->pages[0].content->activeInHierarchy());
  EXPECT_FALSE(ui->pages[1].content->activeInHierarchy());
  EXPECT_FALSE(ui->pages[2].content->activeInHierarchy());

  Tap(game, RectOf(ui->pages[1].tab.get()));
  EXPECT_EQ(ui->currentPage(), 1);
  EXPECT_FALSE(ui->pages[0].content->activeInHierarchy());
  EXPECT_TRUE(ui->pages[1].content->activeInHierarchy());
  EXPECT_FALSE(ui->pages[2].content->activeInHierarchy());
  // Pages are looked up by name, and the index returned is the one that ShowPage and currentPage
  // use.
  EXPECT_EQ(ui->PageIndex("display"), 1);
  EXPECT_EQ(ui->PageIndex("controls"), 2);

  // Closing and opening again keeps the page the player left it on.
  ui->Close();
  ui->OpenSettings();
  EXPECT_EQ(ui->currentPage(), 1);
}

TEST_F(SettingsWindow, DisplayChoicesApplyAndStoreAtOnce) {
  Open();
  ui->OpenSettings();
  ui->ShowPage(ui->PageIndex("display"));
  game.RunFrames(1);
  // These are item indexes, not settings: item 1 stands for 60.
  EXPECT_EQ(ui->frameCapDropdown->value(), 1);  // 60
  EXPECT_EQ(ui->textScaleDropdown->value(), 0);
  EXPECT_TRUE(ui->uiVSyncToggle->isOn());

  Choose(ui->frameCapDropdown.get(), 2);
  // The frame rate itself is applied and stored, not the item's index: item 2 gives 120 and item 3
  // gives 0.
  EXPECT_EQ(DisplaySettings::Current().frameCap, 120);
  EXPECT_EQ(PlayerPrefs::GetInt(DisplaySettings::FRAME_CAP_KEY), 120);
  Choose(ui->frameCapDropdown.get(), 3);
  EXPECT_EQ(DisplaySettings::Current().frameCap, 0);

  Tap(game, RectOf(ui->uiVSyncToggle.get()));
  EXPECT_FALSE(DisplaySettings::Current().vSync);
  EXPECT_EQ(PlayerPrefs::GetInt(DisplaySettings::VSYNC_KEY, 1), 0);

  // The title of the window grows with the text scale.
  Text* title = TextUnder("Settings Title");
  ASSERT_NE(title, nullptr);
  // The size actually used is compared, not the one set on the text, because the scale acts on the
  // former.
  int before = title->fontSizeUsed();
  Choose(ui->textScaleDropdown.get(), 2);
  EXPECT_EQ(DisplaySettings::Current().textScale, 150);
  EXPECT_GT(title->fontSizeUsed(), before);
  // The display settings are static and TearDown does not touch them, so the scale of 150 would
  // carry over into later tests.
  DisplaySettings::Reset();
}

}  // namespace

// The fixture's unnamed namespace has closed above, but its names stay visible to the end of the
// same source file.
TEST_F(SettingsWindow, TheAdvertSwitchStartsOnAndIsStoredAtOnce) {
  Open();
  ui->OpenSettings();
  game.RunFrames(1);
  ASSERT_TRUE(ui->uiAdsToggle);
  EXPECT_TRUE(ui->uiAdsToggle->isOn());
  EXPECT_TRUE(ApplovinManager::PlayerAllowsInterstitials());

  Tap(game, RectOf(ui->uiAdsToggle.get()));
  EXPECT_FALSE(ui->uiAdsToggle->isOn());
  // Stored as 0 for off. The next line checks that the advert service's own answer follows without
  // a restart.
  EXPECT_EQ(PlayerPrefs::GetInt(ApplovinManager::PLAYER_SWITCH_KEY, 1), 0);
  EXPECT_FALSE(ApplovinManager::PlayerAllowsInterstitials());

  // The next visit shows the stored choice.
  Open();
  EXPECT_FALSE(ui->uiAdsToggle->isOn());
  // Takes the stored choice away again, as TearDown does not clear it.
  PlayerPrefs::DeleteKey(ApplovinManager::PLAYER_SWITCH_KEY);
}
