/*
 * Drives SdlInput's static handlers with key, pad button and pad axis names and reads the result
 * back through Input, so most cases need no device or frame. The last test takes the longer path:
 * it puts real SDL events on the queue, lets SdlInput drain them and then has Input publish the
 * frame. Bindings are static and outlive a test, so tests that change them restore the defaults
 * before they end.
 */
#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/device/screen.h"
#include "platform/input/input.h"
#include "support/test_game.h"

TEST(SdlInput, KeysDriveTheirBoundControlsAndRawNames) {
  TestGame game;
  SdlInput::ResetBindings();
  struct Case {
    const char* key;
    const char* control;
  } cases[] = {{"A", "Left"},       {"Left", "Left"},    {"D", "Right"},    {"Right", "Right"},
               {"W", "Up"},         {"Up", "Up"},        {"S", "Down"},     {"Down", "Down"},
               {"Space", "Fire"},   {"1", "Booster1"},   {"2", "Booster2"}, {"3", "Booster3"},
               {"Escape", "Pause"}, {"Return", "Submit"}};
  // Each key is released before the next is pressed. A and Left share a control, so a key left
  // down would keep that control held and fail the next key's release check.
  for (const auto& c : cases) {
    SdlInput::HandleKey(c.key, true);
    EXPECT_TRUE(Input::GetButton(c.control)) << c.key;
    EXPECT_TRUE(Input::GetButton(std::string("Key:") + c.key)) << c.key;
    SdlInput::HandleKey(c.key, false);
    EXPECT_FALSE(Input::GetButton(c.control)) << c.key;
  }
  SdlInput::HandleKey("Q", true);  // unbound: only its raw name
  EXPECT_TRUE(Input::GetButton("Key:Q"));
  SdlInput::HandleKey("Q", false);
}

TEST(SdlInput, AControlStaysDownUntilItsLastKeyIsUp) {
  TestGame game;
  SdlInput::ResetBindings();
  // Two keys hold the same control here. Letting go of A leaves Left as a source, so the control
  // drops only with the second release.
  SdlInput::HandleKey("A", true);
  SdlInput::HandleKey("Left", true);
  SdlInput::HandleKey("A", false);
  EXPECT_TRUE(Input::GetButton("Left"));
  SdlInput::HandleKey("Left", false);
  EXPECT_FALSE(Input::GetButton("Left"));
  // F has no default binding, so Fire is its whole list, and the reset leaves that list empty
  // again.
  SdlInput::BindKey("F", "Fire");
  EXPECT_EQ(SdlInput::ControlsForKey("F"), std::vector<std::string>{"Fire"});
  SdlInput::ResetBindings();
  EXPECT_TRUE(SdlInput::ControlsForKey("F").empty());
}

TEST(SdlInput, OneKeyOrButtonFeedsTheBattleAndTheMenus) {
  TestGame game;
  SdlInput::ResetBindings();
  struct Case {
    bool pad;
    const char* name;
    std::vector<std::string> controls;
  } cases[] = {{false, "Escape", {"Pause", "Cancel"}}, {false, "Backspace", {"Cancel"}},
               {false, "Keypad Enter", {"Submit"}},    {true, "a", {"Fire", "Submit"}},
               {true, "b", {"Booster3", "Cancel"}},    {true, "dpdown", {"Down"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sends one press or release down the keyboard or the pad path, so both kinds of row share the
    // checks below.
    auto hold = [&](bool down) {
      if (c.pad)
        SdlInput::HandlePadButton(c.name, down);
      else
        SdlInput::HandleKey(c.name, down);
    };
    hold(true);
    for (const std::string& control : c.controls) EXPECT_TRUE(Input::GetButton(control)) << control;
    hold(false);
    for (const std::string& control : c.controls)
      EXPECT_FALSE(Input::GetButton(control)) << control;
  }
  // The battle's controls stay as they were: A and Space fire, Up aims; nothing else rides on
  // Space or Up.
  EXPECT_EQ(SdlInput::ControlsForKey("Space"), std::vector<std::string>{"Fire"});
  EXPECT_EQ(SdlInput::ControlsForKey("Up"), std::vector<std::string>{"Up"});
  // Pad buttons bind like keys, and go back to the start with them.
  SdlInput::BindPadButton("x", "Submit");
  // A new binding is added after the default one instead of replacing it, and the vector
  // comparison also fixes that order.
  EXPECT_EQ(SdlInput::ControlsForPadButton("x"), (std::vector<std::string>{"Booster1", "Submit"}));
  SdlInput::ResetBindings();
  EXPECT_EQ(SdlInput::ControlsForPadButton("x"), std::vector<std::string>{"Booster1"});
}

TEST(SdlInput, ControllerButtonsAndSticks) {
  TestGame game;
  struct Button {
    const char* name;
    const char* control;
  } buttons[] = {{"a", "Fire"},     {"start", "Pause"}, {"x", "Booster1"}, {"y", "Booster2"},
                 {"b", "Booster3"}, {"dpleft", "Left"}, {"dpup", "Up"}};
  for (const auto& b : buttons) {
    SdlInput::HandlePadButton(b.name, true);
    EXPECT_TRUE(Input::GetButton(b.control)) << b.name;
    SdlInput::HandlePadButton(b.name, false);
    EXPECT_FALSE(Input::GetButton(b.control)) << b.name;
  }
  struct Stick {
    const char* axis;
    float value;
    const char* axisName;
    float expected;  // past the dead zone, rescaled to reach 1 at full push
    const char* pressed;
  } sticks[] = {{"leftx", -1.0f, "Horizontal", -1.0f, "Left"},
                {"leftx", 0.6f, "Horizontal", 0.5f, "Right"},
                {"leftx", 0.1f, "Horizontal", 0.0f, nullptr},
                {"lefty", -1.0f, "Vertical", 1.0f, "Up"}};  // SDL y down: pushed up
  // Beyond a dead zone of 0.2 the push is rescaled: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, while 0.1
  // lies inside the zone and reads 0. The vertical sign is flipped on the way.
  for (const auto& s : sticks) {
    SdlInput::HandlePadAxis(s.axis, s.value);
    EXPECT_NEAR(Input::GetAxis(s.axisName), s.expected, 1e-5f) << s.axis << " " << s.value;
    // All four directions are checked, so a push must not press a neighbour as well. A null
    // `pressed` ends the && early, before it could reach the string comparison, and expects every
    // direction up.
    for (const char* c : {"Left", "Right", "Up", "Down"})
      EXPECT_EQ(Input::GetButton(c), s.pressed && std::string(c) == s.pressed) << c;
    // Centring the stick keeps a direction held on one axis from showing up in a later row for the
    // other, whatever the order of the rows.
    SdlInput::HandlePadAxis(s.axis, 0);
  }
  // The trigger is an axis that acts as a button: its value only decides whether Fire is held.
  SdlInput::HandlePadAxis("righttrigger", 0.9f);
  EXPECT_TRUE(Input::GetButton("Fire"));
  SdlInput::HandlePadAxis("righttrigger", 0.1f);
  EXPECT_FALSE(Input::GetButton("Fire"));
}

// The window's side of the devices goes through the InputWindow the render module hands over:
// touch lands in its output pixels, a resize reaches Screen in them, F11 asks it for fullscreen.
TEST(SdlInput, TheWindowItComesWithGivesSizeAndFullscreen) {
  TestGame game;
  int toggles = 0;
  InputWindow window;
  window.outputWidth = [] { return 800; };
  window.outputHeight = [] { return 600; };
  window.toggleFullscreen = [&toggles] { ++toggles; };
  // The window's callback keeps a reference to `toggles`, which is declared earlier and so
  // outlives `input`.
  SdlInput input(std::move(window));
  // Events left over from earlier work would add to the pointer and toggle counts checked below,
  // so the queue starts empty.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  // SDL gives finger positions as fractions of the window: 0.5 of 800 is 400 and 0.25 of 600 is
  // 150. Finger 3 becomes pointer 4.
  SDL_Event touch{};
  touch.type = SDL_FINGERDOWN;
  touch.tfinger.x = 0.5f;
  touch.tfinger.y = 0.25f;
  touch.tfinger.fingerId = 3;
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  f11.key.keysym.scancode = SDL_SCANCODE_F11;
  for (SDL_Event* e : {&touch, &resized, &f11}) ASSERT_EQ(SDL_PushEvent(e), 1) << SDL_GetError();
  // SdlInput must gather the events before Input publishes them, so that they can be read within
  // this same frame.
  input.BeginFrame();
  Input::BeginFrame();

  ASSERT_EQ(Input::pointerEvents().size(), 1u);
  const PointerEvent& p = Input::pointerEvents()[0];
  EXPECT_EQ(p.type, PointerEvent::Type::Down);
  EXPECT_FLOAT_EQ(p.position.x, 400);
  EXPECT_FLOAT_EQ(p.position.y, 150);
  EXPECT_EQ(p.pointerId, 4);  // fingers after the mouse's 0
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 600);
  EXPECT_EQ(toggles, 1);
  EXPECT_FALSE(Input::GetButton("Key:F11"));  // the fullscreen key drives no control
}
