#pragma once
// The interface language: the list of languages, the selected one, and the string tables.
//
//   auto init = LocalizationSettings::InitializationOperation();
//   auto done = [init] { return init->isDone; };  // named: see WaitUntil
//   co_await WaitUntil(done);
//   LocalizationSettings::SetSelectedLocale(1);                      // Russian
//   std::string t = LocalizationSettings::GetLocalizedString("menus", "play");
//
// The tables come from assets/locales (see StringDatabase for the layout). Initialisation is
// driven by the frame loop: the tables are read in the first frame after it is asked for and
// the operation reports done in the frame after that, the same on every run.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/text/locale.h"
#include "platform/text/smart_arguments.h"

struct LocalizationInitOperation {
  float progress = 0;
  bool isDone = false;
};

class LocalizationSettings {
 public:
  /// Starts the initialisation on the first call and returns the same operation afterwards.
  static std::shared_ptr<const LocalizationInitOperation> InitializationOperation();

  /// English at index 0, Russian at index 1 (saved choices are indexes into this list).
  static const std::vector<Locale>& availableLocales();
  static const Locale& SelectedLocale();
  static int SelectedLocaleIndex();
  /// Selects availableLocales()[index] and raises SelectedLocaleChanged when it differs from
  /// the current one. An index outside the list is logged and ignored.
  static void SetSelectedLocale(int index);
  /// The same by code ("ru"); false (and logged) for an unlisted code.
  static bool SetSelectedLocale(const std::string& code);
  /// Raised after the selected language changed, with the new one.
  static inline Event<const Locale&> SelectedLocaleChanged;

  /// The entry in the selected language with its placeholders filled. Falls back to the English
  /// entry, then to the key itself (logged once per table and key and language).
  static std::string GetLocalizedString(const std::string& table, const std::string& key,
                                        const SmartArguments& args = {});
  /// The same for a given language code.
  static std::string GetLocalizedString(const std::string& code, const std::string& table,
                                        const std::string& key, const SmartArguments& args);
  /// Whether the selected language (or English) has this entry.
  static bool HasEntry(const std::string& table, const std::string& key);

  /// Where the tables are read from; by default the game's assets/locales. Changing it reads
  /// the tables again at the next lookup.
  static void SetLocalesFolder(const std::string& folder);
  static const std::string& localesFolder();
  /// Reads the tables now if they have not been read yet.
  static void EnsureLoaded();

  /// Forgets the tables, the selection and the initialisation (a fresh start of the game).
  static void Reset();
};
