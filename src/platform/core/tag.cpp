#include "platform/core/tag.h"

#include <deque>
#include <ostream>
#include <unordered_map>

namespace {
struct Names {
  std::deque<std::string> byNumber{Tag::UNTAGGED};
  std::unordered_map<std::string, uint32_t> numbers{{Tag::UNTAGGED, 0}};
};
Names& Table() {
  static Names names;
  return names;
}
}  // namespace

Tag::Tag(const char* name) : id_(Number(name ? std::string(name) : std::string())) {}

Tag::Tag(const std::string& name) : id_(Number(name)) {}

uint32_t Tag::Number(const std::string& name) {
  Names& t = Table();
  auto [it, added] = t.numbers.try_emplace(name, static_cast<uint32_t>(t.byNumber.size()));
  if (added) t.byNumber.push_back(name);
  return it->second;
}

const std::string& Tag::str() const {
  return Table().byNumber[id_];
}

bool Tag::Known(const std::string& name, Tag* out) {
  Names& t = Table();
  auto it = t.numbers.find(name);
  if (it == t.numbers.end()) return false;
  *out = Tag(it->second);
  return true;
}

std::ostream& operator<<(std::ostream& out, const Tag& t) {
  return out << t.str();
}
