#pragma once
// Plays an AnimatorController on an object: named triggers (consumed by the transition they fire)
// and bool flags move it between states; each state plays its clip on the object and its children.
// Leaving a state puts what its clip moved back at rest. Evaluated after Update, so a trigger set
// in Update acts in the same frame.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/animation_clip.h"
#include "platform/ui/animator_controller.h"

class Animator : public Cloneable<Animator> {
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  std::shared_ptr<const AnimatorController> runtimeAnimatorController;
  float speed = 1;
  /// UnscaledTime keeps animating while the game is paused (menus, the pause panel).
  UpdateMode updateMode = UpdateMode::Normal;

  Animator() = default;
  /// A copy plays the same controller from its default state; rest states are its own.
  Animator(const Animator& o)
      : Cloneable(o),
        runtimeAnimatorController(o.runtimeAnimatorController),
        speed(o.speed),
        updateMode(o.updateMode) {}

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  /// Jumps to a state now (normalizedTime 0..1 into its clip); unknown names are logged.
  void Play(const std::string& stateName, float normalizedTime = 0);
  const std::string& currentStateName() const { return state_; }
  bool IsInState(const std::string& name) const { return state_ == name; }
  /// Share of the current clip played (grows past 1 for loops).
  float normalizedTime() const;

  /// Moves time on by seconds (LateUpdate passes the frame time): at most one transition, then
  /// the clip is posed.
  void Advance(float seconds);
  /// Puts every object the clips moved back at rest and forgets the rest states.
  void Rebind();

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  const AnimatorState* current() const;
  const AnimationClip* currentClip() const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Enter(const AnimatorState* s, float seconds);
  void Pose();
  void RestoreAll();
  const AnimationRest& RestOf(GameObject* go);

  std::string state_;
  float time_ = 0;
  std::vector<std::string> triggers_;
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<std::pair<Ref<GameObject>, AnimationRest>> rest_;
  std::vector<AnimationPose> poses_;
};
