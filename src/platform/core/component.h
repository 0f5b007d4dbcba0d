#pragma once
// Components: the behaviour attached to game objects. The engine calls the lifecycle methods in
// the order of the frame (see engine.h).

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/tag.h"

class GameObject;
class Transform;
struct Collision2D;
class Collider2D;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(const Tag& t) const;
  bool CompareTag(const char* t) const;
  bool CompareTag(const std::string& t) const;

  bool enabled() const { return enabled_; }
  /// Turning a component on or off calls OnEnable / OnDisable when its object is active.
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  /// Runs the routine at once up to its first wait; it then resumes from the frame loop.
  /// Ends with this component, and when its object is deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// A copy for Instantiate of a live object; components that cannot be copied return null.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

  /// Which of FixedUpdate, Update and LateUpdate the class has of its own (bits of
  /// FrameCallback); the frame calls only those. Classes made through Cloneable know it.
  enum FrameCallback : unsigned { FIXED_UPDATE = 1, UPDATE = 2, LATE_UPDATE = 4 };
  virtual unsigned FrameCallbacks() const { return FIXED_UPDATE | UPDATE | LATE_UPDATE; }

  // Lifecycle, in frame order.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // Physics and rendering notifications.
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class ComponentKinds;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
  /// Places in the engine's lists (Engine::ListKind); -1 where it is in none.
  int listIndex_[5] = {-1, -1, -1, -1, -1};
  /// The component's class as a small number (ComponentKinds), given at the first look-up.
  mutable int kind_ = -1;
};

/// Component look-ups by type: every class of component gets a small number the first time one
/// of its components is looked at, and every looked-for type keeps one answer per number, so a
/// look-up asks the language's type check once per pair of classes, not once per component.
class ComponentKinds {
 public:
  /// The number of c's class.
  static int Of(const Component& c) {
    if (c.kind_ < 0) c.kind_ = Number(c);
    return c.kind_;
  }
  /// c is a T (or derives from one), exactly as dynamic_cast<T*> finds it.
  template <class T>
  static bool Is(const Component& c) {
    if constexpr (std::is_same_v<T, Component>) {
      return true;
    } else {
      auto& answers = Answers<T>();
      size_t k = static_cast<size_t>(Of(c));
      if (k < answers.size() && answers[k] != UNKNOWN) return answers[k] == YES;
      if (k >= answers.size()) answers.resize(k + 1, UNKNOWN);
      bool is = dynamic_cast<const T*>(&c) != nullptr;
      answers[k] = is ? YES : NO;
      return is;
    }
  }
  /// c as a T, or null.
  template <class T>
  static T* Cast(Component* c) {
    if (!Is<T>(*c)) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);
  }

 private:
  enum : unsigned char { UNKNOWN, NO, YES };
  static int Number(const Component& c);
  template <class T>
  static std::vector<unsigned char>& Answers() {
    static std::vector<unsigned char> answers;
    return answers;
  }
};

/// Gives a component kind a copy for Instantiate of live objects.
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  unsigned FrameCallbacks() const override {
    // A callback the class (or a class between it and Component) declares has that class's type.
    constexpr bool fixed = !std::is_same_v<decltype(&Derived::FixedUpdate), void (Component::*)()>;
    constexpr bool update = !std::is_same_v<decltype(&Derived::Update), void (Component::*)()>;
    constexpr bool late = !std::is_same_v<decltype(&Derived::LateUpdate), void (Component::*)()>;
    return (fixed ? Component::FIXED_UPDATE : 0u) | (update ? Component::UPDATE : 0u) |
           (late ? Component::LATE_UPDATE : 0u);
  }
};
