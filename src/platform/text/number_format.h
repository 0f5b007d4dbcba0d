#pragma once
// Numbers as the interface shows them: digit groups and decimal marks of the interface language.

#include <string>

class NumberFormat {
 public:
  /// Thousands separator: "," for English, a no-break space (U+00A0) for Russian.
  static const char* GroupSeparator(const std::string& localeCode);
  /// Decimal mark: "." for English, "," for Russian.
  static const char* DecimalSeparator(const std::string& localeCode);

  /// value rounded to `decimals` places (0..9), digit groups of three when `grouping` is set.
  /// Non-finite values come out as "0"; a result that rounds to zero carries no minus sign.
  static std::string Format(double value, int decimals, bool grouping,
                            const std::string& localeCode);
  /// A whole number with digit groups ("12,500" / "12 500").
  static std::string Grouped(long long value, const std::string& localeCode);
  /// The shortest text that reads back as the same number, with the locale's decimal mark
  /// and no digit groups ("2.5" / "2,5", "40").
  static std::string Plain(double value, bool isSinglePrecision, const std::string& localeCode);
};
