#pragma once
// Tweens: move, local move or scale an object to a target over a duration with an easing kind,
// or drive any float; game time by default. A tween dies with its target.

#include <cstdint>
#include <functional>

#include "platform/core/math.h"

class GameObject;
class Transform;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
};

/// The eased value at t in [0, 1]: 0 at 0, 1 at 1.
float EaseValue(Ease ease, float t);
/// "linear", "easeOutQuad", ... (the names the data files use); false when unknown.
bool ParseEase(const char* name, Ease* out);

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(uint64_t id) : id_(id) {}
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  /// Runs on real time: keeps going while the game is paused (menus, pause panel).
  TweenHandle& SetIgnoreTimeScale(bool on = true);
  TweenHandle& OnComplete(std::function<void()> fn);
  void Kill();
  bool active() const;
  uint64_t id() const { return id_; }

 private:
  uint64_t id_ = 0;
};

namespace Tween {
TweenHandle Move(GameObject* target, Vector3 worldTo, float duration);
TweenHandle MoveLocal(GameObject* target, Vector3 localTo, float duration);
TweenHandle Scale(GameObject* target, Vector3 to, float duration);
/// Calls onUpdate with a value going from `from` to `to`; dies with owner.
TweenHandle Value(GameObject* owner, float from, float to, float duration,
                  std::function<void(float)> onUpdate);
/// Stops every tween of this object without completing it.
void Kill(GameObject* target);
bool IsTweening(const GameObject* target);
int ActiveCount();
/// Advances every tween; the engine calls this once a frame.
void UpdateAll();
void Install();
void Clear();
}  // namespace Tween
