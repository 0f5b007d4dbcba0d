/*
 * Gathers actions under a mutex in pending_, then runs them as one batch at the start of a frame,
 * with the lock released.
 */
#include "platform/net/main_thread_queue.h"

#include <exception>

#include "platform/core/log.h"

MainThreadQueue& MainThreadQueue::Instance() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::Push(std::function<void()> action) {
  if (!action) return;
  MainThreadQueue& q = Instance();
  std::lock_guard<std::mutex> lock(q.mutex_);
  q.pending_.push_back(std::move(action));
}

void MainThreadQueue::Install() {
  Engine::Get().AddSystem(&Instance());
}

void MainThreadQueue::Uninstall() {
  Engine::Get().RemoveSystem(&Instance());
}

void MainThreadQueue::BeginFrame() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_.empty()) return;
    // The batch runs after the lock is dropped, so an action may itself call Push without
    // deadlock; the new action lands in pending_, not in the list being walked.
    running_.swap(pending_);
  }
  for (std::function<void()>& action : running_) {
    try {
      action();
    } catch (const std::exception& e) {
      Log::Error("Main-thread action failed: ", e.what());
    } catch (...) {
      Log::Error("Main-thread action failed");
    }
  }
  running_.clear();
}

// Leaves running_ alone, so a batch already taken still runs to its end.
void MainThreadQueue::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.clear();
}

size_t MainThreadQueue::pendingCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_.size();
}
