/*
 * Keeps one process-wide language state and answers text lookups from it. Each lookup passes
 * through EnsureLoaded, so the tables are read on first use even when nobody asked for the
 * initialisation operation. That operation does the same loading from the frame loop and adds a
 * progress report. Selecting a language stores its index and then raises SelectedLocaleChanged,
 * while a lookup goes from the table entry through SmartFormat to the finished text.
 */
#include "platform/text/localization_settings.h"

#include <set>
#include <tuple>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/asset_folder.h"
#include "platform/text/smart_format.h"
#include "platform/text/string_database.h"

namespace {

struct State {
  std::string folder = AssetFolder::Root() + "/locales";
  StringDatabase db;
  bool loaded = false;
  int selected = 0;
  std::shared_ptr<LocalizationInitOperation> init;
  int initFrames = 0;
  // Gaps and bad patterns already logged. A text may be looked up again and again, so each problem
  // is written to the log once until the folder changes or Reset is called.
  std::set<std::tuple<std::string, std::string, std::string>> reportedMissing;
  std::set<std::string> reportedBadPatterns;
};

// A function-local static is built on first use, so the folder default asks AssetFolder for its
// root then and not during static initialisation.
State& S() {
  static State s;
  return s;
}

// Advances the initialisation once a frame: read the tables, then report done.
class LocalizationInitSystem : public EngineSystem {
 public:
  void BeginFrame() override {
    State& s = S();
    if (!s.init || s.init->isDone) return;
    // The count is raised before the test: the first frame sees 1 and reads the tables, the second
    // sees 2 and reports done.
    if (++s.initFrames == 1) {
      LocalizationSettings::EnsureLoaded();
      s.init->progress = 0.5f;
    } else {
      s.init->progress = 1;
      s.init->isDone = true;
      Log::Info("Localisation ready: ", s.db.locales().size(), " languages, selected ",
                LocalizationSettings::SelectedLocale().code);
    }
  }
};

LocalizationInitSystem& InitSystem() {
  static LocalizationInitSystem system;
  return system;
}

}  // namespace

std::shared_ptr<const LocalizationInitOperation> LocalizationSettings::InitializationOperation() {
  State& s = S();
  if (!s.init) {
    s.init = std::make_shared<LocalizationInitOperation>();
    s.initFrames = 0;
    Engine::Get().AddSystem(&InitSystem());
  }
  return s.init;
}

void LocalizationSettings::EnsureLoaded() {
  State& s = S();
  if (s.loaded) return;
  // Set before reading, so a failed load is not repeated at each lookup; SetLocalesFolder and
  // Reset clear the flag.
  s.loaded = true;
  if (!s.db.Load(s.folder)) Log::Warning("Localisation: some string tables could not be used");
  // The selection outlives a change of folder, and the new list may be shorter: with index 2 and
  // two languages it returns to 0. This happens without raising SelectedLocaleChanged.
  if (s.selected >= static_cast<int>(s.db.locales().size())) s.selected = 0;
}

const std::vector<Locale>& LocalizationSettings::availableLocales() {
  EnsureLoaded();
  return S().db.locales();
}

const Locale& LocalizationSettings::SelectedLocale() {
  // availableLocales() runs first and may pull the index back into range before it is read here.
  return availableLocales()[S().selected];
}

int LocalizationSettings::SelectedLocaleIndex() {
  EnsureLoaded();
  return S().selected;
}

void LocalizationSettings::SetSelectedLocale(int index) {
  const std::vector<Locale>& list = availableLocales();
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Log::Warning("Localisation: no language at index ", index, "; keeping ",
                 list[S().selected].code);
    return;
  }
  if (index == S().selected) return;
  // Stored before the event is raised, because listeners such as LocalizedString fetch their text
  // during the call and must get the new language.
  S().selected = index;
  Log::Info("Localisation: language ", list[index].code);
  SelectedLocaleChanged(list[index]);
}

bool LocalizationSettings::SetSelectedLocale(const std::string& code) {
  const std::vector<Locale>& list = availableLocales();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].code == code) {
      SetSelectedLocale(static_cast<int>(i));
      // Also true when that language was already selected, in which case no event is raised.
      return true;
    }
  }
  Log::Warning("Localisation: unknown language '", code, "'");
  return false;
}

std::string LocalizationSettings::GetLocalizedString(const std::string& table,
                                                     const std::string& key,
                                                     const SmartArguments& args) {
  return GetLocalizedString(SelectedLocale().code, table, key, args);
}

std::string LocalizationSettings::GetLocalizedString(const std::string& code,
                                                     const std::string& table,
                                                     const std::string& key,
                                                     const SmartArguments& args) {
  EnsureLoaded();
  State& s = S();
  const std::string* entry = s.db.Find(code, table, key);
  if (!entry) {
    if (s.reportedMissing.emplace(code, table, key).second)
      Log::Warning("Localisation: no entry '", key, "' in table '", table, "' for '", code, "'");
    // For "en" itself this repeats the failed search, and the key is returned below.
    entry = s.db.Find("en", table, key);
  }
  // The key itself is a visible sign of the gap that still reads sensibly.
  if (!entry) return key;
  std::string error;
  // The requested code is passed even when the pattern is the English fallback, so number marks
  // and plural choice follow the requested language.
  std::string text = SmartFormat::Format(*entry, args, code, &error);
  if (!error.empty() && s.reportedBadPatterns.insert(code + "/" + table + "/" + key).second)
    Log::Warning("Localisation: entry '", key, "' in table '", table, "' for '", code,
                 "': ", error);
  return text;
}

bool LocalizationSettings::HasEntry(const std::string& table, const std::string& key) {
  EnsureLoaded();
  return S().db.Find(SelectedLocale().code, table, key) || S().db.Find("en", table, key);
}

void LocalizationSettings::SetLocalesFolder(const std::string& folder) {
  State& s = S();
  s.folder = folder;
  // Nothing is read here; the old tables stay in place until the next EnsureLoaded replaces them.
  s.loaded = false;
  s.reportedMissing.clear();
  s.reportedBadPatterns.clear();
}

const std::string& LocalizationSettings::localesFolder() {
  return S().folder;
}

void LocalizationSettings::Reset() {
  State& s = S();
  s.folder = AssetFolder::Root() + "/locales";
  s.db.Clear();
  s.loaded = false;
  s.selected = 0;
  s.init.reset();
  s.initFrames = 0;
  s.reportedMissing.clear();
  s.reportedBadPatterns.clear();
}
