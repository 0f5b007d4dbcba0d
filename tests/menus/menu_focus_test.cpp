// Keys alone, or a gamepad alone, walk the real menus: from the main menu's mode page to a story
// level and into the hangar, and back page by page.

#include <gtest/gtest.h>

#include <string>

#include "menu_test_support.h"
#include "menus/scene_flow.h"
#include "menus/story_mode_scroll.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus_frame.h"

namespace {

/// The device as it reaches the game: SDL's names through the input layer's binding tables.
struct Device {
  const char* name;
  bool pad;
  const char* down;
  const char* right;
  const char* submit;
  const char* cancel;
};
constexpr Device DEVICES[] = {
    {"keyboard", false, "Down", "Right", "Return", "Escape"},
    {"keyboard, other keys", false, "S", "D", "Keypad Enter", "Backspace"},
    {"gamepad", true, "dpdown", "dpright", "a", "b"}};

class MenuFocus : public ::testing::TestWithParam<Device> {
 protected:
  void SetUp() override { SdlInput::ResetBindings(); }
  /// A press and a release, a frame each, then time for the screen to move.
  void Push(const char* input, double settle = 0.1) {
    const Device& d = GetParam();
    for (bool down : {true, false}) {
      if (d.pad)
        SdlInput::HandlePadButton(input, down);
      else
        SdlInput::HandleKey(input, down);
      game.RunFrames(1);
    }
    game.RunSeconds(settle);
  }
  /// A press and its release both before the next frame (a quick tap on a slow frame).
  void Tap(const char* input, double settle = 0.1) {
    const Device& d = GetParam();
    for (bool down : {true, false}) {
      if (d.pad)
        SdlInput::HandlePadButton(input, down);
      else
        SdlInput::HandleKey(input, down);
    }
    game.RunFrames(1);
    game.RunSeconds(settle);
  }
  static std::string Focused() {
    GameObject* go = FocusFrame::Target();
    return go ? go->name : "";
  }
  static int Page() {
    StoryModeScroll* map = FindInScene<StoryModeScroll>();
    return map ? map->selectedPos : -1;
  }

  TestGame game;
};

TEST_P(MenuFocus, ReachesAStoryLevelAndWalksBack) {
  game.Load(SceneFlow::MAIN_MENU);
  game.RunSeconds(1);
  EXPECT_EQ(Focused(), "") << "no focus until a key asks for it";
  Push(GetParam().down);
  EXPECT_EQ(Focused(), "Story");
  Push(GetParam().right);
  EXPECT_EQ(Focused(), "Arcade");
  Push(GetParam().cancel);
  EXPECT_EQ(Page(), 0) << "the mode page has nothing behind it";
  // Left again with the stick's opposite: the d-pad and keys share the named controls.
  Input::Press("Left", 1);
  game.RunFrames(1);
  Input::Release("Left", 1);
  game.RunFrames(1);
  ASSERT_EQ(Focused(), "Story");

  // Story, the first location, its first level: the focus follows each new page.
  struct Step {
    int page;
    const char* focus;
  } forward[] = {{1, "field"}, {2, "Level 1"}};
  for (const Step& s : forward) {
    Push(GetParam().submit, 1.5);
    EXPECT_EQ(Page(), s.page);
    EXPECT_EQ(Focused(), s.focus);
  }
  // Back page by page, the focus landing on each page's first choice.
  Step back[] = {{1, "field"}, {0, "Story"}, {0, "Story"}};
  for (const Step& s : back) {
    Push(GetParam().cancel, 1.5);
    EXPECT_EQ(Page(), s.page);
    EXPECT_EQ(Focused(), s.focus);
  }
  // Forward again, and the level's press leads to the hangar, whose Play has the focus.
  Push(GetParam().submit, 1.5);
  Push(GetParam().submit, 1.5);
  Push(GetParam().submit);
  RunUntilScene(game, SceneFlow::HANGAR, 10);
  ASSERT_EQ(SceneManager::activeSceneName(), SceneFlow::HANGAR);
  game.RunSeconds(1);
  EXPECT_EQ(Focused(), "Play");
  // The hangar's Back leads home.
  Push(GetParam().cancel);
  RunUntilScene(game, SceneFlow::MAIN_MENU, 10);
  EXPECT_EQ(SceneManager::activeSceneName(), SceneFlow::MAIN_MENU);
}

TEST_P(MenuFocus, TheArcadeOfferHoldsTheFocusUntilClosed) {
  game.Load(SceneFlow::MAIN_MENU);
  game.RunSeconds(1);
  StoryModeScroll* map = FindInScene<StoryModeScroll>();
  ASSERT_NE(map, nullptr);
  Push(GetParam().down);
  Push(GetParam().right);
  ASSERT_EQ(Focused(), "Arcade");
  Push(GetParam().submit, 0.5);
  ASSERT_TRUE(map->OpenArcadeModePanel->activeInHierarchy()) << "a new player's arcade is closed";
  EXPECT_EQ(Focused(), "Open");
  // The cards behind the shade are out of reach.
  for (const char* step : {GetParam().down, GetParam().right, GetParam().down}) {
    Push(step);
    EXPECT_TRUE(Focused() == "Open" || Focused() == "Close") << Focused();
  }
  Push(GetParam().cancel, 0.5);
  EXPECT_FALSE(map->OpenArcadeModePanel->activeInHierarchy());
  EXPECT_EQ(Page(), 0) << "closing the offer is all Cancel does";
  EXPECT_EQ(Focused(), "Arcade") << "the focus goes back where it was";
}

TEST_P(MenuFocus, TapsShorterThanAFrameCountLikeAnyOther) {
  game.Load(SceneFlow::MAIN_MENU);
  game.RunSeconds(1);
  Tap(GetParam().down);
  EXPECT_EQ(Focused(), "Story");
  Tap(GetParam().right);
  EXPECT_EQ(Focused(), "Arcade");
  Tap(GetParam().submit, 0.5);
  StoryModeScroll* map = FindInScene<StoryModeScroll>();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->OpenArcadeModePanel->activeInHierarchy());
  Tap(GetParam().cancel, 0.5);
  EXPECT_FALSE(map->OpenArcadeModePanel->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Devices, MenuFocus, ::testing::ValuesIn(DEVICES),
                         [](const testing::TestParamInfo<Device>& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
