/*
 * Drives keyboard and controller focus through the event system and checks which button ends up
 * selected, clicked or framed. The fixture lays out six named buttons before each of its tests. A
 * test then feeds Input a control or a pointer event, runs events->Update() as one frame, and
 * reads the selection back by object name. Input and Time are shared static state, so a test sets
 * the focus mode and frame length it relies on. The focus frame's mesh is checked apart from this,
 * by measuring its vertices against a rounded rectangle.
 */
#include "platform/ui/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/focus_frame.h"
#include "platform/ui/navigation_off.h"
#include "ui_fixture.h"

namespace {

// Buttons 120 x 80 by their lower left corners:
//
//   A (100,700)        B (500,700)        C (900,700)
//             G (300,420)
//   D (100,100)        E (500,100)
class NavigationTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Time::unscaledDeltaTime = 1.0f / 60;
    const std::map<std::string, Vector2> at{{"A", {100, 700}}, {"B", {500, 700}},
                                            {"C", {900, 700}}, {"G", {300, 420}},
                                            {"D", {100, 100}}, {"E", {500, 100}}};
    for (const auto& [name, pos] : at) buttons[name] = MakeButton(root(), name, pos);
  }
  void TearDown() override {
    // Input outlives the fixture, so a control still held when a test stops early at an ASSERT
    // would otherwise reach the next test as already down.
    for (const char* c : {"Up", "Down", "Left", "Right", "Submit", "Cancel"}) Input::Release(c);
    UiFixture::TearDown();
  }
  Button* MakeButton(Transform* parent, const std::string& name, Vector2 pos) {
    RectTransform* rt = Box(parent, pos.x, pos.y, 120, 80);
    rt->gameObject()->name = name;
    rt->gameObject()->AddComponent<Image>();
    auto* b = rt->gameObject()->AddComponent<Button>();
    // The name is captured by value because the listener outlives this call. Clicks are counted
    // per name, so buttons sharing a name share a count.
    b->onClick.AddListener([this, name] { ++clicks[name]; });
    return b;
  }
  /// A press and a release of a control, one frame each.
  void Key(const char* control) {
    // The update after the release matters: the event system has to see the control up before the
    // same control can count as a new press.
    Input::Press(control);
    events->Update();
    Input::Release(control);
    events->Update();
  }
  std::string Selected() const {
    GameObject* go = events->currentSelectedGameObject();
    // No selection reads as an empty string, so comparing with "" checks that nothing is selected.
    return go ? go->name : "";
  }
  void Select(const std::string& name) {
    // Key mode has to be on before the test's first press. After pointer use, that press would
    // only reveal the focus where it is instead of moving it.
    Input::SetFocusByKeys(true);
    events->SetSelectedGameObject(buttons[name]->gameObject());
  }

  // Raw pointers to components living on their game objects; the map owns nothing. Buttons made
  // directly through MakeButton are not in it unless the test adds them.
  std::map<std::string, Button*> buttons;
  // Reading a name that was never clicked inserts 0, so counts can be compared before the first
  // click.
  std::map<std::string, int> clicks;
};

TEST_F(NavigationTest, MovesToTheNearestAlongTheAxisAndStopsAtEdges) {
  struct Case {
    const char* from;
    const char* control;
    const char* to;
  } cases[] = {
      {"A", "Right", "B"},  // G is nearer but well off the row
      {"B", "Down", "E"},  {"C", "Left", "B"}, {"G", "Right", "B"}, {"D", "Up", "A"},
      {"E", "Left", "D"},  {"A", "Down", "D"}, {"C", "Right", "C"},  // edges keep the focus
      {"A", "Up", "A"},    {"D", "Left", "D"},
  };
  // Each case selects its own start, so the order of the table does not matter. For A and Right,
  // B's centre is 400 across and level, while G's is only 200 across but 280 lower, and B wins.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.control);
    Select(c.from);
    Key(c.control);
    EXPECT_EQ(Selected(), c.to);
    EXPECT_TRUE(events->focusVisible());
  }
}

TEST_F(NavigationTest, TheFirstPressPicksTheDefaultElseTheTopLeft) {
  Key("Down");
  // Had the press also moved the focus, Down from A would have ended on D.
  EXPECT_EQ(Selected(), "A") << "nothing selected: the first press only selects";
  events->SetSelectedGameObject(nullptr);
  buttons["E"]->defaultFocus = true;
  Key("Left");
  EXPECT_EQ(Selected(), "E");
  // A default that is not shown is passed over.
  events->SetSelectedGameObject(nullptr);
  // E keeps its defaultFocus flag while inactive, so this shows that the flag alone is not enough
  // and the choice falls back to the top left.
  buttons["E"]->gameObject()->SetActive(false);
  Key("Left");
  EXPECT_EQ(Selected(), "A");
  // So is a disabled top-left one.
  events->SetSelectedGameObject(nullptr);
  buttons["A"]->interactable = false;
  Key("Up");
  // With A out, B is the leftmost button left in the top row.
  EXPECT_EQ(Selected(), "B");
}

TEST_F(NavigationTest, DisabledButtonsAreSkipped) {
  buttons["B"]->interactable = false;
  Select("A");
  // B is passed over for C, 800 to the right on the same row, rather than stopping the move or
  // turning it down to G.
  Key("Right");
  EXPECT_EQ(Selected(), "C");
  // A group that forbids interaction counts as disabled too.
  buttons["B"]->interactable = true;
  // The group sits on C itself, so C's own interactable flag stays true. The first Right reaches B
  // and the second finds nothing usable beyond it, which leaves the focus there.
  buttons["C"]->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  Select("A");
  Key("Right");
  Key("Right");
  EXPECT_EQ(Selected(), "B");
}

TEST_F(NavigationTest, AnOpenPopupKeepsTheFocus) {
  struct Case {
    const char* name;
    bool ownCanvas;  // the popup on a canvas of its own, drawn on top
    bool shade;      // a full-screen shade that catches the pointer
    bool handler;    // a CancelHandler that captures focus
  } cases[] = {{"shade on the same canvas", false, true, false},
               {"shade on a canvas on top", true, true, false},
               {"small panel with a handler", false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* parent = c.ownCanvas ? MakeCanvas("Popup Canvas", 5)->transform() : root();
    RectTransform* popup = Box(parent, 0, 0, 1920, 1080, "Popup");
    if (c.shade) popup->gameObject()->AddComponent<Image>();
    // The callback is empty because Cancel is not pressed here; the handler is present only to
    // capture focus.
    if (c.handler) AddCancelHandler(popup, [] {});
    Button* ok = MakeButton(popup, "OK", {700, 400});
    Button* no = MakeButton(popup, "No", {1100, 400});
    // This also turns key mode back on, which the pointer move at the end of the previous case
    // switched off.
    Select("C");
    events->Update();
    if (c.shade) {
      EXPECT_EQ(Selected(), "") << "C is covered: the selection goes";
    }
    Key("Down");
    EXPECT_EQ(Selected(), "OK") << "from behind, the first press lands on the popup's first";
    // The presses push toward the popup's edges and toward the buttons behind it, such as Left
    // twice to run past OK. Either popup button is accepted, since only leaving the popup would be
    // wrong.
    for (const char* k : {"Right", "Up", "Left", "Left", "Down"}) {
      Key(k);
      EXPECT_TRUE(Selected() == "OK" || Selected() == "No") << k << ": " << Selected();
    }
    // Closed, it gives the focus back: to the button it covered, or else (nothing was covered)
    // to the screen's first once the screen has settled.
    popup->gameObject()->SetActive(false);
    events->Update();
    if (c.shade) {
      EXPECT_EQ(Selected(), "C");
    } else {
      // Nothing was covered in this case, so there is no button to return to. The selection stays
      // empty for the first frame and falls to A, the top left, after two more.
      EXPECT_EQ(Selected(), "");
      events->Update();
      events->Update();
      EXPECT_EQ(Selected(), "A");
    }
    Pointer(PointerEvent::Type::Move, 1900, 1000);  // forget the way back between cases
    // Destroying the popup's canvas takes the popup with it. On the shared canvas only the popup
    // may go, because root() serves the next case.
    DestroyImmediate(c.ownCanvas ? parent->gameObject() : popup->gameObject());
    (void)ok;
    (void)no;
  }
}

TEST_F(NavigationTest, ALostSelectionIsDroppedAtOnce) {
  struct Case {
    const char* how;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*lose)(Button*);
  } cases[] = {
      {"hidden", [](Button* b) { b->gameObject()->SetActive(false); }},
      {"disabled", [](Button* b) { b->interactable = false; }},
      {"component off", [](Button* b) { b->SetEnabled(false); }},
      {"moved off the screen",
       [](Button* b) {
         dynamic_cast<RectTransform*>(b->transform())->anchoredPosition = {3000, 0};
       }},
      {"destroyed", [](Button* b) { DestroyImmediate(b->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    for (bool keys : {true, false}) {
      SCOPED_TRACE(keys ? "keys" : "pointer");
      // Every round needs a fresh button, because the previous one was hidden, disabled, moved
      // away or destroyed.
      Button* b = MakeButton(root(), "Lost", {1500, 400});
      Input::SetFocusByKeys(keys);
      events->SetSelectedGameObject(b->gameObject());
      events->Update();
      // Confirms the selection held for a frame first, so that its later absence can only come
      // from the loss.
      ASSERT_EQ(Selected(), "Lost");
      c.lose(b);
      events->Update();
      // With the keys it goes at once; the pointer's selection is checked when a key uses it.
      if (keys) {
        EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
      }
      // From here on b may point to a destroyed button, so the remaining checks go by name or
      // through the event system. In pointer mode the frame has no target either.
      EXPECT_EQ(FocusFrame::Target(), nullptr);
      Key("Submit");
      EXPECT_EQ(clicks["Lost"], 0);
      EXPECT_NE(Selected(), "Lost");
      // Submit may have put the focus on another button; clearing it gives the next round the same
      // start.
      events->SetSelectedGameObject(nullptr);
    }
  }
}

TEST_F(NavigationTest, AHeldDirectionRepeatsOnGameFrames) {
  // A row of twelve buttons; frames of 0.03 s. The first repeat comes 0.4 s after the press,
  // then one every 0.12 s: at 0.42, 0.54, 0.66, 0.78 s (the first frames past 0.4, 0.52, ...).
  for (int i = 0; i < 12; ++i) {
    std::string name = "Row " + std::to_string(i);
    // A step of 150 leaves 30 between the 120 wide buttons, and the last one ends at 1810, inside
    // the 1920 width.
    buttons[name] = MakeButton(root(), name, {40 + 150.0f * static_cast<float>(i), 900});
  }
  Time::unscaledDeltaTime = 0.03f;
  struct Case {
    int framesHeld;  // after the press frame
    int moves;
  } cases[] = {{0, 1}, {13, 1}, {14, 2}, {17, 2}, {18, 3}, {22, 4}, {26, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framesHeld);
    Select("Row 0");
    Input::Press("Right");
    // The bound is inclusive because frame 0 is the press itself. Holding 13 more frames gives
    // 0.39 s and no repeat; 14 gives 0.42 s and the second move.
    for (int f = 0; f <= c.framesHeld; ++f) events->Update();
    Input::Release("Right");
    events->Update();
    // The row starts at index 0, so the number of moves is also the index reached.
    EXPECT_EQ(Selected(), "Row " + std::to_string(c.moves));
  }
}

TEST_F(NavigationTest, SubmitPressesOncePerPressWithThePressedLook) {
  Select("B");
  Input::Press("Submit");
  for (int i = 0; i < 5; ++i) events->Update();
  // Unlike a direction, a held Submit does not repeat: five frames down make one click, and the
  // pressed look lasts until the release.
  EXPECT_EQ(clicks["B"], 1);
  EXPECT_EQ(buttons["B"]->currentSelectionState(), Selectable::SelectionState::Pressed);
  Input::Release("Submit");
  events->Update();
  EXPECT_EQ(buttons["B"]->currentSelectionState(), Selectable::SelectionState::Selected);
  Key("Submit");
  EXPECT_EQ(clicks["B"], 2);
  // Off (a battle), the keys do nothing to the interface...
  auto* off = root()->gameObject()->AddComponent<NavigationOff>();
  Key("Submit");
  Key("Right");
  EXPECT_EQ(clicks["B"], 2);
  // Switching navigation off keeps the selection and only hides it, so B is still there when the
  // keys return.
  EXPECT_EQ(Selected(), "B");
  EXPECT_FALSE(events->focusVisible());
  // ...but to a panel that captures focus while it is open.
  RectTransform* panel = Box(root(), 0, 0, 1920, 1080, "Panel");
  panel->gameObject()->AddComponent<Image>();
  AddCancelHandler(panel, [] {});
  MakeButton(panel, "Panel OK", {800, 500});
  Key("Down");
  EXPECT_EQ(Selected(), "Panel OK");
  Key("Submit");
  EXPECT_EQ(clicks["Panel OK"], 1);
  panel->gameObject()->SetActive(false);
  Key("Submit");
  // One click on the panel's button plus the two earlier on B: the Submit after closing added
  // none.
  EXPECT_EQ(clicks["Panel OK"] + clicks["B"], 3) << "closed, the keys are off again";
  off->SetEnabled(false);
  EXPECT_TRUE(events->navigating());
}

TEST_F(NavigationTest, CancelGoesToTheTopmostHandler) {
  std::vector<std::string> got;
  CancelHandler* screen = AddScreenBack(root(), buttons["A"]);
  RectTransform* panel = Box(root(), 0, 0, 600, 600, "Panel");
  AddCancelHandler(panel, [&] { got.push_back("panel"); });
  Canvas* top = MakeCanvas("Top", 3);
  RectTransform* popup = Box(top->transform(), 0, 0, 100, 100, "Popup");
  AddCancelHandler(popup, [&] { got.push_back("popup"); });

  Key("Cancel");
  EXPECT_EQ(got, std::vector<std::string>{"popup"}) << "a higher canvas is on top";
  // Hiding the handlers from the top down exposes the next one each time: the popup, then the
  // panel, then the screen's own.
  top->gameObject()->SetActive(false);
  Key("Cancel");
  EXPECT_EQ(got.back(), "panel") << "a later sibling is on top";
  panel->gameObject()->SetActive(false);
  Key("Cancel");
  EXPECT_EQ(clicks["A"], 1) << "the screen's Back";
  // A hidden Back does nothing, and no handler below it is asked.
  buttons["A"]->gameObject()->SetActive(false);
  Key("Cancel");
  EXPECT_EQ(clicks["A"], 1);
  // Still just "popup" and "panel", so the last Cancel did not reach either of those callbacks.
  EXPECT_EQ(got.size(), 2u);
  EXPECT_FALSE(screen->capturesFocus);
}

TEST_F(NavigationTest, ThePointerTakesOverAndTheNextKeyBringsTheFocusBack) {
  Select("A");
  Key("Right");
  ASSERT_EQ(Selected(), "B");
  EXPECT_EQ(FocusFrame::Target(), buttons["B"]->gameObject());
  // This point is over no button. The move hides the frame but leaves B selected, as the next key
  // press shows.
  Pointer(PointerEvent::Type::Move, 1500, 500);
  EXPECT_FALSE(events->focusVisible());
  EXPECT_EQ(FocusFrame::Target(), nullptr);
  Key("Right");
  EXPECT_EQ(Selected(), "B") << "the first key shows the focus where it is";
  EXPECT_TRUE(events->focusVisible());
  Key("Right");
  EXPECT_EQ(Selected(), "C");
  // A click selects what it pressed, without the frame.
  Tap(160, 140);
  EXPECT_EQ(Selected(), "D");
  EXPECT_FALSE(events->focusVisible());
}

// How far a point lies outside a rounded rectangle (negative inside).
float OutsideRounded(Vector2 p, Rect r, float radius) {
  // Half the size of the inner box whose corners are the centres of the corner arcs. The absolute
  // values below fold the four quadrants into one.
  Vector2 half{r.width / 2 - radius, r.height / 2 - radius};
  Vector2 q{std::fabs(p.x - r.center().x) - half.x, std::fabs(p.y - r.center().y) - half.y};
  float out = std::sqrt(std::max(q.x, 0.0f) * std::max(q.x, 0.0f) +
                        std::max(q.y, 0.0f) * std::max(q.y, 0.0f));
  // The first term measures outside the inner box, the second inside it; one of them is zero. For
  // a 100 x 100 box with radius 10, a point 60 right of the centre has q = (20, -40), giving 20 +
  // 0 - 10 = 10 outside. The centre itself gives 0 - 40 - 10 = -50.
  return out + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

TEST(FocusFrame, RingsTheObjectWithoutCoveringIt) {
  struct Case {
    Rect object;
    float scale;
  } cases[] = {{{100, 200, 300, 120}, 1}, {{40, 60, 112, 112}, 1}, {{0, 0, 230, 230}, 0.667f}};
  for (const Case& c : cases) {
    // 0 and 1 are the two ends of the pulse, where the ring sits closest and farthest out.
    for (float pulse : {0.0f, 1.0f}) {
      SCOPED_TRACE(testing::Message()
                   << c.object.width << "x" << c.object.height << " pulse " << pulse);
      std::vector<Vertex2D> vertices;
      std::vector<int> indices;
      FocusFrame::BuildMesh(c.object, c.scale, pulse, 1, vertices, indices);
      ASSERT_FALSE(vertices.empty());
      // The expected corner radius scales with the canvas but is capped at 30% of the shorter
      // side, so a 112 square allows at most 33.6.
      float radius = std::min(FocusFrame::CORNER_RADIUS * c.scale,
                              std::min(c.object.width, c.object.height) * 0.3f);
      float reach = (FocusFrame::MARGIN + FocusFrame::PULSE_GROW * pulse + FocusFrame::LINE_WIDTH +
                     FocusFrame::EDGE_WIDTH + FocusFrame::GLOW_WIDTH) *
                    c.scale;
      float nearest = 1e9f, farthest = 0;
      for (const Vertex2D& v : vertices) {
        float d = OutsideRounded(v.position, c.object, radius);
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
      }
      // The innermost dark edge keeps clear of the object; the glow ends at its reach.
      EXPECT_NEAR(
          nearest,
          (FocusFrame::MARGIN + FocusFrame::PULSE_GROW * pulse - FocusFrame::EDGE_WIDTH) * c.scale,
          0.05f);
      EXPECT_GT(nearest, 0);
      EXPECT_NEAR(farthest, reach, 0.05f);
      // An index past the end would make the renderer read beyond the vertex array.
      for (int i : indices) ASSERT_LT(i, static_cast<int>(vertices.size()));
    }
  }
  EXPECT_NEAR(FocusFrame::Pulse(0), 0.5f, 1e-5f);
  // The pulse starts halfway and peaks a quarter period later, as 0.5 + 0.5 * sin does.
  EXPECT_NEAR(FocusFrame::Pulse(FocusFrame::PULSE_SECONDS / 4), 1.0f, 1e-5f);
}

}  // namespace
