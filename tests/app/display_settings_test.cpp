// The player's display choices: kept in prefs.json across runs, values that are not offered
// replaced one by one with their defaults, the command line's window winning for its run, and
// the interface text scale reaching menu canvases only.
#include "platform/device/display_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/game_object.h"
#include "platform/device/quality_settings.h"
#include "platform/device/screen.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace {

/// Stops the run and starts another on the same data folder, as the next start of the game.
void Restart(const TestGame& game, RuntimeConfig cfg = {}) {
  Runtime::Stop();
  cfg.dataDir = game.dataDir();
  cfg.headless = true;
  Runtime::Start(cfg);
}

nlohmann::json PrefsFile(const TestGame& game) {
  std::ifstream in(PlayerPrefs::FilePath());
  EXPECT_TRUE(in.good()) << PlayerPrefs::FilePath() << " in " << game.dataDir();
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(DisplaySettings, ChoicesComeBackOnTheNextStart) {
  TestGame game;
  EXPECT_EQ(DisplaySettings::Current(), DisplayOptions{});
  DisplayOptions chosen;
  chosen.fullScreen = true;
  chosen.windowSize = {1600, 900};
  chosen.vSync = false;
  chosen.frameCap = 0;
  chosen.textScale = 125;
  int changes = 0;
  DisplaySettings::OnChanged.Add(&game, Event<>::Handler([&] { ++changes; }));
  DisplaySettings::Set(chosen);
  DisplaySettings::Set(chosen);  // the same again changes nothing
  EXPECT_EQ(changes, 1);
  DisplaySettings::OnChanged.Remove(&game);
  EXPECT_EQ(QualitySettings::vSyncCount, 0);

  // Written through at once: the file holds them before the run ends.
  nlohmann::json file = PrefsFile(game);
  ASSERT_TRUE(file.is_object());
  EXPECT_EQ(file.dump().find("DisplayFrameCap") != std::string::npos, true);

  Restart(game);
  EXPECT_EQ(DisplaySettings::Current(), chosen);
  EXPECT_EQ(QualitySettings::vSyncCount, 0);
}

TEST(DisplaySettings, AValueNotOfferedFallsBackAloneWithALogLine) {
  struct Case {
    const char* key;
    int stored;
    const char* logged;
  };
  const Case cases[] = {
      {DisplaySettings::FRAME_CAP_KEY, -5, "DisplayFrameCap = -5"},
      {DisplaySettings::FRAME_CAP_KEY, 75, "DisplayFrameCap = 75"},
      {DisplaySettings::TEXT_SCALE_KEY, 175, "DisplayTextScale = 175"},
      {DisplaySettings::VSYNC_KEY, 7, "DisplayVSync = 7"},
      {DisplaySettings::FULL_SCREEN_KEY, -1, "DisplayFullScreen = -1"},
      {DisplaySettings::WINDOW_WIDTH_KEY, 1000, "window size 1000x900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + std::string(" ") + std::to_string(c.stored));
    TestGame game;
    // Every value differs from its default, so a value reset with the bad one would show.
    DisplayOptions good;
    good.fullScreen = true;
    good.windowSize = {1600, 900};
    good.vSync = false;
    good.frameCap = 120;
    good.textScale = 150;
    DisplaySettings::Set(good);
    PlayerPrefs::SetInt(c.key, c.stored);
    PlayerPrefs::Save();
    LogCapture log;
    Restart(game);
    EXPECT_TRUE(log.Contains(c.logged));

    DisplayOptions want = good;
    const DisplayOptions defaults;
    std::string key = c.key;
    if (key == DisplaySettings::FRAME_CAP_KEY) want.frameCap = defaults.frameCap;
    if (key == DisplaySettings::TEXT_SCALE_KEY) want.textScale = defaults.textScale;
    if (key == DisplaySettings::VSYNC_KEY) want.vSync = defaults.vSync;
    if (key == DisplaySettings::FULL_SCREEN_KEY) want.fullScreen = defaults.fullScreen;
    if (key == DisplaySettings::WINDOW_WIDTH_KEY) want.windowSize = defaults.windowSize;
    EXPECT_EQ(DisplaySettings::Current(), want);
  }
}

TEST(DisplaySettings, SetReplacesWhatIsNotOffered) {
  TestGame game;
  DisplayOptions odd;
  odd.frameCap = -5;
  odd.textScale = 90;
  odd.windowSize = {800, 600};
  odd.vSync = false;
  DisplaySettings::Set(odd);
  DisplayOptions want;
  want.vSync = false;
  EXPECT_EQ(DisplaySettings::Current(), want);
  EXPECT_EQ(PlayerPrefs::GetInt(DisplaySettings::FRAME_CAP_KEY), 60);
}

TEST(DisplaySettings, TheCommandLineWindowWinsForItsRunOnly) {
  TestGame game;
  DisplayOptions stored;
  stored.windowSize = {1600, 900};
  DisplaySettings::Set(stored);

  // A run that follows the stored choice opens at its size ...
  RuntimeConfig fromStore;
  fromStore.windowFromStore = true;
  Restart(game, fromStore);
  EXPECT_EQ(Screen::width(), 1600);
  EXPECT_EQ(Screen::height(), 900);

  // ... unless the command line names a size: that one holds, and is not stored.
  RuntimeConfig given = fromStore;
  given.windowGiven = true;
  given.windowWidth = 1920;
  given.windowHeight = 1080;
  Restart(game, given);
  EXPECT_EQ(DisplaySettings::EffectiveWindowSize(), (WindowSize{1920, 1080}));
  EXPECT_EQ(DisplaySettings::Current().windowSize, (WindowSize{1600, 900}));
  EXPECT_EQ(PlayerPrefs::GetInt(DisplaySettings::WINDOW_WIDTH_KEY), 1600);

  // A choice made in the game ends the command line's hold.
  DisplayOptions picked = DisplaySettings::Current();
  picked.windowSize = {1280, 720};
  DisplaySettings::Set(picked);
  EXPECT_EQ(DisplaySettings::EffectiveWindowSize(), (WindowSize{1280, 720}));
}

TEST(DisplaySettings, TextScaleGrowsMenuTextsInsideTheirBoxes) {
  TestGame game;
  auto label = [](bool menu, Vector2 box, bool bestFit) {
    RectTransform* root = CreateUIObject(menu ? "Menu" : "Battle");
    root->gameObject()->AddComponent<Canvas>()->menuText = menu;
    RectTransform* rt = CreateUIObject("Label", root);
    rt->sizeDelta = box;
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->text = "Settings";
    t->fontSize = 40;
    t->wrapping = false;
    t->resizeTextForBestFit = bestFit;
    t->resizeTextMinSize = 20;
    t->resizeTextMaxSize = 40;
    return t;
  };
  Text* roomy = label(true, {900, 200}, false);
  Text* tight = label(true, {230, 60}, false);
  Text* fitted = label(true, {900, 200}, true);
  Text* battle = label(false, {900, 200}, false);
  EXPECT_EQ(roomy->fontSizeUsed(), 40);

  DisplayOptions o;
  o.textScale = 150;
  DisplaySettings::Set(o);
  EXPECT_EQ(roomy->fontSizeUsed(), 60);
  EXPECT_EQ(fitted->fontSizeUsed(), 60);
  EXPECT_EQ(battle->fontSizeUsed(), 40);
  // Grown only as far as the box allows, and never below the authored size.
  EXPECT_GE(tight->fontSizeUsed(), 40);
  EXPECT_LT(tight->fontSizeUsed(), 60);
  EXPECT_LE(tight->preferredWidth(), 230);
}

}  // namespace
