#pragma once
// Hands work from other threads (web replies, service callbacks) to the main thread.
//
//   MainThreadQueue::Push([reply] { daily->OnTime(reply); });   // any thread
//
// Queued actions run at the start of the next frame (before input is read further and before
// any component updates), in the order they were pushed. An action pushed while the queue runs
// waits for the following frame, so that one frame never chases an endless chain.

#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/engine.h"

class MainThreadQueue : public EngineSystem {
 public:
  static MainThreadQueue& Instance();

  /// Queues an action for the main thread. Safe from any thread.
  static void Push(std::function<void()> action);

  /// Plugs the queue into the frame loop / takes it out (the net module does both).
  static void Install();
  static void Uninstall();

  /// Runs what was queued before this call. An action that throws is logged and skipped.
  void BeginFrame() override;
  /// Drops everything waiting (shutdown).
  void Clear();
  size_t pendingCount() const;

 private:
  MainThreadQueue() = default;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> running_;  // kept to reuse its storage
};
