/*
 * Drives an InputField with scripted taps, keys, pad controls and text, and checks its content,
 * its events and whether it is still editing. Build lays out the window, Do turns one step string
 * into input, and Frames runs the engine so that the input is delivered. Listeners write into
 * fixture members, which the tests compare at the end. The table tests rebuild the scene for each
 * case by calling TearDown and SetUp themselves, then Build.
 */
#include "platform/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/sdl_input.h"
#include "platform/ui/button.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace {

// A window (with its own Cancel) holding a name field at (100, 100) 400 x 80 and a button to its
// right; frames run through the engine with the input published each frame, as in the game.
class InputFieldTest : public UiFixture {
 protected:
  // Call this once after SetUp, as TearDown undoes it. The limit counts letters, not bytes, and 0
  // means no limit. With fieldFirst the event system is replaced by a younger one, to show that
  // the result does not depend on which of the two updates first.
  void Build(const std::string& text, int limit, bool fieldFirst) {
    RectTransform* window = Box(root(), 0, 0, 1200, 600, "Window");
    AddCancelHandler(window, [this] { ++closes; });
    Image* face = ImageBox(window, 100, 100, 400, 80);
    field = face->gameObject()->AddComponent<InputField>();
    field->textComponent =
        Box(face->transform(), 10, 10, 380, 60, "Text")->gameObject()->AddComponent<Text>();
    field->caret = ImageBox(field->textComponent->transform(), 0, 0, 3, 50);
    field->characterLimit = limit;
    // The starting text is set silently, so a later change notification can only come from the
    // steps of the test.
    field->SetTextWithoutNotify(text);
    field->onValueChanged.AddListener([this](const std::string& t) { changed = t; });
    field->onEndEdit.AddListener([this](const std::string&) { ++ends; });
    field->onSubmit.AddListener([this](const std::string&) { ++submits; });
    ImageBox(window, 700, 100, 200, 80)->gameObject()->AddComponent<Button>();
    if (fieldFirst) {
      // An event system made after the field updates after it.
      DestroyImmediate(events->gameObject());
      events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    Engine::Get().AddSystem(&inputFrame);
    // One frame lets the new objects settle before the first input arrives.
    Frames(1);
  }
  // inputFrame is a member of the fixture, so the engine has to let go of it before the fixture
  // dies. Text input is global and would otherwise stay on for the next test. The table tests also
  // call this before their first Build, when inputFrame has not been added yet.
  void TearDown() override {
    Engine::Get().RemoveSystem(&inputFrame);
    Input::StopTextInput();
    UiFixture::TearDown();
  }
  // The fixed step makes key repeat and caret blinking come out the same on each run.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Step(1.0 / 60);
  }
  // Down and Up arrive in separate frames, as in a real tap. Pointer events count y from the top
  // while boxes are placed from the bottom, hence 1080 - y.
  void PointerAt(float x, float y) {
    for (auto type : {PointerEvent::Type::Down, PointerEvent::Type::Up}) {
      PointerEvent e;
      e.type = type;
      e.position = {x, 1080 - y};
      Input::PushPointer(e);
      Frames(1);
    }
  }
  /// "tap" (on the field), "away" (a press on nothing), "select" (keyboard focus on the field),
  /// "type:TEXT", "key:NAME" (a keyboard key), "hold:NAME" (held 45 frames), "press:CONTROL".
  void Do(const std::string& step) {
    // A step without a colon gives npos + 1 = 0, so arg is the whole step; the branches for those
    // steps do not read it.
    std::string arg = step.substr(step.find(':') + 1);
    if (step == "tap") {
      // Inside the field, which covers x 100 to 500 and y 100 to 180.
      PointerAt(300, 140);
    } else if (step == "away") {
      // Outside the window, which ends at 1200 x 600.
      PointerAt(1500, 900);
    } else if (step == "select") {
      // This selects the field without starting to edit; a Submit or Enter has to follow.
      Input::SetFocusByKeys(true);
      events->SetSelectedGameObject(field->gameObject());
    } else if (step.starts_with("type:")) {
      Input::PushText(arg);
    } else if (step.starts_with("key:") || step.starts_with("hold:")) {
      SdlInput::HandleKey(arg, true);
      // At 1/60 s a frame, 45 frames hold the key for 0.75 s, long enough for Backspace to repeat:
      // ten letters shrink to four, the first press included.
      Frames(step.starts_with("key:") ? 1 : 45);
      SdlInput::HandleKey(arg, false);
    } else if (step.starts_with("press:")) {
      Input::Press(arg);
      Frames(1);
      Input::Release(arg);
    }
    // This last frame delivers typed text and key releases, so checks after Do see their effect.
    Frames(1);
  }

  InputFrame inputFrame;
  InputField* field = nullptr;
  // The marker means that no change was reported; it differs from the empty string, which is a
  // valid new text.
  std::string changed = "(none)";
  int ends = 0, submits = 0, closes = 0;
};

TEST_F(InputFieldTest, KeyAndTextSequencesGiveTheirText) {
  // An end of editing counts in ends whether confirmed or cancelled, but only a confirmed one
  // counts in submits. In the control character case the literal is split after \x01 because the C
  // that follows is a hex digit and would join the escape.
  struct Case {
    const char* what;
    const char* start;
    int limit;
    std::vector<std::string> steps;
    const char* text;
    int submits, ends, closes;
    bool editing;
  } cases[] = {
      {"typed and confirmed",
       "",
       10,
       {"tap", "type:PLAYER7", "key:Return"},
       "PLAYER7",
       1,
       1,
       0,
       false},
      {"cut at the limit", "", 10, {"tap", "type:ABCDEFGHIJKLMN"}, "ABCDEFGHIJ", 0, 0, 0, true},
      {"full: more is dropped",
       "ABCDEFGH",
       10,
       {"tap", "type:IJ", "type:K"},
       "ABCDEFGHIJ",
       0,
       0,
       0,
       true},
      {"Cyrillic counts one a letter",
       "Танкист",
       10,
       {"tap", "type:ЁЖИК"},
       "ТанкистЁЖИ",
       0,
       0,
       0,
       true},
      {"Backspace takes a whole letter",
       "Танк",
       10,
       {"tap", "key:Backspace", "key:Backspace", "type:ня"},
       "Таня",
       0,
       0,
       0,
       true},
      {"Backspace on empty, and no Cancel",
       "Я",
       10,
       {"tap", "key:Backspace", "key:Backspace"},
       "",
       0,
       0,
       0,
       true},
      {"held Backspace repeats",
       "ABCDEFGHIJ",
       10,
       {"tap", "hold:Backspace"},
       "ABCD",
       0,
       0,
       0,
       true},
      {"Escape restores and keeps the window",
       "OLD",
       10,
       {"tap", "key:Backspace", "type:X", "key:Escape"},
       "OLD",
       0,
       1,
       0,
       false},
      {"the next Escape closes",
       "OLD",
       10,
       {"tap", "key:Escape", "key:Escape"},
       "OLD",
       0,
       1,
       1,
       false},
      {"pad: Submit edits, Cancel restores",
       "OLD",
       10,
       {"select", "press:Submit", "type:!", "press:Cancel"},
       "OLD",
       0,
       1,
       0,
       false},
      {"pad: Submit confirms",
       "OLD",
       10,
       {"select", "press:Submit", "type:!", "press:Submit"},
       "OLD!",
       1,
       1,
       0,
       false},
      {"the Enter that starts editing does not end it",
       "OLD",
       10,
       {"select", "key:Return", "type:X"},
       "OLDX",
       0,
       0,
       0,
       true},
      {"held Enter submits once", "", 10, {"tap", "type:A", "hold:Return"}, "A", 1, 1, 0, false},
      {"control characters and broken UTF-8 are dropped",
       "",
       10,
       {"tap",
        "type:A\tB\x01"
        "C\xff"},
       "ABC",
       0,
       0,
       0,
       true},
      {"arrows and letters do not move the focus",
       "AB",
       0,
       {"tap", "key:Right", "key:Down", "key:A"},
       "AB",
       0,
       0,
       0,
       true},
      {"a press elsewhere keeps the text",
       "OLD",
       10,
       {"tap", "type:NEW", "away"},
       "OLDNEW",
       0,
       1,
       0,
       false},
      {"no limit", "", 0, {"tap", "type:ABCDEFGHIJKLMNOP"}, "ABCDEFGHIJKLMNOP", 0, 0, 0, true},
  };
  for (bool fieldFirst : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (fieldFirst ? " (field updates first)" : ""));
      // The fixture object is shared by all cases, so the scene is rebuilt and the recorded
      // results are cleared by hand.
      TearDown();
      SetUp();
      changed = "(none)";
      ends = submits = closes = 0;
      Build(c.start, c.limit, fieldFirst);
      for (const std::string& s : c.steps) Do(s);
      EXPECT_EQ(field->text(), c.text);
      EXPECT_EQ(field->textComponent->text, c.text);
      // If a change was reported, the last report must match the final text. An Escape after edits
      // therefore has to report the restored text too.
      if (changed != "(none)") {
        EXPECT_EQ(changed, c.text);
      }
      EXPECT_EQ(submits, c.submits);
      EXPECT_EQ(ends, c.ends);
      EXPECT_EQ(closes, c.closes);
      EXPECT_EQ(field->isFocused(), c.editing);
      // The platform's text input must be on exactly while the field is editing.
      EXPECT_EQ(Input::textInputActive(), c.editing);
      if (c.editing) {
        EXPECT_EQ(events->currentSelectedGameObject(), field->gameObject());
      }
    }
  }
}

TEST_F(InputFieldTest, TheCaretBlinksWhileEditingAndTheFieldStopsWhenHidden) {
  Build("AB", 10, false);
  EXPECT_FALSE(field->caret->enabled());
  Do("tap");
  // 120 frames are two seconds. Asking for more than 40 on each side proves that the caret blinks
  // without fixing the rate.
  int on = 0, off = 0;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    (field->caret->enabled() ? on : off)++;
  }
  EXPECT_GT(on, 40);
  EXPECT_GT(off, 40);
  // Losing interactable ends the edit, the first of the two ends counted below, and the next tap
  // must not start another.
  field->interactable = false;
  Frames(2);
  EXPECT_FALSE(field->isFocused());
  Do("tap");
  EXPECT_FALSE(field->isFocused());
  field->interactable = true;
  Do("tap");
  ASSERT_TRUE(field->isFocused());
  // Hiding the field ends the edit at once: no frame runs before the checks, and a hidden field
  // could not count on getting one.
  field->gameObject()->SetActive(false);
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(Input::textInputActive());
  EXPECT_EQ(ends, 2);
}

TEST_F(InputFieldTest, ASelectedTextIsReplacedByTheFirstLetterTyped) {
  // The starting text already fills the limit of 10. A typed letter fits only because the
  // selection is removed first; after End the selection is gone, so the X is dropped and the text
  // stays.
  struct Case {
    const char* what;
    std::vector<std::string> steps;
    const char* text;
    bool selected;
  } cases[] = {
      {"selected when editing starts", {"tap"}, "PLAYER4119", true},
      {"a letter replaces it", {"tap", "type:Ёж"}, "Ёж", false},
      {"Backspace clears it", {"tap", "key:Backspace", "type:A"}, "A", false},
      {"Delete clears it", {"tap", "key:Delete"}, "", false},
      {"an arrow keeps it, the caret at the end",
       {"tap", "key:Left", "key:Backspace"},
       "PLAYER411",
       false},
      {"End keeps it", {"tap", "key:End", "type:X"}, "PLAYER4119", false},
      {"Escape puts it back", {"tap", "type:Ёж", "key:Escape"}, "PLAYER4119", false},
      {"the next edit selects again",
       {"tap", "type:AB", "key:Return", "tap", "type:C"},
       "C",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Build("PLAYER4119", 10, false);
    Image* highlight = ImageBox(field->textComponent->transform(), 0, 0, 10, 50);
    // Build does not set up a highlight or select-all, so the other tests see typed text appended
    // to the old.
    field->selectionHighlight = highlight;
    field->selectAllOnFocus = true;
    Frames(1);
    // Before editing starts nothing is selected, so the highlight must be hidden although it was
    // created enabled.
    EXPECT_FALSE(highlight->enabled());
    for (const std::string& step : c.steps) Do(step);
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(field->allSelected(), c.selected);
    // The highlight has to follow the selection in both directions, not just appear with it.
    EXPECT_EQ(highlight->enabled(), c.selected);
    if (c.selected) {
      EXPECT_GT(highlight->rectTransform()->sizeDelta.x, 0);
    }
  }
}

}  // namespace
