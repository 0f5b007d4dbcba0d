#pragma once
// Base of everything that lives in a scene and can be destroyed: game objects and components.
// Weak handles (Ref<T>) read as empty once their object is gone.

#include <cstdint>
#include <memory>
#include <string>

class Object {
 public:
  Object() : life_(std::make_shared<char>(0)), id_(nextId_++) {}
  explicit Object(std::string name) : Object() { this->name = std::move(name); }
  // A copy is a new object: it gets its own life and id.
  Object(const Object& o) : Object() { name = o.name; }
  // Assigning keeps this object's own life and id.
  Object& operator=(const Object& o) {
    if (this != &o) name = o.name;
    return *this;
  }
  virtual ~Object() = default;

  std::string name;

  int64_t GetInstanceID() const { return id_; }
  /// False once the object has been removed from the game (its handles read as empty).
  bool alive() const { return life_ != nullptr; }
  std::weak_ptr<char> lifeToken() const { return life_; }

 protected:
  /// Called when the object leaves the game: every Ref to it reads as empty from now on.
  void Kill() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
  int64_t id_;
  static inline int64_t nextId_ = 1;
};

/// Weak handle to a game object or component. Empty once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) : ptr_(p) {   // NOLINT: handles are made from plain pointers everywhere
    if (p) life_ = static_cast<const Object*>(p)->lifeToken();
  }
  template <class U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};
