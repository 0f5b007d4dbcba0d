#pragma once
// Which plural form a count takes in each interface language.

#include <string>

class PluralRules {
 public:
  /// Index of the form for `count` among `formCount` forms written in the language's order:
  /// English "one|other" (1 -> one, everything else -> other); Russian "one|few|many"
  /// (1, 21, 101 -> one; 2-4, 22-24 -> few; 0, 5-20, 25-30, 11-14 -> many; fractions -> few).
  /// Languages without rules of their own follow English. The index is clamped to the forms
  /// given, so "one|other" also serves Russian (few and many -> the second form).
  static int FormIndex(const std::string& localeCode, double count, int formCount);
};
