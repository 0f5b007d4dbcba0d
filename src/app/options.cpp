#include "app/options.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/core/log.h"

const char* UsageText() {
  return "usage: cannon-ridge [options]\n"
         "  --headless            run without a window or sound card (fixed frame time)\n"
         "  --scene NAME          start in this scene (\"Story Field 1\", \"Arcade Desert\", ...)\n"
         "  --seconds N           quit after N seconds of play\n"
         "  --seed N              seed the random generator (default: from the clock)\n"
         "  --script FILE         play an input script (timed presses, releases and taps)\n"
         "  --screenshot FILE.png save a picture of the screen ...\n"
         "  --at SECONDS          ... at this time (default: at the end)\n"
         "  --dump-state FILE     write the records and battle counters as JSON at exit\n"
         "  --analytics FILE      append every analytics report to FILE, one JSON object a\n"
         "                        line (time, real, scene, event and its fields)\n"
         "  --campaign-log FILE   write the run's books (balances, earnings and spending by\n"
         "                        source, levels passed) as JSON lines\n"
         "  --data-dir DIR        keep saves, preferences and the log in DIR\n"
         "  --board URL           the leaderboard server (http://host:port); without it the\n"
         "                        game keeps a local board in its data directory\n"
         "  --window WxH          window size (default 1280x720)\n"
         "  --fullscreen          start in fullscreen\n"
         "  --open-settings PAGE  open the settings window on a page (general, display,\n"
         "                        controls) in the menu scenes (development)\n"
         "  --lang en|ru          interface language\n"
         "  --autoplay            the computer plays the menus and the player's tank\n"
         "  --dev-keys            development keys (in the hangar H pays the coin reward,\n"
         "                        B shows or hides the banner)\n"
         "  --tank ID             play with this tank (bought and selected)\n"
         "  --upgrades N|max      ... with every upgrade at this level\n"
         "  --boosters A,B,C      ... with these boosters in its three cells\n"
         "  --battles N           play N battles in a row (random scenes after the first)\n"
         "  --log-level LEVEL     debug, info, warning, error or none (default info)\n"
         "  --help, --version\n";
}

namespace {
bool ParseDouble(std::string_view s, double* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::string copy(s);
  double v = std::strtod(copy.c_str(), &end);
  if (!end || *end != 0 || !(v == v)) return false;
  *out = v;
  return true;
}
}  // namespace

ParseResult ParseOptions(int argc, char** argv, AppOptions* o) {
  auto fail = [](const std::string& why) {
    std::fprintf(stderr, "cannon-ridge: %s\n%s", why.c_str(), UsageText());
    return ParseResult::Error;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)name;
      return argv[++i];
    };
    auto need = [&](const char* v) { return v != nullptr; };
    if (a == "--help" || a == "-h") {
      std::fputs(UsageText(), stdout);
      return ParseResult::Exit;
    } else if (a == "--version") {
      std::printf("Cannon Ridge %s\n", CR_VERSION);
      return ParseResult::Exit;
    } else if (a == "--headless") {
      o->headless = true;
    } else if (a == "--fullscreen") {
      o->fullscreen = true;
      o->fullscreenGiven = true;
    } else if (a == "--autoplay") {
      o->autoplay = true;
    } else if (a == "--dev-keys") {
      o->devKeys = true;
    } else if (a == "--scene") {
      const char* v = value("--scene");
      if (!need(v) || !*v) return fail("--scene needs a scene name");
      o->scene = v;
    } else if (a == "--seconds") {
      const char* v = value("--seconds");
      if (!need(v) || !ParseDouble(v, &o->seconds) || o->seconds < 0)
        return fail("--seconds needs a number of seconds");
    } else if (a == "--at") {
      const char* v = value("--at");
      if (!need(v) || !ParseDouble(v, &o->screenshotAt) || o->screenshotAt < 0)
        return fail("--at needs a number of seconds");
    } else if (a == "--seed") {
      const char* v = value("--seed");
      if (!need(v)) return fail("--seed needs a whole number");
      std::string_view sv = v;
      auto r = std::from_chars(sv.data(), sv.data() + sv.size(), o->seed);
      if (r.ec != std::errc() || r.ptr != sv.data() + sv.size())
        return fail("--seed needs a whole number");
      o->seedGiven = true;
    } else if (a == "--script" || a == "--screenshot" || a == "--dump-state" || a == "--data-dir" ||
               a == "--analytics" || a == "--campaign-log") {
      const char* v = value(argv[i]);
      if (!need(v) || !*v) return fail(std::string(a) + " needs a file or folder");
      if (a == "--script") o->script = v;
      if (a == "--screenshot") o->screenshot = v;
      if (a == "--dump-state") o->dumpState = v;
      if (a == "--data-dir") o->dataDir = v;
      if (a == "--analytics") o->analytics = v;
      if (a == "--campaign-log") o->campaignLog = v;
    } else if (a == "--board") {
      const char* v = value("--board");
      if (!need(v)) return fail("--board needs an address");
      std::string url = v;
      if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        return fail("--board needs an http:// or https:// address");
      while (url.size() > 8 && url.back() == '/') url.pop_back();
      o->board = url;
    } else if (a == "--window") {
      const char* v = value("--window");
      int w = 0, h = 0;
      if (!need(v) || std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 320 || h < 200 || w > 16384 ||
          h > 16384)
        return fail("--window needs WIDTHxHEIGHT, at least 320x200");
      o->windowWidth = w;
      o->windowHeight = h;
      o->windowGiven = true;
    } else if (a == "--open-settings") {
      const char* v = value("--open-settings");
      if (!need(v) || (std::strcmp(v, "general") != 0 && std::strcmp(v, "display") != 0 &&
                       std::strcmp(v, "controls") != 0))
        return fail("--open-settings needs general, display or controls");
      o->openSettings = v;
    } else if (a == "--lang") {
      const char* v = value("--lang");
      if (!need(v) || (std::strcmp(v, "en") != 0 && std::strcmp(v, "ru") != 0))
        return fail("--lang needs en or ru");
      o->lang = v;
    } else if (a == "--tank" || a == "--battles") {
      const char* v = value(argv[i]);
      int n = -1;
      std::string_view sv = v ? v : "";
      auto r = std::from_chars(sv.data(), sv.data() + sv.size(), n);
      bool ok = v && r.ec == std::errc() && r.ptr == sv.data() + sv.size() && n >= 0;
      if (a == "--battles" && n < 1) ok = false;
      if (!ok) return fail(std::string(a) + " needs a whole number");
      (a == "--tank" ? o->tank : o->battles) = n;
    } else if (a == "--boosters") {
      const char* v = value("--boosters");
      if (!need(v) || !*v) return fail("--boosters needs booster names separated by commas");
      o->boosters.clear();
      std::string_view rest = v;
      while (true) {
        size_t comma = rest.find(',');
        o->boosters.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
      if (o->boosters.size() > 3) return fail("--boosters takes at most three names");
    } else if (a == "--upgrades") {
      const char* v = value("--upgrades");
      std::string_view sv = v ? v : "";
      int n = -1;
      auto r = std::from_chars(sv.data(), sv.data() + sv.size(), n);
      if (sv == "max")
        n = AppOptions::MAX_UPGRADES;
      else if (!v || r.ec != std::errc() || r.ptr != sv.data() + sv.size() || n < 0)
        return fail("--upgrades needs a level or max");
      o->upgrades = n;
    } else if (a == "--log-level") {
      const char* v = value("--log-level");
      LogLevel level;
      if (!need(v) || !Log::ParseLevel(v, &level))
        return fail("--log-level needs debug, info, warning, error or none");
      o->logLevel = v;
    } else {
      return fail("unknown option '" + std::string(a) + "'");
    }
  }
  return ParseResult::Run;
}
