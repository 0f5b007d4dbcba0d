/*
 * Turns numbers into text in two stages: a plain form with "-" and "." is produced first, then
 * Localize swaps in the separators of the language. Rounding, the zero sign and non-finite values
 * are settled on the plain form, so Localize deals with characters alone.
 */
#include "platform/text/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
// A prefix test, so "ru-RU" counts as well; PluralRules tests codes the same way.
bool IsRussian(const std::string& code) {
  return code.rfind("ru", 0) == 0;
}

// Splits a plain "-1234.50" text into its parts and puts them back with the locale's marks.
std::string Localize(const std::string& plain, bool grouping, const std::string& code) {
  size_t start = plain[0] == '-' ? 1 : 0;
  size_t dot = plain.find('.');
  std::string intPart =
      plain.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
  std::string fraction = dot == std::string::npos ? "" : plain.substr(dot + 1);
  std::string out;
  if (start) out += '-';
  if (grouping && intPart.size() > 3) {
    const char* sep = NumberFormat::GroupSeparator(code);
    // Length of the first group, 1 to 3 digits. "1234567" has 7 digits, so lead is 1 and the
    // result is "1,234,567"; "123456" gives remainder 0, which becomes 3, for "123,456" with no
    // leading separator.
    size_t lead = intPart.size() % 3;
    if (lead == 0) lead = 3;
    out.append(intPart, 0, lead);
    for (size_t i = lead; i < intPart.size(); i += 3) {
      out += sep;
      out.append(intPart, i, 3);
    }
  } else {
    out += intPart;
  }
  if (dot != std::string::npos) {
    out += NumberFormat::DecimalSeparator(code);
    out += fraction;
  }
  return out;
}
}  // namespace

const char* NumberFormat::GroupSeparator(const std::string& localeCode) {
  return IsRussian(localeCode) ? "\u00A0" : ",";
}

const char* NumberFormat::DecimalSeparator(const std::string& localeCode) {
  return IsRussian(localeCode) ? "," : ".";
}

std::string NumberFormat::Format(double value, int decimals, bool grouping,
                                 const std::string& localeCode) {
  if (!std::isfinite(value)) value = 0;
  // The limit also bounds the buffer use: the largest double has 309 integer digits, which with
  // sign, point and 9 decimals makes 320 characters.
  decimals = std::clamp(decimals, 0, 9);
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string plain = buf;
  // "-0.00" reads as a debt of nothing; show it as zero.
  if (plain[0] == '-' && plain.find_first_of("123456789") == std::string::npos) plain.erase(0, 1);
  return Localize(plain, grouping, localeCode);
}

std::string NumberFormat::Grouped(long long value, const std::string& localeCode) {
  return Localize(std::to_string(value), true, localeCode);
}

std::string NumberFormat::Plain(double value, bool isSinglePrecision,
                                const std::string& localeCode) {
  if (!std::isfinite(value)) value = 0;
  // Negative zero compares equal to 0, so this assignment drops its sign.
  if (value == 0) value = 0;  // no "-0"
  char buf[64];
  std::to_chars_result r =
      isSinglePrecision ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value),
                                        std::chars_format::fixed)
                        : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (r.ec != std::errc()) return "0";
  return Localize(std::string(buf, r.ptr), false, localeCode);
}
