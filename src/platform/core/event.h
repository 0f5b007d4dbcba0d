#pragma once
// Static event slots: handlers are called in subscription order; nothing happens without
// listeners. A handler may add or remove handlers while the event is being raised: handlers
// added then wait for the next raise, handlers removed then are not called any more.
// Handlers whose owner object has been destroyed are never called.
//
//   static inline Event<Vector3, int> OnEnemyTankDied;
//   OnEnemyTankDied.Add(this, &GameManagerCS::Animate);   // in OnEnable
//   OnEnemyTankDied.Remove(this);                          // in OnDisable
//   OnEnemyTankDied(position, index);

#include <deque>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/object.h"

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  template <class O, class R, class... P>
  void Add(O* owner, R (O::*method)(P...)) {
    Add(owner, Handler([owner, method](Args... a) { (owner->*method)(a...); }));
  }
  template <class O>
  void Add(O* owner, Handler fn) {
    Entry e;
    e.key = static_cast<const void*>(owner);
    if constexpr (std::is_base_of_v<Object, O>) {
      e.life = static_cast<const Object*>(owner)->lifeToken();
      e.tracked = true;
    }
    e.fn = std::move(fn);
    entries_.push_back(std::move(e));
  }
  /// Removes every handler this owner added.
  template <class O>
  void Remove(O* owner) {
    const void* key = static_cast<const void*>(owner);
    for (auto& e : entries_)
      if (e.key == key) e.fn = nullptr;
    Compact();
  }
  void Clear() {
    for (auto& e : entries_) e.fn = nullptr;
    Compact();
  }
  int count() const {
    int n = 0;
    for (auto& e : entries_) n += (e.fn && !(e.tracked && e.life.expired())) ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    ++raising_;
    size_t n = entries_.size();  // a deque keeps references stable while handlers add more
    for (size_t i = 0; i < n; ++i) {
      Entry& e = entries_[i];
      if (!e.fn || (e.tracked && e.life.expired())) continue;
      e.fn(args...);
    }
    --raising_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    const void* key = nullptr;
    std::weak_ptr<char> life;
    bool tracked = false;
    Handler fn;
  };
  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(entries_,
                  [](const Entry& e) { return !e.fn || (e.tracked && e.life.expired()); });
  }
  std::deque<Entry> entries_;
  int raising_ = 0;
};
