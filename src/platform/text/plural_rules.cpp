/*
 * Picks a plural form from the last digits of a count, then limits the index to the forms
 * supplied. The sign is ignored.
 */
#include "platform/text/plural_rules.h"

#include <algorithm>
#include <cmath>

int PluralRules::FormIndex(const std::string& localeCode, double count, int formCount) {
  if (formCount <= 1) return 0;
  int index;
  double a = std::fabs(count);
  bool whole = std::isfinite(a) && a == std::floor(a);
  if (localeCode.rfind("ru", 0) == 0) {
    if (!whole) {
      index = 1;  // "1,5 монеты"
    } else {
      // The last digits decide, and fmod keeps huge counts within range for the cast: 1021 becomes
      // 21, giving mod10 1 and mod100 21, so index 0.
      long long n = static_cast<long long>(std::fmod(a, 1000.0));
      long long mod10 = n % 10, mod100 = n % 100;
      if (mod10 == 1 && mod100 != 11)
        index = 0;
      else if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14))
        index = 1;
      else
        index = 2;
    }
  } else {
    index = (whole && a == 1) ? 0 : 1;
  }
  return std::min(index, formCount - 1);
}
