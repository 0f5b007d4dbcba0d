/*
 * Links a component to its game object and the engine. Look-ups go through gameObject_ and give
 * null, an empty tag or false while there is none; routine calls are passed on to the Engine.
 * SetEnabled shares awoken_ and enabledCalled_ with the engine's own activation path, so whichever
 * comes first, Awake runs once and OnEnable and OnDisable alternate.
 */
#include "platform/core/component.h"

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

Component::~Component() = default;

// Numbers follow the order in which classes are first seen: 0, 1, 2. A class already in the map
// keeps its number.
int ComponentKinds::Number(const Component& c) {
  static std::unordered_map<std::type_index, int> numbers;
  auto [it, added] =
      numbers.try_emplace(std::type_index(typeid(c)), static_cast<int>(numbers.size()));
  return it->second;
}

Transform* Component::transform() const {
  return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::tag() const {
  static const std::string none;
  return gameObject_ ? gameObject_->tag().str() : none;
}

bool Component::CompareTag(const Tag& t) const {
  return gameObject_ && gameObject_->tag() == t;
}

bool Component::CompareTag(const char* t) const {
  return gameObject_ && gameObject_->tag() == t;
}

bool Component::CompareTag(const std::string& t) const {
  return gameObject_ && gameObject_->tag() == t;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive object only the flag changes; activation makes the calls later.
  if (destroyed_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
  Engine& e = Engine::Get();
  if (on) {
    if (e.constructing()) {
      e.constructionQueue_.push_back(this);
      return;
    }
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    // Checked again because Awake may have switched the component off.
    if (enabled_ && !enabledCalled_) {
      enabledCalled_ = true;
      OnEnable();
    }
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
    Log::Warning("Routine not started: '", gameObject_ ? gameObject_->name : std::string("?"),
                 "' is inactive");
    return {};
  }
  return Engine::Get().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  Engine::Get().StopRoutine(handle);
}

void Component::StopAllRoutines() {
  Engine::Get().StopRoutinesOf(this);
}
