#pragma once
// Routines that wait: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine Gun::Reload() {
//     co_await WaitForSeconds(reloadTime);   // game time: stands still while paused
//     ready = true;
//   }
//   StartRoutine(Reload());

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

/// True while the routine has neither finished nor been stopped.
bool IsRoutineRunning(RoutineHandle handle);

/// Waits this many seconds of game time.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
};
/// Waits this many seconds of real time (runs on while the game is paused).
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
/// Waits until the next frame.
struct NextFrame {};
/// A condition handed to WaitUntil or WaitWhile. GCC 12 destroys a temporary lambda written
/// inside a co_await expression twice, so a lambda whose captures have destructors (a
/// shared_ptr, a string) must be named first; this refuses the form that corrupts memory:
///
///   auto ready = [request] { return request->isDone; };
///   co_await WaitUntil(ready);
template <class F>
inline constexpr bool SAFE_AWAIT_CONDITION =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

/// Waits until the condition holds; checked once a frame, from the next frame on.
struct WaitUntil {
  std::function<bool()> condition;
  template <class F, class = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, WaitUntil>>>
  explicit WaitUntil(F&& c) : condition(std::forward<F>(c)) {
    static_assert(SAFE_AWAIT_CONDITION<F>,
                  "name a condition whose captures have destructors before co_await (GCC 12)");
  }
};
/// Waits while the condition holds.
struct WaitWhile {
  std::function<bool()> condition;
  template <class F, class = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, WaitWhile>>>
  explicit WaitWhile(F&& c) : condition(std::forward<F>(c)) {
    static_assert(SAFE_AWAIT_CONDITION<F>,
                  "name a condition whose captures have destructors before co_await (GCC 12)");
  }
};

class Routine {
 public:
  struct promise_type {
    enum class Wait { None, NextFrame, GameTime, RealTime, Until };
    Wait wait = Wait::None;
    double until = 0;
    int64_t sinceFrame = 0;
    std::function<bool()> condition;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(WaitWhile w);
    /// Waits for another routine (e.g. `co_await StartRoutine(Other())`) to end.
    std::suspend_always await_transform(RoutineHandle h);

    /// Whether the wait is over in the current frame.
    bool Ready() const;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  /// Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_ = nullptr;
};
