/*
 * Runs a state machine over a shared controller. LateUpdate feeds frame time to Advance, which
 * moves the clip time on, looks for a transition that holds, and then either enters the next state
 * or poses the current clip. The first pose of an object stores its rest state, and entering a
 * state puts all stored objects back before the new clip acts. The current state is kept by name
 * and looked up in the controller on each use.
 */
#include "platform/ui/animator.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

void Animator::SetTrigger(const std::string& name) {
  // Setting a trigger again before it is consumed has no further effect: it fires one transition,
  // not two.
  if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end())
    triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
  std::erase(triggers_, name);
}

void Animator::SetBool(const std::string& name, bool value) {
  for (auto& [n, v] : bools_)
    if (n == name) {
      v = value;
      return;
    }
  bools_.emplace_back(name, value);
}

bool Animator::GetBool(const std::string& name) const {
  for (auto& [n, v] : bools_)
    if (n == name) return v;
  // A flag that was never set reads as false, so an IfNot condition on it holds from the start.
  return false;
}

const AnimatorState* Animator::current() const {
  return runtimeAnimatorController ? runtimeAnimatorController->FindState(state_) : nullptr;
}

const AnimationClip* Animator::currentClip() const {
  const AnimatorState* s = current();
  return s && !s->clip.empty() ? runtimeAnimatorController->FindClip(s->clip) : nullptr;
}

float Animator::normalizedTime() const {
  const AnimationClip* c = currentClip();
  float len = c ? c->length() : 0;
  // A state with no clip, or with one of zero length, reports 1, as if finished.
  return len > 0 ? time_ / len : 1.0f;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
  const AnimatorState* s =
      runtimeAnimatorController ? runtimeAnimatorController->FindState(stateName) : nullptr;
  if (!s) {
    Log::Warning("Animator on ", gameObject() ? gameObject()->name : "?", ": no state \"",
                 stateName, "\"");
    return;
  }
  const AnimationClip* c = s->clip.empty() ? nullptr : runtimeAnimatorController->FindClip(s->clip);
  // Share 0.25 of a 2 second clip enters at 0.5 seconds. Playing the state already current
  // restarts it.
  Enter(s, c ? Mathf::Clamp01(normalizedTime) * c->length() : 0);
}

// Captures an object the first time a clip touches it. Pose calls this as an argument of Apply, so
// the capture happens before anything is written. The reference holds until the next entry is
// added.
const AnimationRest& Animator::RestOf(GameObject* go) {
  for (auto& [ref, rest] : rest_)
    if (ref.get() == go) return rest;
  rest_.emplace_back(go, AnimationRestState::Capture(go));
  return rest_.back().second;
}

void Animator::RestoreAll() {
  for (auto& [ref, rest] : rest_)
    if (GameObject* go = ref.get()) AnimationRestState::Restore(go, rest);
}

void Animator::Rebind() {
  RestoreAll();
  // The next pose captures afresh, so changes made to the objects after this call become part of
  // their rest state.
  rest_.clear();
}

void Animator::Enter(const AnimatorState* s, float seconds) {
  // Objects that only the old clip moved would otherwise keep their last pose, as the new clip
  // never writes to them.
  RestoreAll();
  state_ = s->name;
  time_ = seconds;
  Pose();
}

void Animator::Pose() {
  const AnimationClip* c = currentClip();
  if (!c || !gameObject()) return;
  c->Evaluate(gameObject(), time_, poses_);
  for (const AnimationPose& p : poses_) AnimationRestState::Apply(p, RestOf(p.go));
}

// All conditions must hold, and so must the exit time if there is one. Triggers are only looked at
// here, so a failed check leaves them set.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (auto& c : t.conditions) {
    switch (c.kind) {
      case AnimatorCondition::Kind::Trigger:
        if (std::find(triggers_.begin(), triggers_.end(), c.parameter) == triggers_.end())
          return false;
        break;
      case AnimatorCondition::Kind::If:
        if (!GetBool(c.parameter)) return false;
        break;
      case AnimatorCondition::Kind::IfNot:
        if (GetBool(c.parameter)) return false;
        break;
    }
  }
  if (t.hasExitTime) {
    const AnimationClip* clip = currentClip();
    float len = clip ? clip->length() : 0;
    // Time is not wrapped, so exitTime 0.5 on a 2 second clip waits for 1 second and exitTime 2 on
    // a loop waits for two rounds.
    if (len > 0 && time_ < t.exitTime * len) return false;
  }
  return true;
}

void Animator::Advance(float seconds) {
  if (!runtimeAnimatorController) return;
  if (!current()) {
    const AnimatorState* d =
        runtimeAnimatorController->FindState(runtimeAnimatorController->defaultState);
    if (!d) return;
    Enter(d, 0);
  }
  const AnimatorState* s = current();
  time_ += seconds * speed * s->speed;
  // The state's own transitions come first, then those from any state.
  for (int pass = 0; pass < 2; ++pass) {
    // Within a pass the order of the list decides: the first transition that holds wins.
    for (const AnimatorTransition& t : runtimeAnimatorController->transitions) {
      bool any = t.from.empty();
      if ((pass == 0) == any) continue;
      if (!any && t.from != state_) continue;
      // Without this, a transition from any state on a flag that stays set would restart its
      // target at every call.
      if (any && t.to == state_) continue;
      if (!ConditionsHold(t)) continue;
      for (auto& c : t.conditions)
        if (c.kind == AnimatorCondition::Kind::Trigger) ResetTrigger(c.parameter);
      if (const AnimatorState* next = runtimeAnimatorController->FindState(t.to)) {
        Enter(next, 0);
        // Enter has already posed the new state at time 0, so the Pose below is not needed.
        return;
      }
    }
  }
  Pose();
}

void Animator::Start() {
  // A state chosen by Play before Start is kept.
  if (!runtimeAnimatorController || current()) return;
  if (const AnimatorState* d =
          runtimeAnimatorController->FindState(runtimeAnimatorController->defaultState))
    Enter(d, 0);
}

void Animator::LateUpdate() {
  Advance(updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void Animator::OnDestroy() {
  // Only forgets the rest states; unlike Rebind, it leaves the objects as they were posed.
  rest_.clear();
}
