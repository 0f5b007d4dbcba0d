/*
 * Stores arguments by position and by name, and reports whether a Set changed anything so that
 * callers can skip needless updates.
 */
#include "platform/text/smart_arguments.h"

bool SmartArguments::Set(int index, SmartValue value) {
  if (index < 0) return false;
  // Setting index 2 on an empty list also creates 0 and 1 without a value; Find then returns those
  // as empty values, not nullptr.
  if (index >= static_cast<int>(positional_.size())) positional_.resize(index + 1);
  if (positional_[index] == value) return false;
  positional_[index] = std::move(value);
  return true;
}

bool SmartArguments::Set(const std::string& name, SmartValue value) {
  for (auto& [n, v] : named_) {
    if (n != name) continue;
    if (v == value) return false;
    v = std::move(value);
    return true;
  }
  named_.emplace_back(name, std::move(value));
  return true;
}

const SmartValue* SmartArguments::Find(int index) const {
  if (index < 0 || index >= static_cast<int>(positional_.size())) return nullptr;
  return &positional_[index];
}

const SmartValue* SmartArguments::Find(const std::string& name) const {
  for (auto& [n, v] : named_)
    if (n == name) return &v;
  return nullptr;
}
