// A virtual game controller, attached through SDL, read by the real SdlInput: the named
// controls a player's pad drives, and a battle driven by it.

#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "battle/bullet.h"
#include "battle/game_manager_cs.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "support/test_game.h"

namespace {

constexpr int BUTTONS = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
constexpr int AXES = SDL_CONTROLLER_AXIS_MAX;

/// One virtual pad with the standard controller layout: joystick button i is controller
/// button i and joystick axis i is controller axis i.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = AXES;
    desc.nbuttons = BUTTONS;
    desc.button_mask = (1u << BUTTONS) - 1;
    desc.axis_mask = (1u << AXES) - 1;
    desc.name = "Test Pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    // Triggers rest at the bottom of the joystick range.
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
  }
  ~VirtualPad() {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  bool ok() const { return joystick_ && SDL_IsGameController(index_); }
  void Axis(SDL_GameControllerAxis axis, int value) {
    if (joystick_) SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
  }
  void Button(SDL_GameControllerButton button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  void Detach() {
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// The pad's reader plugged into the engine's frame for as long as it lives.
class AttachedInput {
 public:
  AttachedInput() { Engine::Get().AddSystem(&input_); }
  ~AttachedInput() { Engine::Get().RemoveSystem(&input_); }

 private:
  SdlInput input_;
};

// The devices' turn of a frame, as the engine runs it: SdlInput, then the frame's publishing.
void Pump(SdlInput& input, int frames = 2) {
  for (int i = 0; i < frames; ++i) {
    input.BeginFrame();
    Input::BeginFrame();
  }
}

}  // namespace

TEST(SdlGamepad, AVirtualPadDrivesTheNamedControls) {
  Input::Clear();
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  SdlInput input;
  Pump(input);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_FALSE(Input::GetButton("Fire"));  // a trigger at rest fires nothing

  // The left stick: full right, then full up (SDL's y grows downwards, the game's upwards).
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
  Pump(input);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1, 1e-4);
  EXPECT_TRUE(Input::GetButton("Right"));
  EXPECT_FALSE(Input::GetButton("Left"));
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MIN);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
  Pump(input);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -1, 1e-4);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1, 1e-4);
  EXPECT_TRUE(Input::GetButton("Left"));
  EXPECT_FALSE(Input::GetButton("Right"));
  EXPECT_TRUE(Input::GetButton("Up"));

  // A third of a push: past the dead zone, (0.333 - 0.2) / 0.8 of the axis, no key press.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767 / 3);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Pump(input);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), (1.0f / 3 - 0.2f) / 0.8f, 1e-3);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_FALSE(Input::GetButton("Left"));
  EXPECT_FALSE(Input::GetButton("Right"));
  EXPECT_FALSE(Input::GetButton("Up"));
  // Inside the dead zone the stick reads centred.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767 / 10);
  Pump(input);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);

  // Buttons: each drives the control the keyboard's key for it does.
  struct Case {
    SDL_GameControllerButton button;
    const char* control;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, "Fire"},           {SDL_CONTROLLER_BUTTON_START, "Pause"},
      {SDL_CONTROLLER_BUTTON_X, "Booster1"},       {SDL_CONTROLLER_BUTTON_Y, "Booster2"},
      {SDL_CONTROLLER_BUTTON_B, "Booster3"},       {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"}, {SDL_CONTROLLER_BUTTON_DPAD_UP, "Up"},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"}};
  for (const Case& c : cases) {
    pad.Button(c.button, true);
    input.BeginFrame();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetButtonDown(c.control)) << c.control;
    Pump(input);
    EXPECT_TRUE(Input::GetButton(c.control)) << c.control;
    pad.Button(c.button, false);
    Pump(input);
    EXPECT_FALSE(Input::GetButton(c.control)) << c.control;
  }

  // The right trigger fires past half its travel; the "a" button and the trigger are two
  // sources, so letting one go keeps Fire held by the other.
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  Pump(input);
  EXPECT_TRUE(Input::GetButton("Fire"));
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  Pump(input);
  EXPECT_TRUE(Input::GetButton("Fire"));
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
  Pump(input);
  EXPECT_FALSE(Input::GetButton("Fire"));
  Input::Clear();
}

TEST(SdlGamepad, APadPulledOutLetsGoOfWhatItHeld) {
  Input::Clear();
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  SdlInput input;
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
  Pump(input);
  ASSERT_TRUE(Input::GetButton("Fire"));
  ASSERT_TRUE(Input::GetButton("Right"));
  pad.Detach();
  Pump(input, 3);
  // A tank must not keep driving and firing on its own after the cable comes out.
  EXPECT_FALSE(Input::GetButton("Fire"));
  EXPECT_FALSE(Input::GetButton("Right"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
  Input::Clear();
}

TEST(SdlGamepad, ThePadDrivesAndFiresThePlayersTank) {
  TestGame game{{.seed = 4}};
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  AttachedInput input;
  game.Load("Story Field 1");
  game.RunSeconds(1.5);  // the tank drops in and settles
  GameManagerCS* manager = GameManagerCS::Instance.get();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->selectedTank);
  float start = manager->selectedTank->transform()->position().x;
  int shellsBefore = game.Count<Bullet>();

  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
  game.RunSeconds(2);
  float moved = manager->selectedTank->transform()->position().x - start;
  EXPECT_GT(moved, 3.0f);  // about 5 units; it stays put without the pad
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);

  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  game.RunSeconds(0.3);
  EXPECT_GT(game.Count<Bullet>(), shellsBefore);
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
}
