/*
 * Checks the timing of the fades around a scene change, using a bare overlay in place of a real
 * scene's. MakeOverlay builds an image and an animator whose state shows which trigger arrived,
 * and a Runner hosts the routine under test. The entering fades must switch the overlay on, clear
 * it and switch it off again. Leaving must cover the screen while a load that has already begun is
 * held back, and let it in only when the cover is complete.
 */
#include "menus/scene_flow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/animator.h"
#include "platform/ui/animator_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/test_game.h"

namespace {

// A bare overlay: an image and an animator whose state tells which trigger came last.
struct Overlay {
  // Both pointers belong to the overlay's game object and are good only as long as it exists.
  Animator* animator = nullptr;
  Image* image = nullptr;
  GameObject* go() const { return animator->gameObject(); }
  bool catching() const { return image->raycastTarget; }
};

Overlay MakeOverlay() {
  RectTransform* rt = CreateUIObject("Cross Fade");
  Overlay o;
  o.image = rt->gameObject()->AddComponent<Image>();
  o.animator = rt->gameObject()->AddComponent<Animator>();
  auto c = std::make_shared<AnimatorController>();
  // No transition leads back to this state, so finding the animator in another one proves that a
  // trigger was received.
  c->defaultState = "Covered";
  c->states = {{"Covered", "", 1}, {"Clear", "", 1}, {"Closing", "", 1}};
  // The empty source name lets either trigger act from whichever state the animator is in.
  c->transitions = {{"", "Clear", {{AnimatorCondition::Kind::Trigger, "End"}}, false, 1},
                    {"", "Closing", {{AnimatorCondition::Kind::Trigger, "Start"}}, false, 1}};
  o.animator->runtimeAnimatorController = c;
  return o;
}

// Starts a routine on a holder of its own, as a scene's controller would.
class Runner : public Component {};

TEST(SceneFlow, EnteringFadesUncoverThenSwitchTheOverlayOff) {
  struct Case {
    const char* name;
    std::function<Routine(Ref<Animator>)> fade;
    float touchesPassAt;  // negative: the form leaves touch catching alone
    float offAt;
  };
  const Case cases[] = {
      {"long", SceneFlow::EnterLong, -1, 0.6f},
      {"short", SceneFlow::EnterShort, 0.3f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame game;
    Overlay o = MakeOverlay();
    // Starts switched off, so the fade itself has to switch the overlay on.
    o.go()->SetActive(false);
    // The short form starts with the image catching and must release it at 0.3 seconds. The long
    // form starts without, so the check below shows that it does not turn catching on.
    o.image->raycastTarget = c.touchesPassAt >= 0;
    auto* runner = GameObject::Create("Runner")->AddComponent<Runner>();
    const double start = Time::realtimeExact;
    // Takes a time counted from the start and runs only what is left of it, so frame rounding does
    // not add up. After a run to 0.25, runTo(0.35) runs about 0.1 seconds.
    auto runTo = [&](double t) { game.RunSeconds(start + t - Time::realtimeExact); };
    runner->StartRoutine(c.fade(o.animator));
    game.RunFrames(1);
    EXPECT_TRUE(o.go()->activeSelf());
    EXPECT_TRUE(o.animator->IsInState("Clear"));
    if (c.touchesPassAt >= 0) {
      runTo(c.touchesPassAt - 0.05);
      EXPECT_TRUE(o.catching());
      runTo(c.touchesPassAt + 0.05);
      EXPECT_FALSE(o.catching());
    } else {
      EXPECT_FALSE(o.catching());
    }
    // The two checks bracket the moment: still on at 0.55 seconds, off at 0.65.
    runTo(c.offAt - 0.05);
    EXPECT_TRUE(o.go()->activeSelf());
    runTo(c.offAt + 0.05);
    EXPECT_FALSE(o.go()->activeSelf());
  }
}

TEST(SceneFlow, LeavingCoversForHalfASecondBeforeTheSceneMayActivate) {
  for (bool catchTouches : {true, false}) {
    SCOPED_TRACE(catchTouches ? "catching touches" : "leaving touches alone");
    TestGame game;
    Overlay o = MakeOverlay();
    o.go()->SetActive(false);
    o.image->raycastTarget = false;
    std::shared_ptr<AsyncOperation> load = SceneFlow::BeginHeldBackLoad("RuntimeDemo");
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->allowSceneActivation);
    auto* runner = GameObject::Create("Runner")->AddComponent<Runner>();
    runner->StartRoutine(SceneFlow::Leave(o.animator, load, catchTouches));
    // Checked before any frame runs: the routine's first part, up to its first wait, already runs
    // inside StartRoutine.
    EXPECT_TRUE(o.go()->activeSelf());
    EXPECT_EQ(o.catching(), catchTouches);
    game.RunFrames(1);
    EXPECT_TRUE(o.animator->IsInState("Closing"));
    // One frame and 0.4 seconds stay short of the half second; the 0.15 further down takes the run
    // past it.
    game.RunSeconds(0.4);
    // Loaded and waiting: the engine reports 0.9 until the load is let in.
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_FALSE(load->allowSceneActivation);
    game.RunSeconds(0.15);
    EXPECT_TRUE(load->allowSceneActivation);
    // Permission alone does not switch scenes; the load finishes in the next frame.
    game.RunFrames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(SceneManager::activeSceneName(), "RuntimeDemo");
  }
}

TEST(SceneFlow, AHeldBackLoadOfNoSceneIsRefusedAndLogged) {
  TestGame game;
  LogCapture log;
  // A null result tells the caller there is nothing to wait for, so it must be checked before a
  // fade is started with it.
  EXPECT_EQ(SceneFlow::BeginHeldBackLoad("Nowhere"), nullptr);
  EXPECT_TRUE(log.Contains("\"Nowhere\" cannot be loaded"));
}

}  // namespace
