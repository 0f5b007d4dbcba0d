#pragma once
// The application as a whole: frame rate target, the device language, opening addresses.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/time.h"

enum class SystemLanguage {
  English,
  Russian,
  German,
  French,
  Spanish,
  Italian,
  Portuguese,
  Polish,
  Ukrainian,
  Turkish,
  Chinese,
  Japanese,
  Korean,
  Unknown,
};

class Application {
 public:
  /// Frames per second the loop aims at (the same value as Time::targetFrameRate).
  static inline int& targetFrameRate = Time::targetFrameRate;
  /// Set for runs without a window: OpenURL then only logs.
  static inline bool isBatchMode = false;

  /// The language the device is set to: the locale of the environment, unless an override is
  /// in place.
  static SystemLanguage systemLanguage();
  /// Reads a variable of an environment; null when it is not set.
  using EnvironmentLookup = std::function<const char*(const char* name)>;
  /// The language of the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty (the
  /// order in which the C library picks the language of messages); English when none is.
  static SystemLanguage LanguageFromEnvironment(const EnvironmentLookup& lookup);
  /// Pretends the device is set to this language (a command-line choice; empty clears it).
  static void OverrideSystemLanguage(std::optional<SystemLanguage> language);
  /// "ru_RU.UTF-8", "ru", "en_GB:en" -> the language; "C" and "POSIX" -> English.
  static SystemLanguage ParseLanguageTag(const std::string& tag);
  /// The system's locale as language_REGION ("ru_RU"; LC_ALL, LC_MESSAGES, LANG), "" when unset.
  static std::string systemLocale();
  static const char* ToString(SystemLanguage language);

  /// Opens an address in the desktop's handler (xdg-open). Only http://, https:// and mailto:
  /// addresses are opened; anything else is logged and refused. The address goes to the handler
  /// as a single argument, never through a shell. Returns whether the handler was started.
  static bool OpenURL(const std::string& url);
  /// Whether OpenURL accepts the address; *why says why not.
  static bool IsOpenableUrl(const std::string& url, std::string* why = nullptr);
  /// The command OpenURL starts: {"xdg-open", url}.
  static std::vector<std::string> OpenUrlCommand(const std::string& url);

  /// Whether the game's window has the keyboard focus (true without a window).
  static bool isFocused() { return focused_; }
  /// The render module tells that the window gained or lost the focus; raises OnFocusChanged
  /// when that differs from before.
  static void ReportFocus(bool focused);
  /// Raised with the new state when the window gains (true) or loses (false) the focus.
  static inline Event<bool> OnFocusChanged;

  /// Starts a command (argv[0] looked up on PATH); returns whether it started.
  using Spawner = std::function<bool(const std::vector<std::string>& argv)>;
  /// Replaces the way commands are started (an empty one restores the real one).
  static void SetSpawner(Spawner spawner);

 private:
  static inline bool focused_ = true;
};
