#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_game.h"

namespace {
// Records, frame by frame, what Update saw of one control.
class ControlWatcher : public Component {
 public:
  std::string seen;
  void Update() override {
    seen += Input::GetButtonDown("Fire") ? 'D' : Input::GetButton("Fire") ? 'h' : '.';
    if (Input::GetButtonUp("Fire")) seen += 'U';
  }
};
}  // namespace

TEST(Input, EdgesCountOnceInTheFirstFrameThatSeesThem) {
  TestGame game;
  auto* w = GameObject::Create("Watcher")->AddComponent<ControlWatcher>();
  game.RunFrames(1);
  game.Press("Fire");  // between frames
  game.RunFrames(3);
  game.Release("Fire");
  game.RunFrames(2);
  // A second source holding the control keeps it down until both let go.
  Input::Press("Fire", 1);
  Input::Press("Fire", 2);
  game.RunFrames(1);
  Input::Release("Fire", 1);
  game.RunFrames(1);
  Input::Release("Fire", 2);
  game.RunFrames(1);
  EXPECT_EQ(w->seen, ".Dhh.U.Dh.U");
}

TEST(Input, ATapBetweenTwoFramesIsHeldForOneFrameAndLetGoInTheNext) {
  TestGame game;
  auto* w = GameObject::Create("Watcher")->AddComponent<ControlWatcher>();
  game.RunFrames(1);
  game.Press("Fire");
  game.Release("Fire");  // both before the next frame, as a quick key tap arrives
  game.RunFrames(3);
  // Two taps in a row: each is seen.
  game.Press("Fire");
  game.Release("Fire");
  game.RunFrames(1);
  game.Press("Fire");
  game.Release("Fire");
  game.RunFrames(2);
  // Pressed again while the tap is held: it stays down until let go.
  game.Press("Fire");
  game.Release("Fire");
  game.RunFrames(1);
  game.Press("Fire");
  game.RunFrames(1);
  game.Release("Fire");
  game.RunFrames(1);
  EXPECT_EQ(w->seen, ".D.U.DD.UDD.U");
}

TEST(Input, TypedTextCountsForOneFrameAndOnlyWhileTextInputIsOn) {
  TestGame game;
  std::vector<bool> switched;
  Input::SetTextInputSwitch([&](bool on) { switched.push_back(on); });
  Input::PushText("lost");  // nobody is typing
  game.RunFrames(1);
  EXPECT_EQ(Input::inputString(), "");
  Input::StartTextInput();
  Input::StartTextInput();  // already on: the device is not told twice
  Input::PushText("Иван");
  Input::PushText(" 7");
  EXPECT_EQ(Input::inputString(), "");  // not before the next frame
  game.RunFrames(1);
  EXPECT_EQ(Input::inputString(), "Иван 7");
  game.RunFrames(1);
  EXPECT_EQ(Input::inputString(), "");
  Input::PushText("late");
  Input::StopTextInput();  // what was typed but not yet seen goes with it
  game.RunFrames(1);
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_FALSE(Input::textInputActive());
  EXPECT_EQ(switched, (std::vector<bool>{true, false}));
  Input::SetTextInputSwitch(nullptr);
}
