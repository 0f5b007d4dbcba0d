#pragma once
// The arguments a localised text inserts: positional ({0}, {1}) and named ({level}).

#include <string>
#include <utility>
#include <vector>

#include "platform/text/smart_value.h"

class SmartArguments {
 public:
  SmartArguments() = default;
  /// Positional arguments in order: SmartArguments{12, "Hornet"}.
  SmartArguments(std::initializer_list<SmartValue> values) : positional_(values) {}

  /// Sets {index}, growing the list with empty values as needed. Returns true when it changed.
  bool Set(int index, SmartValue value);
  /// Sets {name}. Returns true when it changed.
  bool Set(const std::string& name, SmartValue value);

  /// nullptr when there is no such argument.
  const SmartValue* Find(int index) const;
  const SmartValue* Find(const std::string& name) const;

  int positionalCount() const { return static_cast<int>(positional_.size()); }
  bool empty() const { return positional_.empty() && named_.empty(); }

 private:
  std::vector<SmartValue> positional_;
  std::vector<std::pair<std::string, SmartValue>> named_;  // few entries: a list beats a map
};
