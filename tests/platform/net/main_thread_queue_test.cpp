/*
 * Pushes actions onto the one shared MainThreadQueue and checks when and in what order a frame
 * runs them. Most tests call BeginFrame themselves; the last lets the engine's frame do it once
 * the queue is installed. The fixture empties the queue on both sides of each test, so no action
 * leaks into the next.
 */
#include "platform/net/main_thread_queue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "support/test_game.h"

namespace {

class MainThreadQueueFixture : public ::testing::Test {
 protected:
  void SetUp() override { MainThreadQueue::Instance().Clear(); }
  void TearDown() override { MainThreadQueue::Instance().Clear(); }
};

TEST_F(MainThreadQueueFixture, ActionsFromManyThreadsRunOnceInPushOrderPerThread) {
  constexpr int THREADS = 4, EACH = 500;
  std::vector<std::vector<int>> seen(THREADS);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([t, &seen] {
      // The vectors need no lock: worker threads only push, and the appends run later on the main
      // thread.
      for (int i = 0; i < EACH; ++i) MainThreadQueue::Push([t, i, &seen] { seen[t].push_back(i); });
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(MainThreadQueue::Instance().pendingCount(), size_t{THREADS * EACH});
  for (auto& s : seen) EXPECT_TRUE(s.empty());  // nothing runs before the frame does
  MainThreadQueue::Instance().BeginFrame();
  for (int t = 0; t < THREADS; ++t) {
    ASSERT_EQ(seen[t].size(), size_t{EACH});
    for (int i = 0; i < EACH; ++i) EXPECT_EQ(seen[t][i], i);
  }
}

TEST_F(MainThreadQueueFixture, ChainedActionsWaitAFrameAndAThrowDoesNotStopTheRest) {
  std::vector<std::string> order;
  // The inner push happens while the queue is running, so it waits for the second BeginFrame.
  MainThreadQueue::Push([&] {
    order.push_back("first");
    MainThreadQueue::Push([&] { order.push_back("chained"); });
  });
  MainThreadQueue::Push([] { throw std::runtime_error("bad reply"); });
  MainThreadQueue::Push([&] { order.push_back("after throw"); });
  LogCapture log;
  MainThreadQueue::Instance().BeginFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "after throw"}));
  EXPECT_TRUE(log.Contains("bad reply"));
  MainThreadQueue::Instance().BeginFrame();
  EXPECT_EQ(order.back(), "chained");
}

TEST_F(MainThreadQueueFixture, InstalledQueueRunsAtTheStartOfAFrame) {
  TestGame game;
  MainThreadQueue::Install();
  int runs = 0;
  MainThreadQueue::Push([&] { ++runs; });
  game.RunFrames(1);
  EXPECT_EQ(runs, 1);
  MainThreadQueue::Uninstall();
  // This action stays queued and refers to a local that is about to go, so TearDown must drop it
  // without running it.
  MainThreadQueue::Push([&] { ++runs; });
  game.RunFrames(1);
  EXPECT_EQ(runs, 1);
}

}  // namespace
