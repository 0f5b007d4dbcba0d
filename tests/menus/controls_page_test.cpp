// The settings window's Controls page on the real main menu: a binding's button waits for the
// next key or pad button and binds it, stored at once; Esc ends a wait; a taken key is swapped
// and said so; the defaults come back; and the whole page works with keys or a gamepad alone,
// whatever the player has bound to the directions.
#include <gtest/gtest.h>

#include <string>

#include "menu_test_support.h"
#include "menus/settings_ui.h"
#include "platform/input/control_bindings.h"
#include "platform/input/sdl_input.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_frame.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

constexpr int KEY = 0, PAD = 2;

class ControlsPage : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlInput::ResetBindings();
    game.Load("MainMenu");
    game.RunSeconds(0.7);
    ui = FindInScene<SettingsUI>();
    ASSERT_NE(ui, nullptr);
    ui->OpenSettings();
    ui->ShowPage(ui->PageIndex("controls"));
    game.RunFrames(1);
    ASSERT_EQ(ui->bindingRows.size(), ControlBindings::PlayerControls().size());
  }
  void TearDown() override { SdlInput::ResetBindings(); }

  int Row(const std::string& control) const {
    for (size_t i = 0; i < ui->bindingRows.size(); ++i)
      if (ui->bindingRows[i].control == control) return static_cast<int>(i);
    return -1;
  }
  Button* ButtonOf(const std::string& control, int slot) const {
    return ui->bindingRows[static_cast<size_t>(Row(control))].buttons[slot].get();
  }
  std::string Shown(const std::string& control, int slot) const {
    return ui->bindingRows[static_cast<size_t>(Row(control))].captions[slot]->text;
  }
  std::string Note() const { return ui->controlsNote->text; }
  bool WindowShown() const { return ui->uiCanvas->activeInHierarchy(); }
  /// A key or pad button pressed and let go through the input layer, a frame each.
  void Push(const std::string& name, bool pad = false) {
    for (bool down : {true, false}) {
      if (pad)
        SdlInput::HandlePadButton(name, down);
      else
        SdlInput::HandleKey(name, down);
      game.RunFrames(1);
    }
  }
  static std::string Focused() {
    GameObject* go = FocusFrame::Target();
    return go ? go->name : "";
  }

  TestGame game;
  SettingsUI* ui = nullptr;
};

TEST_F(ControlsPage, ListsEveryControlWithItsKeysAndButton) {
  struct Line {
    const char* control;
    const char* key;
    const char* second;
    const char* pad;
  } lines[] = {{"Left", "A", "Left", "D-pad left"},
               {"Fire", "Space", "\u2014", "A"},
               {"Booster3", "3", "\u2014", "B"},
               {"Pause", "Esc", "\u2014", "Start"}};
  for (const Line& l : lines) {
    SCOPED_TRACE(l.control);
    EXPECT_EQ(Shown(l.control, KEY), l.key);
    EXPECT_EQ(Shown(l.control, 1), l.second);
    EXPECT_EQ(Shown(l.control, PAD), l.pad);
  }
  EXPECT_EQ(Note(), "Menus always answer the arrows, Enter and Esc");
}

TEST_F(ControlsPage, TheFireButtonWaitsForAKeyAndBindsIt) {
  Tap(game, RectOf(ButtonOf("Fire", KEY)));
  EXPECT_EQ(ui->waitingRow(), Row("Fire"));
  EXPECT_EQ(Shown("Fire", KEY), "Press a key\u2026");
  EXPECT_EQ(Note(), "Press a key for Fire. Esc cancels");
  Push("F");
  EXPECT_EQ(ui->waitingRow(), -1);
  EXPECT_EQ(ControlBindings::Get("Fire", BindingSlot::Key), "F");
  EXPECT_EQ(Shown("Fire", KEY), "F");
  EXPECT_EQ(PlayerPrefs::GetString("Binding.Fire.Key"), "F");
  EXPECT_FALSE(Input::GetButton("Key:F")) << "the key went to the wait alone";

  // Esc ends a wait with nothing changed, and the window stays: the wait took it.
  Tap(game, RectOf(ButtonOf("Fire", KEY)));
  Push("Escape");
  EXPECT_EQ(ui->waitingRow(), -1);
  EXPECT_EQ(ControlBindings::Get("Fire", BindingSlot::Key), "F");
  EXPECT_TRUE(WindowShown());
  // On Pause's keys Esc is what is bound.
  ControlBindings::Bind("Pause", BindingSlot::Key, "P");
  Tap(game, RectOf(ButtonOf("Pause", KEY)));
  Push("Escape");
  EXPECT_EQ(ControlBindings::Get("Pause", BindingSlot::Key), "Escape");
  EXPECT_TRUE(WindowShown());
  // A pointer press elsewhere, the other device, or time running out end a wait too.
  Tap(game, RectOf(ButtonOf("Fire", KEY)));
  Push("y", true);
  EXPECT_EQ(ui->waitingRow(), -1);
  EXPECT_EQ(ControlBindings::Get("Fire", BindingSlot::Key), "F");
  Tap(game, RectOf(ButtonOf("Fire", KEY)));
  game.RunSeconds(SettingsUI::WAIT_SECONDS + 0.2);
  EXPECT_EQ(ui->waitingRow(), -1);
  EXPECT_EQ(Shown("Fire", KEY), "F");
}

TEST_F(ControlsPage, ATakenKeyIsSwappedAndTheRowFlashes) {
  Image* strip = ui->bindingRows[static_cast<size_t>(Row("Left"))].strip.get();
  Color calm = strip->color;
  Tap(game, RectOf(ButtonOf("Fire", KEY)));
  Push("A");
  EXPECT_EQ(ControlBindings::Get("Fire", BindingSlot::Key), "A");
  EXPECT_EQ(ControlBindings::Get("Left", BindingSlot::Key), "Space");
  EXPECT_EQ(Shown("Left", KEY), "Space");
  EXPECT_EQ(Note(), "Fire and Drive left swapped keys");
  game.RunSeconds(0.2);
  EXPECT_NE(strip->color.a, calm.a) << "the swapped row flashes";
  game.RunSeconds(SettingsUI::NOTE_SECONDS);
  EXPECT_EQ(strip->color.a, calm.a);
  EXPECT_EQ(Note(), "Menus always answer the arrows, Enter and Esc");

  Tap(game, RectOf(ui->restoreDefaultsButton.get()));
  EXPECT_EQ(ControlBindings::Get("Fire", BindingSlot::Key), "Space");
  EXPECT_EQ(Shown("Left", KEY), "A");
  EXPECT_EQ(PlayerPrefs::GetString("Binding.Left.Key"), "A");
}

TEST_F(ControlsPage, KeysAloneOrAGamepadAloneBindWhateverTheDirectionsAreOn) {
  // The player has moved every direction off the arrows and the d-pad.
  struct Moved {
    const char* control;
    const char* key;
    const char* pad;
  } moved[] = {{"Left", "Keypad 4", "leftstick"},
               {"Right", "Keypad 6", "rightstick"},
               {"Up", "Keypad 8", "back"},
               {"Down", "Keypad 2", "leftshoulder"}};
  for (const Moved& m : moved) {
    ControlBindings::Bind(m.control, BindingSlot::SecondKey, m.key);
    ControlBindings::Bind(m.control, BindingSlot::Pad, m.pad);
  }
  ASSERT_TRUE(ControlBindings::ControlsForKey("Down").empty());
  ASSERT_TRUE(ControlBindings::ControlsForPadButton("dpdown").empty());
  struct Device {
    bool pad;
    const char* down;
    const char* right;
    const char* submit;
    const char* target;
    const char* bind;
    std::string (*bound)();
  } devices[] = {
      {false, "Down", "Right", "Return", "Fire Key", "F",
       [] { return ControlBindings::Get("Fire", BindingSlot::Key); }},
      {true, "dpdown", "dpright", "a", "Fire Pad", "rightshoulder",
       [] { return ControlBindings::Get("Fire", BindingSlot::Pad); }},
  };
  for (const Device& d : devices) {
    SCOPED_TRACE(d.target);
    // Down to the Fire row, then right to its column: the arrows always move the focus.
    for (int i = 0; i < 12 && Focused().find("Fire") == std::string::npos; ++i) {
      Push(d.down, d.pad);
    }
    ASSERT_NE(Focused().find("Fire"), std::string::npos) << Focused();
    for (int i = 0; i < 4 && Focused() != d.target; ++i) Push(d.right, d.pad);
    ASSERT_EQ(Focused(), d.target);
    Push(d.submit, d.pad);
    EXPECT_EQ(ui->waitingRow(), Row("Fire"));
    Push(d.bind, d.pad);
    EXPECT_EQ(d.bound(), d.bind);
    EXPECT_EQ(Focused(), d.target) << "the bound key moved nothing";
    EXPECT_TRUE(WindowShown());
  }
}

}  // namespace
