/*
 * Follows timed input scripts from their text to their effect in a running game. Parsing turns
 * lines into actions sorted by time, and the table tests compare these in a short written form
 * that covers kind, time and arguments in one string. The playback tests fill the script that
 * belongs to the run, so the game must be created first; they then step it frame by frame and read
 * the input state after each frame.
 */
#include "platform/input/input_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/control_bindings.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "support/test_game.h"

namespace {

using Kind = InputScript::Action::Kind;

// An action written back as text: "0.5 press Right", "3.05 up 960,540", "9 quit".
std::string Describe(const InputScript::Action& a) {
  // Default stream formatting keeps six significant digits and drops trailing zeros, so a sum such
  // as 3 + 0.05 prints as "3.05" despite binary rounding, and 10.0 prints as "10".
  std::ostringstream out;
  out << a.at << ' ';
  switch (a.kind) {
    case Kind::Press:
      out << "press " << a.control;
      break;
    case Kind::Release:
      out << "release " << a.control;
      break;
    case Kind::PointerDown:
      out << "down " << a.x << ',' << a.y;
      break;
    case Kind::PointerUp:
      out << "up " << a.x << ',' << a.y;
      break;
    case Kind::KeyDown:
      out << "keydown " << a.control;
      break;
    case Kind::KeyUp:
      out << "keyup " << a.control;
      break;
    case Kind::Text:
      // The brackets make a stray space at either end of the typed words visible.
      out << "text [" << a.control << ']';
      break;
    case Kind::Quit:
      out << "quit";
      break;
  }
  return out.str();
}

// Keeps the script's own order, so comparing the result also checks the sorting.
std::vector<std::string> Parsed(const InputScript& script) {
  std::vector<std::string> out;
  for (const auto& a : script.actions()) out.push_back(Describe(a));
  return out;
}

}  // namespace

// Some lines give two actions. A hold is released at its time plus its length (2.5 + 1.5 = 4), a
// tap lifts 0.05 s after it lands, and a key comes up 0.1 s after it goes down.
TEST(InputScript, LinesAndTheActionsTheyGive) {
  struct Case {
    const char* text;
    std::vector<std::string> actions;
  } cases[] = {
      {"", {}},
      {"\n  \n\t\n", {}},
      {"# a comment\n   # an indented one\n", {}},
      {"0.5 press Right", {"0.5 press Right"}},
      {"  2   release   Fire  ", {"2 release Fire"}},
      {"0.5 press Right  # trailing comment", {"0.5 press Right"}},
      {"1 press Key:Space", {"1 press Key:Space"}},  // any control name
      {"0.5 press Right\r\n2 release Right\r\n", {"0.5 press Right", "2 release Right"}},
      {"1e1 quit", {"10 quit"}},
      {"2.5 hold Fire 1.5", {"2.5 press Fire", "4 release Fire"}},
      {"1 hold Fire 0", {"1 press Fire", "1 release Fire"}},
      {"3 tap 960 540", {"3 down 960,540", "3.05 up 960,540"}},
      {"3 tap -10.5 20", {"3 down -10.5,20", "3.05 up -10.5,20"}},
      {"9 quit", {"9 quit"}},
      {"4 key F", {"4 keydown F", "4.1 keyup F"}},
      {"1.5 text PLAYER7", {"1.5 text [PLAYER7]"}},
      {"1.5 text Иван Т.   # the name", {"1.5 text [Иван Т.]"}},  // spaces inside are typed
      // Out of order: sorted by time, lines at the same time in their written order.
      {"2 press A\n1 press B\n1 release C", {"1 press B", "1 release C", "2 press A"}},
      // A hold's release falls between later lines.
      {"0 hold Fire 2\n1 press Left\n3 quit",
       {"0 press Fire", "1 press Left", "2 release Fire", "3 quit"}},
  };
  for (const auto& c : cases) {
    InputScript script;
    // A preset value shows that a successful parse leaves the error text alone.
    std::string error = "untouched";
    EXPECT_TRUE(script.Parse(c.text, &error)) << c.text << ": " << error;
    EXPECT_EQ(error, "untouched") << c.text;
    EXPECT_EQ(Parsed(script), c.actions) << c.text;
  }
}

TEST(InputScript, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"press Right", "line 1: expected a time in seconds"},
      {"# fine\n\nsoon press Right", "line 3: expected a time in seconds"},
      {"-1 press Right", "line 1: time must not be negative"},
      {"0.5", "line 1: expected an action"},
      {"0.5   # only a comment after the time", "line 1: expected an action"},
      {"0.5 press", "line 1: expected a control name"},
      {"0.5 release", "line 1: expected a control name"},
      {"0.5 hold Fire", "line 1: expected: hold NAME SECONDS"},
      {"0.5 hold Fire long", "line 1: expected: hold NAME SECONDS"},
      {"0.5 hold Fire -1", "line 1: expected: hold NAME SECONDS"},
      {"0.5 tap 960", "line 1: expected: tap X Y"},
      {"0.5 tap x 540", "line 1: expected: tap X Y"},
      {"0.5 key", "line 1: expected: key NAME"},
      {"0.5 key Keypad Enter", "line 1: unexpected text after the action"},
      {"0.5 text", "line 1: expected: text WORDS"},
      {"0.5 text   # nothing typed", "line 1: expected: text WORDS"},
      {"0.5 jump", "line 1: unknown action 'jump'"},
      {"0.5 Press Right", "line 1: unknown action 'Press'"},
      {"0.5x press Right", "line 1: unknown action 'x'"},
      {"1 press A\n2 quit\n3 fly", "line 3: unknown action 'fly'"},
      {"0.5 hold Fire 1.5x", "line 1: unexpected text after the action"},
      {"0.5 press Right Left", "line 1: unexpected text after the action"},
      {"0.5 tap 1 2 3", "line 1: unexpected text after the action"},
      {"9 quit now", "line 1: unexpected text after the action"},
  };
  for (const auto& c : cases) {
    InputScript script;
    // A good script goes in first; otherwise the empty list below would prove nothing about
    // clearing.
    ASSERT_TRUE(script.Parse("1 press Fire\n2 quit", nullptr));
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    // Nothing of a refused script is kept, nor of the one before it.
    EXPECT_TRUE(script.actions().empty()) << c.text;
    // With no actions left the script counts as finished, so a loop that waits for its end does
    // not hang on a refused one.
    EXPECT_TRUE(script.finished()) << c.text;
    EXPECT_FALSE(script.Parse(c.text, nullptr)) << c.text;  // no error text asked for
  }
}

TEST(InputScript, PlaysEachActionInTheFirstFrameAtOrAfterItsTime) {
  TestGame game;  // 60 frames a second from time 0; the run's own script goes before InputFrame
  ASSERT_TRUE(Runtime::script().Parse("0.1 hold Fire 0.2\n0.5 tap 960 540\n", nullptr));
  std::vector<double> fireHeld;
  std::vector<std::pair<double, PointerEvent>> pointers;
  // The two-second limit ends the loop should the script never finish.
  while (!Runtime::script().finished() && Time::realtimeExact < 2) {
    game.RunFrames(1);
    if (Input::GetButton("Fire")) fireHeld.push_back(Time::realtimeExact);
    for (const PointerEvent& e : Input::pointerEvents())
      pointers.emplace_back(Time::realtimeExact, e);
  }
  game.RunFrames(1);
  EXPECT_FALSE(Input::GetButton("Fire"));

  // Held in the frames at 0.1 s up to the one before 0.3 s: frames 6 to 17.
  ASSERT_EQ(fireHeld.size(), 12u);
  EXPECT_NEAR(fireHeld.front(), 0.1, 1e-6);
  // The release is due at 0.1 + 0.2 = 0.3 s, which is frame 18, so frame 17 is the last one held.
  EXPECT_NEAR(fireHeld.back(), 17 / 60.0, 1e-6);
  // The tap: down at 0.5 s, up 0.05 s later, at the canvas point.
  ASSERT_EQ(pointers.size(), 2u);
  EXPECT_NEAR(pointers[0].first, 0.5, 1e-6);
  EXPECT_NEAR(pointers[1].first, 0.55, 1e-6);
  EXPECT_EQ(pointers[0].second.type, PointerEvent::Type::Down);
  EXPECT_EQ(pointers[1].second.type, PointerEvent::Type::Up);
  for (const auto& [at, e] : pointers) {
    // The script's coordinates are already canvas units, so they must arrive unscaled.
    EXPECT_TRUE(e.canvasSpace);
    EXPECT_EQ(e.position.x, 960);
    EXPECT_EQ(e.position.y, 540);
  }
}

TEST(InputScript, LoadFileReadsAScriptAndNamesAFileItCannotRead) {
  TempDir dir;
  { std::ofstream(dir.file("play.txt")) << "# a battle\n0.5 press Right\n2 quit\n"; }
  // The stream above was a temporary, so the file is flushed and closed by the time it is read.
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.LoadFile(dir.file("play.txt"), &error)) << error;
  EXPECT_EQ(Parsed(script), (std::vector<std::string>{"0.5 press Right", "2 quit"}));
  EXPECT_FALSE(script.LoadFile(dir.file("missing.txt"), &error));
  EXPECT_EQ(error, "cannot read " + dir.file("missing.txt"));
  // A folder opens like a file but is no script.
  EXPECT_FALSE(script.LoadFile(dir.path(), &error));
  // On Linux opening a directory for reading can succeed and only the read fails. Checking the
  // open alone would take the folder for an empty script, which parses without error.
  EXPECT_EQ(error, "cannot read " + dir.path());
}

TEST(InputScript, WithAControlListOnlyItsNamesArePressed) {
  InputScript script;
  // Parse consults this check, so it has to be set beforehand; the other tests leave it unset, and
  // there a name like "Key:Space" passes.
  script.isControl = [](const std::string& name) { return name == "Fire" || name == "Right"; };
  std::string error;
  // "key Q" is accepted although Q is not in the list: the check covers control names, not keys.
  EXPECT_TRUE(script.Parse("0.5 press Right\n1 hold Fire 2\n1.5 key Q\n2 release Right", &error))
      << error;
  EXPECT_FALSE(script.Parse("0.5 press NoSuchControl", &error));
  EXPECT_EQ(error, "line 1: no control named 'NoSuchControl'");
  // A hold names a control too, so it is checked like a press.
  EXPECT_FALSE(script.Parse("0.5 press Right\n1 hold Jump 1", &error));
  EXPECT_EQ(error, "line 2: no control named 'Jump'");
}

// A scripted key must act like a real one: it drives the control the player bound to it as well as
// the raw "Key:F" control.
TEST(InputScript, AKeyGoesThroughThePlayersBindings) {
  TestGame game;
  SdlInput::ResetBindings();
  ControlBindings::Bind("Fire", BindingSlot::Key, "F");
  ASSERT_TRUE(Runtime::script().Parse("0.1 key F\n", nullptr));
  int fireFrames = 0, rawFrames = 0;
  // Runs on well past the release, so a key that stayed down would push the counts above six.
  while (Time::realtimeExact < 0.5) {
    game.RunFrames(1);
    fireFrames += Input::GetButton("Fire") ? 1 : 0;
    rawFrames += Input::GetButton("Key:F") ? 1 : 0;
  }
  // Down at 0.1 s and up at 0.2 s are frames 6 and 12, so frames 6 to 11 see it held.
  EXPECT_EQ(fireFrames, 6);  // 0.1 s, held for 0.1 s
  EXPECT_EQ(rawFrames, 6);
  // The bindings are static, so F would otherwise go on driving Fire in later tests.
  SdlInput::ResetBindings();
}
