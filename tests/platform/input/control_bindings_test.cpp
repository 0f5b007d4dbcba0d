// The player's key and controller bindings: binding, swapping on a conflict, restoring the
// defaults, the names the player reads, the way through prefs.json and back, and stored values
// that are unknown or doubled falling back to their defaults one by one.
#include "platform/input/control_bindings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/input_names.h"
#include "platform/input/sdl_input.h"
#include "platform/store/player_prefs.h"
#include "platform/text/localization_settings.h"
#include "support/test_game.h"

namespace {

using Slot = BindingSlot;

/// Every binding now, as "Control.Slot" -> input.
std::map<std::string, std::string> Table() {
  std::map<std::string, std::string> out;
  for (const std::string& c : ControlBindings::PlayerControls())
    for (Slot s : {Slot::Key, Slot::SecondKey, Slot::Pad})
      out[ControlBindings::PrefKey(c, s)] = ControlBindings::Get(c, s);
  return out;
}

/// No key or button drives two player controls.
void ExpectNoInputTwice() {
  std::map<std::pair<bool, std::string>, std::string> seen;
  for (const std::string& c : ControlBindings::PlayerControls())
    for (Slot s : {Slot::Key, Slot::SecondKey, Slot::Pad}) {
      std::string input = ControlBindings::Get(c, s);
      if (input.empty()) continue;
      auto [it, fresh] = seen.emplace(std::make_pair(s == Slot::Pad, input), c);
      EXPECT_TRUE(fresh) << input << " drives " << it->second << " and " << c;
    }
}

/// Stops the run and starts another on the same data folder, as the next start of the game.
void Restart(const TestGame& game) {
  Runtime::Stop();
  RuntimeConfig cfg;
  cfg.dataDir = game.dataDir();
  cfg.headless = true;
  Runtime::Start(cfg);
}

class Bindings : public ::testing::Test {
 protected:
  void SetUp() override { SdlInput::ResetBindings(); }
  void TearDown() override { SdlInput::ResetBindings(); }
  TestGame game;
};

TEST_F(Bindings, ABoundKeyDrivesItsControlInPlaceOfTheOldOne) {
  BindResult r = ControlBindings::Bind("Fire", Slot::Key, "F");
  EXPECT_TRUE(r.bound);
  EXPECT_TRUE(r.swappedControl.empty()) << "F was free";
  SdlInput::HandleKey("F", true);
  EXPECT_TRUE(Input::GetButton("Fire"));
  SdlInput::HandleKey("F", false);
  SdlInput::HandleKey("Space", true);
  EXPECT_FALSE(Input::GetButton("Fire")) << "Space let go of Fire";
  SdlInput::HandleKey("Space", false);
  EXPECT_EQ(PlayerPrefs::GetString("Binding.Fire.Key"), "F") << "stored at once";

  ControlBindings::Bind("Booster1", Slot::Pad, "rightshoulder");
  SdlInput::HandlePadButton("rightshoulder", true);
  EXPECT_TRUE(Input::GetButton("Booster1"));
  SdlInput::HandlePadButton("rightshoulder", false);
  SdlInput::HandlePadButton("x", true);
  EXPECT_FALSE(Input::GetButton("Booster1"));
  SdlInput::HandlePadButton("x", false);
}

TEST_F(Bindings, AnInputAnotherControlHoldsIsSwappedNeverLost) {
  struct Case {
    const char* what;
    const char* control;
    Slot slot;
    const char* input;
    const char* swapped;  // the control that gave the input up
    std::map<std::string, std::string> after;
  } cases[] = {
      {"key for key",
       "Fire",
       Slot::Key,
       "A",
       "Left",
       {{"Binding.Fire.Key", "A"}, {"Binding.Left.Key", "Space"}}},
      {"second keys",
       "Up",
       Slot::SecondKey,
       "Down",
       "Down",
       {{"Binding.Up.SecondKey", "Down"}, {"Binding.Down.SecondKey", "Up"}}},
      {"a pad button",
       "Fire",
       Slot::Pad,
       "b",
       "Booster3",
       {{"Binding.Fire.Pad", "b"}, {"Binding.Booster3.Pad", "a"}}},
      // An empty second key has nothing to give: the other control keeps its second key first.
      {"into an empty slot",
       "Booster1",
       Slot::SecondKey,
       "A",
       "Left",
       {{"Binding.Booster1.SecondKey", "A"},
        {"Binding.Left.Key", "Left"},
        {"Binding.Left.SecondKey", ""}}},
      // Within one control the two keys change places.
      {"its own second key",
       "Left",
       Slot::Key,
       "Left",
       "Left",
       {{"Binding.Left.Key", "Left"}, {"Binding.Left.SecondKey", "A"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SdlInput::ResetBindings();
    std::map<std::string, std::string> expected = Table();
    for (const auto& [key, value] : c.after) expected[key] = value;
    BindResult r = ControlBindings::Bind(c.control, c.slot, c.input);
    EXPECT_TRUE(r.bound);
    EXPECT_EQ(r.swappedControl, c.swapped);
    EXPECT_EQ(Table(), expected);
    ExpectNoInputTwice();
  }
  // A swap that leaves a control with no key at all says so: the other got nothing.
  SdlInput::ResetBindings();
  BindResult r = ControlBindings::Bind("Booster1", Slot::SecondKey, "Space");
  EXPECT_EQ(r.swappedControl, "Fire");
  EXPECT_EQ(r.swappedInput, "");
  EXPECT_EQ(ControlBindings::Get("Fire", Slot::Key), "");
}

TEST_F(Bindings, RefusedInputsChangeNothing) {
  struct Case {
    const char* control;
    Slot slot;
    const char* input;
    bool bound;
  } cases[] = {
      {"Fire", Slot::Key, "Escape", false},  // Esc is the menus' way back: only Pause has it
      {"Pause", Slot::SecondKey, "Escape", true},
      {"Fire", Slot::Key, "No Such Key", false},
      {"Fire", Slot::Key, "f", false},  // keys arrive as SDL spells them
      {"Fire", Slot::Key, "a", false},  // a pad button's name on a key slot
      {"Fire", Slot::Pad, "Space", false},
      {"Fire", Slot::Pad, "guide", false},  // the system's own button
      {"Fire", Slot::Key, "", false},
      {"Jump", Slot::Key, "J", false},  // not a player control
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " " + c.input);
    SdlInput::ResetBindings();
    PlayerPrefs::DeleteAll();
    std::map<std::string, std::string> before = Table();
    EXPECT_EQ(ControlBindings::Bind(c.control, c.slot, c.input).bound, c.bound);
    if (!c.bound) {
      EXPECT_EQ(Table(), before);
      EXPECT_FALSE(PlayerPrefs::HasKey("Binding.Fire.Key")) << "nothing stored";
    }
  }
}

TEST_F(Bindings, RestoreDefaultsPutsBackAndStoresTheStartingTable) {
  SdlInput::ResetBindings();
  std::map<std::string, std::string> defaults = Table();
  EXPECT_EQ(defaults["Binding.Fire.Key"], "Space");
  EXPECT_EQ(defaults["Binding.Pause.Key"], "Escape");
  EXPECT_EQ(defaults["Binding.Left.SecondKey"], "Left");
  ControlBindings::Bind("Fire", Slot::Key, "F");
  ControlBindings::Bind("Up", Slot::Pad, "y");
  int changes = 0;
  ControlBindings::OnChanged.Add(&game, Event<>::Handler([&] { ++changes; }));
  ControlBindings::RestoreDefaults();
  ControlBindings::OnChanged.Remove(&game);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Table(), defaults);
  EXPECT_EQ(PlayerPrefs::GetString("Binding.Fire.Key"), "Space");
  EXPECT_EQ(PlayerPrefs::GetString("Binding.Up.Pad"), "dpup");
}

TEST_F(Bindings, BindingsComeBackOnTheNextStart) {
  ControlBindings::Bind("Fire", Slot::Key, "F");
  ControlBindings::Bind("Pause", Slot::Key, "P");
  ControlBindings::Bind("Booster2", Slot::Pad, "leftshoulder");
  ControlBindings::Bind("Left", Slot::Key, "D");  // swapped with Right
  std::map<std::string, std::string> chosen = Table();
  SdlInput::ResetBindings();  // what this run holds goes; the file keeps them
  ASSERT_NE(Table(), chosen);
  Restart(game);
  EXPECT_EQ(Table(), chosen);
  SdlInput::HandleKey("P", true);
  EXPECT_TRUE(Input::GetButton("Pause"));
  SdlInput::HandleKey("P", false);
  SdlInput::HandleKey("Escape", true);
  EXPECT_FALSE(Input::GetButton("Pause")) << "Esc went with the new key";
  EXPECT_TRUE(Input::GetButton("Cancel")) << "and still goes back in the menus";
  SdlInput::HandleKey("Escape", false);
}

TEST_F(Bindings, BadStoredValuesFallBackOneByOne) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> stored;
    std::map<std::string, std::string> after;  // beside the defaults
    const char* logged;                        // a log line names this; empty: none
  } cases[] = {
      {"an unknown key", {{"Binding.Fire.Key", "Hyperspace"}}, {}, "Binding.Fire.Key"},
      {"Esc off Pause", {{"Binding.Fire.Key", "Escape"}}, {}, "Binding.Fire.Key"},
      {"a key on the pad", {{"Binding.Fire.Pad", "Space"}}, {}, "Binding.Fire.Pad"},
      {"no pad button", {{"Binding.Fire.Pad", ""}}, {}, "Binding.Fire.Pad"},
      {"an empty second key is fine",
       {{"Binding.Left.SecondKey", ""}},
       {{"Binding.Left.SecondKey", ""}},
       ""},
      {"a key that another default has", {{"Binding.Fire.Key", "W"}}, {}, "bound twice"},
      {"two stored on one key",
       {{"Binding.Fire.Key", "Q"}, {"Binding.Booster1.Key", "Q"}},
       {},
       "bound twice"},
      // Fire's default meets Right's stored Space in turn: Right goes back too.
      {"a chain", {{"Binding.Fire.Key", "W"}, {"Binding.Right.Key", "Space"}}, {}, "bound twice"},
      {"two controls on one button",
       {{"Binding.Fire.Pad", "x"}, {"Binding.Booster1.Pad", "x"}},
       {},
       "Binding.Fire.Pad"},
  };
  SdlInput::ResetBindings();
  const std::map<std::string, std::string> defaults = Table();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::DeleteAll();
    // A good value beside the bad ones is kept.
    PlayerPrefs::SetString("Binding.Booster2.Key", "P");
    for (const auto& [key, value] : c.stored) PlayerPrefs::SetString(key, value);
    LogCapture log;
    ControlBindings::Load();
    std::map<std::string, std::string> expected = defaults;
    expected["Binding.Booster2.Key"] = "P";
    for (const auto& [key, value] : c.after) expected[key] = value;
    EXPECT_EQ(Table(), expected);
    ExpectNoInputTwice();
    if (*c.logged)
      EXPECT_TRUE(log.Contains(c.logged));
    else
      EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  }
  // A value that is not text at all.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("Binding.Fire.Key", 7);
  LogCapture log;
  ControlBindings::Load();
  EXPECT_EQ(ControlBindings::Get("Fire", Slot::Key), "Space");
  EXPECT_TRUE(log.Contains("Binding.Fire.Key"));
}

TEST(InputNames, KeysAndButtonsReadAsPrintedOrInWords) {
  struct Case {
    const char* name;
    bool pad;
    const char* shown;
    const char* wordKey;
  } cases[] = {
      {"A", false, "A", ""},
      {"Escape", false, "Esc", ""},
      {"Return", false, "Enter", ""},
      {"Keypad 5", false, "Num 5", ""},
      {"Left Shift", false, "L Shift", ""},
      {"F5", false, "F5", ""},
      {"Space", false, "Space", "key_space"},
      {"Left", false, "Left", "key_left"},
      {"a", true, "A", ""},
      {"leftshoulder", true, "LB", ""},
      {"start", true, "Start", ""},
      {"dpleft", true, "D-pad left", "pad_dpleft"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InputNames::Short(c.name, c.pad), c.shown);
    EXPECT_EQ(InputNames::WordKey(c.name, c.pad), c.wordKey);
  }
}

TEST(InputNames, EveryWordedNameIsInBothLanguages) {
  TestGame game;
  std::vector<std::pair<std::string, bool>> names;
  for (const char* k : {"Space", "Left", "Right", "Up", "Down"}) names.emplace_back(k, false);
  for (const char* b : {"dpup", "dpdown", "dpleft", "dpright"}) names.emplace_back(b, true);
  for (const auto& [name, pad] : names) {
    std::string key = InputNames::WordKey(name, pad);
    ASSERT_FALSE(key.empty()) << name;
    for (const char* lang : {"en", "ru"})
      EXPECT_NE(LocalizationSettings::GetLocalizedString(lang, "settings", key, {}), key)
          << lang << " " << key;
  }
  // Every starting pad button reads as printed on the pad, never as SDL's lower-case name.
  for (const std::string& c : ControlBindings::PlayerControls()) {
    std::string b = ControlBindings::Default(c, Slot::Pad);
    if (InputNames::WordKey(b, true).empty()) {
      EXPECT_NE(InputNames::Short(b, true), b) << b;
    }
  }
}

}  // namespace
