/*
 * Runs timed changes of an object's position or scale, or of a free float, one step per frame. The
 * states live in one shared list, and a handle keeps just an id that is looked up on each call, so
 * a handle to a finished tween does nothing. UpdateAll counts down the delay, notes the start
 * value, passes the eased fraction to Apply, and removes dead states once its loop is over. Until
 * then a stopped tween stays in the list with its dead mark, which lookups have to test. Install
 * hooks UpdateAll into the engine.
 */
#include "platform/core/tween.h"

#include <cstring>
#include <deque>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace {
enum class Kind { Move, MoveLocal, Scale, Value };

struct TweenState {
  uint64_t id;
  Kind kind;
  // Tests false once the object is gone; UpdateAll and active() rely on that.
  Ref<GameObject> target;
  // from is filled when the delay has run out, not on creation. Value tweens use fromValue and
  // toValue instead.
  Vector3 from, to;
  float fromValue = 0, toValue = 0;
  float duration = 0, delay = 0, elapsed = 0;
  bool started = false, unscaled = false, dead = false;
  Ease ease = Ease::Linear;
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
};

std::deque<TweenState>& Tweens() {
  static std::deque<TweenState> list;  // stable references while callbacks add tweens
  return list;
}
// Starts at 1 so that the 0 in a default TweenHandle matches no tween.
uint64_t nextId = 1;

// Skips dead states, so a tween's own handle already finds nothing while its onComplete runs.
TweenState* FindTween(uint64_t id) {
  for (auto& t : Tweens())
    if (t.id == id && !t.dead) return &t;
  return nullptr;
}

// Appends the state at the back, where Value picks it up to fill in the rest. Settings chained on
// the handle before the next UpdateAll hold from the first step.
TweenHandle Make(Kind kind, GameObject* target, Vector3 to, float duration) {
  TweenState s;
  s.id = nextId++;
  s.kind = kind;
  s.target = target;
  s.to = to;
  s.duration = duration;
  Tweens().push_back(std::move(s));
  return TweenHandle(Tweens().back().id);
}

Vector3 Current(const TweenState& s, Transform* t) {
  switch (s.kind) {
    case Kind::Move:
      return t->position();
    case Kind::MoveLocal:
      return t->localPosition();
    case Kind::Scale:
      return t->localScale();
    default:
      return {};
  }
}

void Apply(TweenState& s, float k) {
  if (s.kind == Kind::Value) {
    if (s.onUpdate) s.onUpdate(Mathf::LerpUnclamped(s.fromValue, s.toValue, k));
    return;
  }
  Transform* t = s.target->transform();
  // k may leave 0 to 1, because the back easings overshoot: OutBack at 0.5 gives about 1.088, so a
  // move from 0 to 100 stands near 108.8 there. A clamped lerp would flatten that.
  Vector3 v = Vector3::LerpUnclamped(s.from, s.to, k);
  switch (s.kind) {
    case Kind::Move:
      t->SetPosition(v);
      break;
    case Kind::MoveLocal:
      t->SetLocalPosition(v);
      break;
    case Kind::Scale:
      t->SetLocalScale(v);
      break;
    default:
      break;
  }
}

// Four parabolas of the same steepness, each shifted to its own middle and raised so that
// neighbours meet at 1. For t = 0.5 the second one applies: 0.5 - 0.5455 = -0.0455, squared times
// 7.5625 is 0.0156, plus 0.75 gives 0.7656.
float Bounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
  if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
  return t -= 2.625f / d, n * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease e, float t) {
  t = Mathf::Clamp01(t);
  // c3 - c1 is 1, which makes InBack end exactly at 1.
  const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      // The second half mirrors the first and meets it at 0.5. At t = 0.75: 1 - 0.5 * 0.5 / 2 =
      // 0.875.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine:
      return 1 - std::cos(t * PI / 2);
    case Ease::OutSine:
      return std::sin(t * PI / 2);
    case Ease::InOutSine:
      return -(std::cos(PI * t) - 1) / 2;
    case Ease::InBack:
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::OutBounce:
      return Bounce(t);
  }
  return t;
}

// Names match exactly, case included. *out is left alone on failure, so a default set beforehand
// survives.
bool ParseEase(const char* name, Ease* out) {
  static const std::pair<const char*, Ease> names[] = {{"linear", Ease::Linear},
                                                       {"easeInQuad", Ease::InQuad},
                                                       {"easeOutQuad", Ease::OutQuad},
                                                       {"easeInOutQuad", Ease::InOutQuad},
                                                       {"easeInCubic", Ease::InCubic},
                                                       {"easeOutCubic", Ease::OutCubic},
                                                       {"easeInOutCubic", Ease::InOutCubic},
                                                       {"easeInSine", Ease::InSine},
                                                       {"easeOutSine", Ease::OutSine},
                                                       {"easeInOutSine", Ease::InOutSine},
                                                       {"easeInBack", Ease::InBack},
                                                       {"easeOutBack", Ease::OutBack},
                                                       {"easeInOutBack", Ease::InOutBack},
                                                       {"easeOutBounce", Ease::OutBounce}};
  for (auto& [n, e] : names) {
    if (std::strcmp(n, name) == 0) {
      *out = e;
      return true;
    }
  }
  return false;
}

// Changing the curve midway keeps the elapsed time, so the value can jump at the next step.
TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* t = FindTween(id_)) t->ease = ease;
  return *this;
}
// On a tween already under way this pauses it: elapsed and from are kept while the delay runs
// down.
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto* t = FindTween(id_)) t->delay = seconds;
  return *this;
}
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool on) {
  if (auto* t = FindTween(id_)) t->unscaled = on;
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (auto* t = FindTween(id_)) t->onComplete = std::move(fn);
  return *this;
}
void TweenHandle::Kill() {
  // Only marks the state. Erasing it here would shift the indices UpdateAll is using when a
  // callback calls this.
  if (auto* t = FindTween(id_)) t->dead = true;
}
bool TweenHandle::active() const {
  auto* t = FindTween(id_);
  return t && t->target;
}

namespace Tween {
TweenHandle Move(GameObject* target, Vector3 to, float duration) {
  return Make(Kind::Move, target, to, duration);
}
TweenHandle MoveLocal(GameObject* target, Vector3 to, float duration) {
  return Make(Kind::MoveLocal, target, to, duration);
}
TweenHandle Scale(GameObject* target, Vector3 to, float duration) {
  return Make(Kind::Scale, target, to, duration);
}
TweenHandle Value(GameObject* owner, float from, float to, float duration,
                  std::function<void(float)> onUpdate) {
  TweenHandle h = Make(Kind::Value, owner, {}, duration);
  // Make has just appended this state, so back() is the right one.
  TweenState& s = Tweens().back();
  s.fromValue = from;
  s.toValue = to;
  s.onUpdate = std::move(onUpdate);
  return h;
}

void Kill(GameObject* target) {
  for (auto& t : Tweens())
    if (t.target.get() == target) t.dead = true;
}

bool IsTweening(const GameObject* target) {
  for (auto& t : Tweens())
    if (!t.dead && t.target.get() == target) return true;
  return false;
}

int ActiveCount() {
  int n = 0;
  for (auto& t : Tweens()) n += (!t.dead && t.target) ? 1 : 0;
  return n;
}

void UpdateAll() {
  auto& list = Tweens();
  size_t n = list.size();  // tweens made by completion callbacks start next frame
  // Goes by index because adding to a deque invalidates iterators, though not references to its
  // elements.
  for (size_t i = 0; i < n; ++i) {
    if (list[i].dead) continue;
    if (!list[i].target) {
      list[i].dead = true;  // the target is gone: the tween goes with it, silently
      continue;
    }
    float dt = list[i].unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
    if (list[i].delay > 0) {
      list[i].delay -= dt;
      if (list[i].delay > 0) continue;
      // The part of the frame left after the delay counts as tween time: a delay of 0.05 with a
      // step of 0.08 starts the tween at 0.03.
      dt = -list[i].delay;
      list[i].delay = 0;
    }
    if (!list[i].started) {
      list[i].started = true;
      if (list[i].kind != Kind::Value) list[i].from = Current(list[i], list[i].target->transform());
    }
    list[i].elapsed += dt;
    // A zero or negative duration finishes on the first step and avoids the division.
    float u = list[i].duration > 0 ? list[i].elapsed / list[i].duration : 1.0f;
    bool done = u >= 1.0f;
    // The last step passes exactly 1, so the end value doesn't depend on rounding in the curve.
    Apply(list[i], done ? 1.0f : EaseValue(list[i].ease, u));
    if (done) {
      // Marked before the callback, so IsTweening called from it no longer counts this tween.
      list[i].dead = true;
      // The callback may start new tweens and so grow the list: take it out first.
      auto cb = std::move(list[i].onComplete);
      if (cb) cb();
    }
  }
  std::erase_if(list, [](const TweenState& t) { return t.dead; });
}

void Install() {
  Engine::Get().SetTweenHook(&UpdateAll);
}

// Drops the states without running onComplete. nextId keeps counting, so old handles can't match
// later tweens.
void Clear() {
  Tweens().clear();
}
}  // namespace Tween
