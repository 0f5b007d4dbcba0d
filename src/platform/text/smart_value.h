#pragma once
// One argument of a localised text: a number or a piece of text.

#include <cstdint>
#include <string>
#include <utility>

class SmartValue {
 public:
  enum class Kind { None, Integer, Real, Text };

  SmartValue() = default;
  SmartValue(int v) : kind_(Kind::Integer), integer_(v) {}   // NOLINT: arguments read naturally
  SmartValue(long v) : kind_(Kind::Integer), integer_(v) {}  // NOLINT
  SmartValue(long long v) : kind_(Kind::Integer), integer_(v) {}  // NOLINT
  SmartValue(unsigned v) : kind_(Kind::Integer), integer_(v) {}   // NOLINT
  SmartValue(unsigned long v)
      : kind_(Kind::Integer), integer_(static_cast<int64_t>(v)) {}  // NOLINT
  SmartValue(unsigned long long v)                                  // NOLINT
      : kind_(Kind::Integer), integer_(static_cast<int64_t>(v)) {}
  SmartValue(double v) : kind_(Kind::Real), real_(v) {}  // NOLINT
  // Currencies are floats; remember it so that 0.1f prints as "0.1", not 0.10000000149.
  SmartValue(float v) : kind_(Kind::Real), real_(v), single_(true) {}    // NOLINT
  SmartValue(std::string v) : kind_(Kind::Text), text_(std::move(v)) {}  // NOLINT
  SmartValue(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}    // NOLINT

  Kind kind() const { return kind_; }
  bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Real; }
  bool isSinglePrecision() const { return single_; }
  /// The number (0 for text and for no value).
  double number() const {
    return kind_ == Kind::Integer ? static_cast<double>(integer_) : kind_ == Kind::Real ? real_ : 0;
  }
  int64_t integer() const { return integer_; }
  const std::string& text() const { return text_; }

  bool operator==(const SmartValue& o) const {
    return kind_ == o.kind_ && integer_ == o.integer_ && real_ == o.real_ && text_ == o.text_;
  }

 private:
  Kind kind_ = Kind::None;
  int64_t integer_ = 0;
  double real_ = 0;
  bool single_ = false;
  std::string text_;
};
