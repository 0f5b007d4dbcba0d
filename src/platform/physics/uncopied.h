#pragma once
// A member that a copy of its owner does not inherit: the copy starts from a fresh value.
// Physics components hold live Box2D handles this way, so that Instantiate of a live object never
// shares a body or a fixture between the original and the copy.

template <class T>
struct Uncopied {
  T value{};
  Uncopied() = default;
  Uncopied(const Uncopied&) {}
  Uncopied& operator=(const Uncopied&) { return *this; }
  T& operator*() { return value; }
  const T& operator*() const { return value; }
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
};
