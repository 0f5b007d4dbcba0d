#include "platform/core/routine.h"

#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {
// A wait that ends within this margin of its time counts as over: float frame times summed
// in double would otherwise push an exact 1 s wait into the next frame.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

bool IsRoutineRunning(RoutineHandle handle) {
  return Engine::Get().IsRoutineRunning(handle);
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("Routine stopped by an exception: ", e.what());
  } catch (...) {
    Log::Error("Routine stopped by an unknown exception");
  }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = Wait::GameTime;
  until = Time::timeExact + static_cast<double>(w.seconds);
  sinceFrame = Time::frameCount;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = Wait::RealTime;
  until = Time::realtimeExact + static_cast<double>(w.seconds);
  sinceFrame = Time::frameCount;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Wait::NextFrame;
  sinceFrame = Time::frameCount;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = Wait::Until;
  condition = std::move(w.condition);
  sinceFrame = Time::frameCount;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
  wait = Wait::Until;
  condition = [c = std::move(w.condition)] { return !c(); };
  sinceFrame = Time::frameCount;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(RoutineHandle h) {
  wait = Wait::Until;
  condition = [h] { return !IsRoutineRunning(h); };
  sinceFrame = Time::frameCount;
  return {};
}

bool Routine::promise_type::Ready() const {
  if (Time::frameCount <= sinceFrame) return false;
  switch (wait) {
    case Wait::None:
    case Wait::NextFrame:
      return true;
    case Wait::GameTime:
      return Time::timeExact + TIME_EPSILON >= until;
    case Wait::RealTime:
      return Time::realtimeExact + TIME_EPSILON >= until;
    case Wait::Until:
      return !condition || condition();
  }
  return true;
}
