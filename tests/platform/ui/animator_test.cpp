/*
 * Builds a small panel with an icon, gives it an Animator running the PANEL state machine, and
 * steps time by hand to check states and poses. Triggers and bools are set first and take effect
 * at the next Advance, which may be a zero step. The poses are offsets from the rest positions set
 * in the fixture, so the expected numbers combine both. The last test needs no scene and checks
 * the error text of controllers that do not load.
 */
#include "platform/ui/animator.h"

#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/ui/canvas_group.h"
#include "support/test_game.h"
#include "ui_fixture.h"

namespace {

// Hidden --open--> Opening --(clip done)--> Shown; any state --visible false--> Hidden.
// Opening fades 0 -> 1 over 0.5 s and scales 0.5 -> 1; Shown bobs 10 units at 1 Hz, looping.
const char* const PANEL = R"({
  "defaultState": "Hidden",
  "clips": {
    "Open": { "tracks": [
      { "kind": "fade", "from": 0, "to": 1, "duration": 0.5 },
      { "kind": "scale", "from": 0.5, "to": 1, "duration": 0.5 },
      { "kind": "move", "target": "Icon", "from": [0, -40], "to": [0, 0], "duration": 0.5,
        "ease": "easeOutQuad" } ] },
    "Idle": { "loop": true, "tracks": [
      { "kind": "bob", "amplitude": 10, "frequency": 1, "duration": 1 } ] }
  },
  "states": [ { "name": "Hidden" }, { "name": "Opening", "clip": "Open" },
              { "name": "Shown", "clip": "Idle" } ],
  "transitions": [
    { "from": "Hidden", "to": "Opening", "trigger": "open" },
    { "from": "Opening", "to": "Shown", "exitTime": 1 },
    { "from": "*", "to": "Hidden", "bool": "visible", "value": false }
  ]
})";

class AnimatorTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    std::string error;
    auto c = std::make_shared<AnimatorController>();
    // A controller that fails to parse ends SetUp here, with the parser's message in the test
    // output.
    ASSERT_TRUE(AnimatorController::FromJson(PANEL, "panel.json", c.get(), &error)) << error;
    panel = CreateUIObject("Panel", root());
    // The rest positions are not zero, so a clip that wrote absolute positions instead of offsets
    // would fail the checks.
    panel->anchoredPosition = {100, 50};
    icon = CreateUIObject("Icon", panel);
    icon->anchoredPosition = {5, 5};
    anim = panel->gameObject()->AddComponent<Animator>();
    anim->runtimeAnimatorController = c;
    // The any-state rule leads to Hidden while visible is false, so it has to be true for Opening
    // and Shown to last.
    anim->SetBool("visible", true);
  }
  RectTransform* panel = nullptr;
  RectTransform* icon = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TriggerDrivesTheStatesAndTheClipPosesTheObject) {
  anim->Advance(0);
  EXPECT_EQ(anim->currentStateName(), "Hidden");
  anim->Advance(1);
  EXPECT_EQ(anim->currentStateName(), "Hidden");  // nothing asked yet

  anim->SetTrigger("open");
  // The step that takes the transition does not count towards the new clip. The next 0.25 s is
  // therefore exactly half of the 0.5 s clip: alpha 0.5, scale 0.5 + 0.5 * 0.5 = 0.75.
  anim->Advance(0.1f);
  EXPECT_EQ(anim->currentStateName(), "Opening");
  anim->Advance(0.25f);
  // SetUp adds no CanvasGroup itself; the fade track needs one on the panel to have an alpha to
  // drive.
  auto* group = panel->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
  EXPECT_NEAR(panel->localScale().x, 0.75f, 1e-5f);
  // Out-quad at half time is 0.75 of the way: -40 + 30 on top of the rest position.
  EXPECT_NEAR(icon->anchoredPosition.y, 5 - 10, 1e-4f);
  // The move track targets Icon, so the panel stays where it was while its child slides.
  EXPECT_EQ(panel->anchoredPosition, Vector2(100, 50));

  anim->Advance(0.3f);  // past the clip's end
  EXPECT_EQ(anim->currentStateName(), "Shown");
  // Leaving a state puts its objects back at rest.
  EXPECT_NEAR(panel->localScale().x, 1, 1e-5f);
  EXPECT_NEAR(icon->anchoredPosition.y, 5, 1e-5f);
  // The time left over from Opening is not carried into Idle: a quarter second at 1 Hz lands on
  // the peak, 50 + 10 = 60. With the extra 0.05 s it would be about 59.5.
  anim->Advance(0.25f);  // a quarter of the bob: the top
  EXPECT_NEAR(panel->anchoredPosition.y, 60, 1e-3f);
  anim->Advance(1.0f);  // loops
  EXPECT_NEAR(panel->anchoredPosition.y, 60, 1e-3f);

  anim->SetBool("visible", false);
  EXPECT_FALSE(anim->GetBool("visible"));
  anim->Advance(0.01f);
  EXPECT_EQ(anim->currentStateName(), "Hidden");
  EXPECT_NEAR(panel->anchoredPosition.y, 50, 1e-4f);
  anim->Advance(0.01f);
  EXPECT_EQ(anim->currentStateName(), "Hidden");  // no re-entry from any state
}

TEST_F(AnimatorTest, TriggersWaitUntilUsedAndCanBeReset) {
  anim->SetBool("visible", true);
  // Play jumps straight to a state without needing a transition.
  anim->Play("Shown");
  // "open" only leads out of Hidden: it waits, set, until the animator gets there.
  anim->SetTrigger("open");
  anim->Advance(0.1f);
  EXPECT_EQ(anim->currentStateName(), "Shown");
  anim->Play("Hidden");
  anim->Advance(0);
  EXPECT_EQ(anim->currentStateName(), "Opening");
  // Back in Hidden with no new trigger, the animator has to stay there.
  anim->Play("Hidden");
  anim->Advance(0);
  EXPECT_EQ(anim->currentStateName(), "Hidden");  // consumed by the first use

  anim->SetTrigger("open");
  anim->ResetTrigger("open");
  anim->Advance(0.1f);
  EXPECT_EQ(anim->currentStateName(), "Hidden");

  // The second argument is a normalized start time, and the pose is applied at once, with no
  // Advance in between.
  anim->Play("Opening", 0.5f);
  EXPECT_NEAR(panel->GetComponent<CanvasGroup>()->alpha, 0.5f, 1e-5f);
  EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-5f);
  LogCapture log;
  // An unknown state is logged and leaves the current one running.
  anim->Play("Nowhere");
  EXPECT_EQ(anim->currentStateName(), "Opening");
  EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST_F(AnimatorTest, RunsOnTheFrameClock) {
  // LateUpdate takes game time; UnscaledTime keeps going while the game is paused.
  anim->SetTrigger("open");
  Time::deltaTime = 0;
  Time::unscaledDeltaTime = 0.25f;
  // Two updates without game time are enough to enter Opening but leave its clip at the start.
  // After the switch of mode, one unscaled step of 0.25 s over the 0.5 s clip gives 0.5.
  anim->LateUpdate();
  anim->LateUpdate();
  EXPECT_EQ(anim->normalizedTime(), 0);
  anim->updateMode = Animator::UpdateMode::UnscaledTime;
  anim->LateUpdate();
  EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-5f);
  // The clock is static and outlives this test, so the step goes back to zero for those that
  // follow.
  Time::unscaledDeltaTime = 0;
}

TEST(AnimatorController, FaultsNameTheField) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  // Each document has one fault, and the message must give both the file name passed in and the
  // path of the field. A state naming a clip that was never defined, for example, is reported as
  // states[0].clip.
  const Case cases[] = {
      {"[1]", "not a JSON object"},
      {R"({"states": []})", "states"},
      {R"({"states": [{"name": "A", "clip": "Gone"}]})", "states[0].clip"},
      {R"({"clips": {"C": {"tracks": [{"kind": "wobble"}]}}, "states": [{"name": "A"}]})",
       "clips.C.tracks[0].kind"},
      {R"({"clips": {"C": {"tracks": [{"kind": "fade", "ease": "zig"}]}}, "states": [{"name": "A"}]})",
       "clips.C.tracks[0].ease"},
      {R"({"clips": {"C": {"tracks": [{"kind": "move", "from": "left"}]}}, "states": [{"name": "A"}]})",
       "clips.C.tracks[0].from"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
       "transitions[0].to"},
      {R"({"states": [{"name": "A"}], "defaultState": "Z"})", "defaultState"},
  };
  for (const auto& c : cases) {
    AnimatorController out;
    std::string error;
    EXPECT_FALSE(AnimatorController::FromJson(c.json, "ui/panel.json", &out, &error)) << c.json;
    EXPECT_NE(error.find("ui/panel.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  std::string error;
  // A file that cannot be opened gives a null controller and an error with its path.
  EXPECT_EQ(AnimatorController::LoadFile("/nonexistent/panel.json", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/panel.json"), std::string::npos);
}

}  // namespace
