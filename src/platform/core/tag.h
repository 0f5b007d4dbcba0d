#pragma once
// Tags of game objects. Every tag name is kept once for the whole game and numbered, so two tags
// compare as two numbers and a search of the scene for a tag compares numbers, not names.

#include <cstdint>
#include <iosfwd>
#include <string>

class Tag {
 public:
  /// The tag of an object that has been given none.
  static constexpr const char* UNTAGGED = "Untagged";

  Tag() = default;
  Tag(const char* name);         // NOLINT(google-explicit-constructor): objects are tagged by name
  Tag(const std::string& name);  // NOLINT(google-explicit-constructor)

  const std::string& str() const;
  operator const std::string&() const { return str(); }  // NOLINT(google-explicit-constructor)
  bool empty() const { return str().empty(); }
  /// The tag's number: 0 for UNTAGGED, then 1, 2, ... in the order names were first used.
  uint32_t number() const { return id_; }

  /// The number of a name that some tag already carries; false when no tag has carried it, so
  /// that no object can carry it now.
  static bool Known(const std::string& name, Tag* out);

  friend bool operator==(const Tag& a, const Tag& b) { return a.id_ == b.id_; }
  friend bool operator==(const Tag& a, const char* b) { return a.str() == b; }
  friend bool operator==(const Tag& a, const std::string& b) { return a.str() == b; }
  friend std::ostream& operator<<(std::ostream& out, const Tag& t);

 private:
  explicit Tag(uint32_t id) : id_(id) {}
  static uint32_t Number(const std::string& name);
  /// 0 is UNTAGGED.
  uint32_t id_ = 0;
};
