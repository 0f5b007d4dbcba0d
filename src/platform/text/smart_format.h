#pragma once
// The placeholder language of the string tables.
//
//   "{0} of {1}"                        positional arguments
//   "Level {level}"                     named arguments
//   "{0:N0}"  "{0:N2}"  "{0:F1}"        digit groups with 0 / 2 decimals; fixed 1 decimal, no
//   groups
//   "{0:plural:coin|coins}"             plural forms in the language's order (see PluralRules)
//   "{0:plural:{} монета|{} монеты|{} монет}"   "{}" inside a choice is the value being chosen on
//   "{{" and "}}"                       literal braces
//
// A bare number prints as it is: whole numbers without digit groups, fractions shortest with the
// language's decimal mark. Text arguments print as they are.

#include <string>
#include <string_view>

#include "platform/text/smart_arguments.h"

class SmartFormat {
 public:
  /// Fills the placeholders of `pattern`. A placeholder that cannot be filled (unknown argument,
  /// unknown format, a plural choice on text) stays in the result as written, and *error (when
  /// given) tells the first problem; an unclosed brace leaves the rest of the text as written.
  static std::string Format(std::string_view pattern, const SmartArguments& args,
                            const std::string& localeCode, std::string* error = nullptr);
};
