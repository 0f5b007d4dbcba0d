/*
 * Expands a pattern in one left-to-right pass. Run copies plain characters and hands each brace
 * body to Placeholder, which looks up the argument and appends its text. A plural choice calls Run
 * again on the chosen form, so choices may hold placeholders of their own. Problems go to Fail,
 * and the pass carries on with the text as written.
 */
#include "platform/text/smart_format.h"

#include <cctype>
#include <vector>

#include "platform/text/number_format.h"
#include "platform/text/plural_rules.h"

namespace {

struct Formatter {
  const SmartArguments& args;
  const std::string& locale;
  std::string* error;

  void Fail(const std::string& why) {
    // Keeps the first problem, which relies on the caller passing in an empty string.
    if (error && error->empty()) *error = why;
  }

  // Index just past the '}' that closes the brace opened before `from`; npos when unclosed.
  static size_t FindClose(std::string_view s, size_t from) {
    // Starts at 1 for the brace already opened. The result is the position of the matching '}'
    // itself, so nested placeholders stay inside the body.
    int depth = 1;
    for (size_t i = from; i < s.size(); ++i) {
      if (s[i] == '{') ++depth;
      if (s[i] == '}' && --depth == 0) return i;
    }
    return std::string_view::npos;
  }

  // Splits at '|' outside nested braces. The last piece is added unconditionally, so the result
  // has at least one form, even for an empty text.
  static std::vector<std::string_view> SplitChoices(std::string_view s) {
    std::vector<std::string_view> out;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '{') ++depth;
      if (s[i] == '}') --depth;
      if (s[i] == '|' && depth == 0) {
        out.push_back(s.substr(start, i - start));
        start = i + 1;
      }
    }
    out.push_back(s.substr(start));
    return out;
  }

  const SmartValue* Select(std::string_view selector, const SmartValue* current) {
    // "{}" stands for the value a plural choice is being made on. At the top level there is none,
    // so it counts as a missing argument.
    if (selector.empty()) return current;
    bool digits = true;
    for (char c : selector) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (digits) {
      // Six digits at most keeps stoi within the range of int.
      if (selector.size() > 6) return nullptr;
      return args.Find(std::stoi(std::string(selector)));
    }
    return args.Find(std::string(selector));
  }

  std::string ValueText(const SmartValue& v) {
    switch (v.kind()) {
      case SmartValue::Kind::Integer:
        return std::to_string(v.integer());
      case SmartValue::Kind::Real:
        return NumberFormat::Plain(v.number(), v.isSinglePrecision(), locale);
      case SmartValue::Kind::Text:
        return v.text();
      case SmartValue::Kind::None:
        break;
    }
    return "";
  }

  // Fills one placeholder's body (between the braces); false when it cannot.
  bool Placeholder(std::string_view body, const SmartValue* current, std::string& out) {
    size_t colon = body.find(':');
    std::string_view selector = body.substr(0, colon);
    const SmartValue* value = Select(selector, current);
    if (!value) {
      Fail("no argument '" + std::string(selector) + "'");
      return false;
    }
    if (colon == std::string_view::npos) {
      out += ValueText(*value);
      return true;
    }
    std::string_view format = body.substr(colon + 1);
    if (format.rfind("plural:", 0) == 0 || format.rfind("p:", 0) == 0) {
      if (!value->isNumber()) {
        Fail("plural choice on text '" + std::string(selector) + "'");
        return false;
      }
      std::vector<std::string_view> forms = SplitChoices(format.substr(format.find(':') + 1));
      int index = PluralRules::FormIndex(locale, value->number(), static_cast<int>(forms.size()));
      // The chosen value becomes the current one for the form. With 3 in Russian, "{0:plural:{}
      // монета|{} монеты|{} монет}" takes index 1 and prints "3 монеты". FormIndex stays below the
      // number of forms, so the access is in range.
      Run(forms[index], value, out);
      return true;
    }
    if (!format.empty() && (format[0] == 'N' || format[0] == 'F' || format[0] == 'D') &&
        format.size() <= 2 &&
        (format.size() == 1 || std::isdigit(static_cast<unsigned char>(format[1])))) {
      if (!value->isNumber()) {
        Fail("number format on text '" + std::string(selector) + "'");
        return false;
      }
      // Without a digit, N means two decimals and F none: 1234.5 as "N" gives "1,234.50" in
      // English, and as "N0" it has no decimals.
      int decimals = format.size() == 2 ? format[1] - '0' : (format[0] == 'N' ? 2 : 0);
      if (format[0] == 'D') decimals = 0;
      out += NumberFormat::Format(value->number(), decimals, format[0] == 'N', locale);
      return true;
    }
    Fail("unknown format '" + std::string(format) + "'");
    return false;
  }

  void Run(std::string_view s, const SmartValue* current, std::string& out) {
    for (size_t i = 0; i < s.size(); ++i) {
      char c = s[i];
      // Doubled braces are tested before placeholders, so "{{0}}" prints "{0}" and looks up no
      // argument.
      if (c == '{' && i + 1 < s.size() && s[i + 1] == '{') {
        out += '{';
        ++i;
      } else if (c == '}' && i + 1 < s.size() && s[i + 1] == '}') {
        out += '}';
        ++i;
      } else if (c == '{') {
        size_t close = FindClose(s, i + 1);
        if (close == std::string_view::npos) {
          Fail("unclosed '{'");
          out.append(s.substr(i));
          return;
        }
        std::string_view body = s.substr(i + 1, close - i - 1);
        // Placeholder leaves out untouched when it returns false, so the original text, braces
        // included, can be appended here without a partial result before it.
        if (!Placeholder(body, current, out)) out.append(s.substr(i, close - i + 1));
        // Lands on the closing brace; the loop's own increment moves past it.
        i = close;
      } else {
        out += c;
      }
    }
  }
};

}  // namespace

std::string SmartFormat::Format(std::string_view pattern, const SmartArguments& args,
                                const std::string& localeCode, std::string* error) {
  std::string out;
  out.reserve(pattern.size() + 16);
  Formatter f{args, localeCode, error};
  f.Run(pattern, nullptr, out);
  return out;
}
