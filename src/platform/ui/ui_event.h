#pragma once
// Listener lists of interface widgets (a button's onClick, a slider's onValueChanged). Unlike the
// static Event slots, listeners are plain callables owned by the widget; they run in the order
// they were added, and a listener may add or clear listeners while the list is being invoked.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    entries_.push_back({nextId_, std::make_shared<Listener>(std::move(fn))});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { entries_.clear(); }
  int listenerCount() const { return static_cast<int>(entries_.size()); }

  void Invoke(Args... args) {
    if (entries_.empty()) return;
    // A copy, so a listener clearing the list (a panel rebinding its buttons) is safe.
    std::vector<Entry> now = entries_;
    for (auto& e : now) (*e.fn)(args...);
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};
