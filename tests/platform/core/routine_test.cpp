/*
 * Runs coroutines on a component and checks when each kind of wait resumes and what ends a routine
 * early. Calling a Waiter method makes the routine and StartRoutine hands it to the component;
 * after its wait it appends a time or frame number to a vector. Tests let frames run and then read
 * those vectors, where an empty one means that no wait was passed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "support/test_game.h"

namespace {
class Waiter : public Component {
 public:
  // Takes game times from WaitGame and real times from WaitReal, so tests that start both look
  // only at how many entries there are.
  std::vector<double> resumedAt;
  std::vector<int64_t> resumedFrame;
  Routine WaitGame(float s) {
    co_await WaitForSeconds(s);
    resumedAt.push_back(Time::timeExact);
    resumedFrame.push_back(Time::frameCount);
  }
  Routine WaitReal(float s) {
    co_await WaitForSecondsRealtime(s);
    resumedAt.push_back(Time::realtimeExact);
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame{};
      resumedFrame.push_back(Time::frameCount);
    }
  }
  Routine Until(bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    resumedFrame.push_back(Time::frameCount);
  }
  Routine UntilShared(std::shared_ptr<bool> flag) {
    auto ready = [flag] { return *flag; };
    co_await WaitUntil(ready);
    // The opposite of ready, so both waits want the flag true: the first waits until it is, the
    // second for as long as it is not.
    auto waiting = [flag] { return !*flag; };
    co_await WaitWhile(waiting);
    resumedFrame.push_back(Time::frameCount);
  }
  Routine Parent() {
    co_await StartRoutine(WaitGame(0.5f));
    // No frame number is negative, so -1 marks the point where the parent went on after the inner
    // routine.
    resumedFrame.push_back(-1);
  }
};

struct Routines : ::testing::Test {
  TestGame game;
  // Declared after game, because members are initialised in order and the TestGame must exist
  // before this object is created.
  Waiter* w = GameObject::Create("w")->AddComponent<Waiter>();
};
}  // namespace

TEST_F(Routines, GameWaitResumesInFirstFrameAtOrAfterDeadline) {
  game.RunFrames(3);
  double t = Time::timeExact;
  w->StartRoutine(w->WaitGame(1.0f));
  game.RunSeconds(2);
  ASSERT_EQ(w->resumedAt.size(), 1u);
  // The wait must end in the first frame that reaches the deadline. With t at 0.05 that means from
  // 1.05 up to, but not including, 1.0667; the 1e-6 absorbs rounding.
  EXPECT_GE(w->resumedAt[0] + 1e-6, t + 1.0);
  EXPECT_LT(w->resumedAt[0], t + 1.0 + 1.0 / 60.0);
}

TEST_F(Routines, GameWaitStandsStillAtTimeScaleZeroRealWaitDoesNot) {
  w->StartRoutine(w->WaitGame(0.5f));
  w->StartRoutine(w->WaitReal(0.5f));
  Time::timeScale = 0;
  game.RunSeconds(1.0);
  ASSERT_EQ(w->resumedAt.size(), 1u);  // only the real-time one
  Time::timeScale = 1;
  // The game wait gained nothing during the pause and still needs its full 0.5 s, which 0.6 s
  // covers.
  game.RunSeconds(0.6);
  EXPECT_EQ(w->resumedAt.size(), 2u);
}

TEST_F(Routines, ZeroWaitAndNextFrameResumeInLaterFrames) {
  int64_t f = Time::frameCount;
  w->StartRoutine(w->WaitGame(0));
  w->StartRoutine(w->Frames(2));
  game.RunFrames(3);
  // Even a wait of zero gives up the current frame: it resumes at f + 1, as does the first
  // NextFrame, and the second NextFrame follows at f + 2.
  EXPECT_EQ(w->resumedFrame, (std::vector<int64_t>{f + 1, f + 1, f + 2}));
}

TEST_F(Routines, StopOneStopAllAndOwnerDestroyEndThem) {
  auto a = w->StartRoutine(w->WaitGame(0.1f));
  auto b = w->StartRoutine(w->WaitGame(0.1f));
  EXPECT_TRUE(IsRoutineRunning(a));
  w->StopRoutine(a);
  EXPECT_FALSE(IsRoutineRunning(a));
  game.RunSeconds(0.2);
  // Both routines had the same deadline, so the single entry is from b; the stopped one never
  // resumed.
  EXPECT_EQ(w->resumedAt.size(), 1u);
  EXPECT_FALSE(IsRoutineRunning(b));  // finished

  w->StartRoutine(w->WaitGame(0.1f));
  w->StopAllRoutines();
  // The routine keeps only this address, so flag has to outlive the frames run below.
  bool flag = false;
  w->StartRoutine(w->Until(&flag));
  Destroy(w->gameObject());
  game.RunFrames(1);
  flag = true;
  game.RunSeconds(0.3);
  EXPECT_EQ(Engine::Get().runningRoutineCount(), 0u);
}

TEST_F(Routines, StopAllRoutinesEndsEveryWaitOfItsComponentAndNoOther) {
  Waiter* other = GameObject::Create("other")->AddComponent<Waiter>();
  bool flag = false;
  // One routine of each kind of wait, including Parent, which waits on an inner routine of the
  // same component.
  std::vector<RoutineHandle> mine{w->StartRoutine(w->WaitGame(0.1f)),
                                  w->StartRoutine(w->WaitReal(0.1f)), w->StartRoutine(w->Frames(3)),
                                  w->StartRoutine(w->Until(&flag)), w->StartRoutine(w->Parent())};
  RoutineHandle theirs = other->StartRoutine(other->WaitGame(0.1f));
  w->StopAllRoutines();
  for (RoutineHandle h : mine) EXPECT_FALSE(IsRoutineRunning(h)) << h.id;
  EXPECT_TRUE(IsRoutineRunning(theirs));

  flag = true;
  // Long enough for each stopped wait to have come due, including the 0.5 s inside Parent, so the
  // empty vectors show that the inner routine ended too.
  game.RunSeconds(0.7);
  EXPECT_TRUE(w->resumedAt.empty());
  EXPECT_TRUE(w->resumedFrame.empty());
  EXPECT_EQ(other->resumedAt.size(), 1u);

  // The component goes on taking routines.
  w->StartRoutine(w->WaitGame(0.1f));
  game.RunSeconds(0.2);
  EXPECT_EQ(w->resumedAt.size(), 1u);
}

TEST_F(Routines, WaitUntilAndAwaitingAnotherRoutine) {
  bool flag = false;
  w->StartRoutine(w->Until(&flag));
  game.RunFrames(5);
  EXPECT_TRUE(w->resumedFrame.empty());
  flag = true;
  game.RunFrames(1);
  EXPECT_EQ(w->resumedFrame.size(), 1u);
  w->resumedFrame.clear();
  w->StartRoutine(w->Parent());
  game.RunSeconds(0.6);
  // The inner routine writes its frame number first and Parent its -1 second, which proves that
  // Parent waited for it.
  ASSERT_EQ(w->resumedFrame.size(), 2u);
  EXPECT_EQ(w->resumedFrame[1], -1);
}

// A condition holding a shared_ptr is copied into the wait and let go exactly once: the count
// goes back to one when the routine is over (a doubly destroyed capture leaves it wrong).
TEST_F(Routines, ConditionsWithOwningCapturesAreReleasedOnce) {
  auto flag = std::make_shared<bool>(false);
  w->StartRoutine(w->UntilShared(flag));
  game.RunFrames(3);
  // The routine holds its own copies of the pointer while it waits, besides the one in this test.
  EXPECT_GT(flag.use_count(), 1);
  *flag = true;
  game.RunFrames(2);
  *flag = false;
  game.RunFrames(2);
  ASSERT_EQ(w->resumedFrame.size(), 1u);
  EXPECT_EQ(flag.use_count(), 1);
}

TEST_F(Routines, DeactivationStopsRoutinesAndInactiveObjectsRefuseThem) {
  w->StartRoutine(w->WaitGame(0.1f));
  w->gameObject()->SetActive(false);
  // Checked without running a frame: deactivation itself drops the routines.
  EXPECT_EQ(Engine::Get().runningRoutineCount(), 0u);
  LogCapture log;
  // A refused start gives a handle that tests false and logs a message.
  EXPECT_FALSE(w->StartRoutine(w->WaitGame(0.1f)));
  EXPECT_TRUE(log.Contains("inactive"));
}
