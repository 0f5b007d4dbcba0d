/*
 * Works out the device language from the locale variables, checks and opens addresses, and passes
 * on focus changes. For the language an override comes first, then the first variable that is set,
 * whose tag is looked up in a table. OpenURL checks the address, then hands the command to the
 * replacement spawner if one is set, or else to SpawnDetached, unless the game runs in batch mode.
 * The override, the spawner and the focus flag are shared by the whole process and have no lock.
 */
#include "platform/device/application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <thread>

#include "platform/core/log.h"

// Passed on so that the handler inherits the game's environment. POSIX leaves this declaration to
// the program.
extern char** environ;

namespace {

std::optional<SystemLanguage> languageOverride;

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which bytes above 0x7f have where char is signed;
  // hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Returns as soon as the process has started; true says nothing about whether the handler managed
// to open the address.
bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  // The pointers refer to the strings in argv, which must stay unchanged until the spawn call. The
  // list has to end with a null pointer.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The handler's chatter does not belong in the game's terminal.
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawnp returns the error number instead of setting errno, so rc is what gets logged.
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::Warning("Could not start ", argv[0], " (error ", rc, ")");
    return false;
  }
  // Reap it when it ends so that no zombie is left behind.
  std::thread([pid] {
    int status = 0;
    // Blocks until the handler ends, hence the separate thread. pid is captured by value because
    // the function has returned by then.
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

Application::Spawner& CurrentSpawner() {
  static Application::Spawner spawner;
  return spawner;
}

}  // namespace

SystemLanguage Application::ParseLanguageTag(const std::string& tag) {
  // Keeps the first entry of a list: "en_GB:en" becomes "en_gb", and the cut below leaves "en".
  std::string t = Lower(tag.substr(0, tag.find(':')));
  // rfind from position 0 tests just the start, so "C.UTF-8" counts as the plain C locale too.
  if (t == "c" || t.rfind("c.", 0) == 0 || t == "posix") return SystemLanguage::English;
  std::string lang = t.substr(0, t.find_first_of("_-.@"));
  struct Entry {
    const char* code;
    SystemLanguage language;
  };
  static const Entry CODES[] = {
      {"en", SystemLanguage::English},    {"ru", SystemLanguage::Russian},
      {"de", SystemLanguage::German},     {"fr", SystemLanguage::French},
      {"es", SystemLanguage::Spanish},    {"it", SystemLanguage::Italian},
      {"pt", SystemLanguage::Portuguese}, {"pl", SystemLanguage::Polish},
      {"uk", SystemLanguage::Ukrainian},  {"tr", SystemLanguage::Turkish},
      {"zh", SystemLanguage::Chinese},    {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},
  };
  for (const Entry& e : CODES)
    if (lang == e.code) return e.language;
  // A language outside the table, such as "nl_NL", gives Unknown, while an environment with
  // nothing set gives English.
  return SystemLanguage::Unknown;
}

const char* Application::ToString(SystemLanguage language) {
  // There is no default label, so a compiler that checks switches can point out a language added
  // to the enum but not here.
  switch (language) {
    case SystemLanguage::English:
      return "English";
    case SystemLanguage::Russian:
      return "Russian";
    case SystemLanguage::German:
      return "German";
    case SystemLanguage::French:
      return "French";
    case SystemLanguage::Spanish:
      return "Spanish";
    case SystemLanguage::Italian:
      return "Italian";
    case SystemLanguage::Portuguese:
      return "Portuguese";
    case SystemLanguage::Polish:
      return "Polish";
    case SystemLanguage::Ukrainian:
      return "Ukrainian";
    case SystemLanguage::Turkish:
      return "Turkish";
    case SystemLanguage::Chinese:
      return "Chinese";
    case SystemLanguage::Japanese:
      return "Japanese";
    case SystemLanguage::Korean:
      return "Korean";
    case SystemLanguage::Unknown:
      break;
  }
  return "Unknown";
}

SystemLanguage Application::systemLanguage() {
  if (languageOverride) return *languageOverride;
  return LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

SystemLanguage Application::LanguageFromEnvironment(const EnvironmentLookup& lookup) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup(name);
    // The first variable with a value decides, even when its language turns out Unknown; later
    // ones are not tried.
    if (value && *value) return ParseLanguageTag(value);
  }
  return SystemLanguage::English;
}

void Application::OverrideSystemLanguage(std::optional<SystemLanguage> language) {
  languageOverride = language;
}

bool Application::IsOpenableUrl(const std::string& url, std::string* why) {
  // why may be null and is written only on refusal.
  auto fail = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (url.empty()) return fail("empty address");
  // Unsigned, so that bytes from 0x80 up don't turn negative and fall under the 0x20 test.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return fail("space or control character in the address");
  size_t colon = url.find(':');
  if (colon == std::string::npos) return fail("no scheme");
  std::string scheme = Lower(url.substr(0, colon));
  std::string rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    // The size test must come before rest[2] is read. A rest of "///x" is refused because its host
    // is empty.
    if (rest.rfind("//", 0) != 0 || rest.size() <= 2 || rest[2] == '/')
      return fail("no host after the scheme");
    return true;
  }
  if (scheme == "mailto") {
    if (rest.empty()) return fail("no recipient");
    return true;
  }
  return fail("scheme not allowed");
}

std::vector<std::string> Application::OpenUrlCommand(const std::string& url) {
  return {"xdg-open", url};
}

void Application::SetSpawner(Spawner spawner) {
  CurrentSpawner() = std::move(spawner);
}

void Application::ReportFocus(bool focused) {
  if (focused == focused_) return;
  // Stored before the event, so a handler that asks isFocused gets the new state.
  focused_ = focused;
  OnFocusChanged(focused);
}

bool Application::OpenURL(const std::string& url) {
  std::string why;
  if (!IsOpenableUrl(url, &why)) {
    Log::Warning("OpenURL refused '", url, "': ", why);
    return false;
  }
  const Spawner& custom = CurrentSpawner();
  // A replacement spawner is used even in batch mode; only the real one is held back.
  if (!custom && isBatchMode) {
    Log::Info("OpenURL ", url, " (not opened: no window)");
    return false;
  }
  Log::Info("OpenURL ", url);
  return custom ? custom(OpenUrlCommand(url)) : SpawnDetached(OpenUrlCommand(url));
}

// Reads the environment alone; a language override does not show here.
std::string Application::systemLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string tag = value;
    // "ru_RU.UTF-8" becomes "ru_RU". "C.UTF-8" becomes "C", so the test below covers it as well.
    tag = tag.substr(0, tag.find_first_of(".@"));
    if (tag == "C" || tag == "POSIX") return "";
    return tag;
  }
  return "";
}
