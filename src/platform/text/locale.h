#pragma once
// One interface language the game can show.

#include <string>

struct Locale {
  /// Short language code: "en", "ru".
  std::string code;
  /// The language's name in English ("Russian").
  std::string name;
  /// The language's name in itself ("Русский"), for the language list.
  std::string nativeName;
};
