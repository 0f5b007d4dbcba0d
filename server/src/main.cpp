// cannon-ridge-board: the arcade leaderboard server.
//   cannon-ridge-board [--listen HOST:PORT] [--db FILE | --db postgresql://...] [options]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/board_server.h"
#include "board/input_rules.h"

namespace {

// The type the language lets a signal handler write; volatile makes the waiting loop read it again
// on each turn.
volatile std::sig_atomic_t stopRequested = 0;

// Does nothing but set the flag, since few library calls are allowed inside a signal handler. The
// shutdown itself happens in main.
void OnSignal(int) {
  stopRequested = 1;
}

void Usage(FILE* out) {
  std::fprintf(
      out,
      "usage: cannon-ridge-board [options]\n"
      "  --listen HOST:PORT          address to answer on (127.0.0.1:8123; port 0 picks one)\n"
      "  --db FILE|postgresql://...  SQLite file (board.sqlite) or PostgreSQL address\n"
      "  --geoip DIR                 folder of GeoIP.dat (/usr/share/GeoIP)\n"
      "  --ticket-hours N            life of a session ticket (24)\n"
      "  --max-kills-per-second X    plausible rating bound (%g)\n"
      "  --address-rate R --address-burst B   requests per address (20, 100; 0 = off)\n"
      "  --login-rate R --login-burst B       registrations and logins per address (1, 20)\n"
      "  --account-rate R --account-burst B   writes per account (1, 10)\n"
      "  --hash-passes N --hash-mib M         Argon2id cost of new secrets (2, 8)\n"
      "  --threads N                 worker threads (64)\n"
      "  --connections N             database connections (8)\n",
      board::MAX_KILLS_PER_SECOND);
}

// Accepts the text only when strtod uses all of it: "12x" leaves an "x", and an empty string moves
// `end` nowhere. Negative numbers and NaN fail the last test. `out` is written even when the
// answer is false.
bool ParseNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  board::BoardSettings settings;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    }
    // Apart from help, each option takes a value, so a last argument standing alone is an error.
    // Exit code 2 marks a bad command line, 1 a server that did not start.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "cannon-ridge-board: %s needs a value\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
    std::string value = argv[++i];
    double n = 0;
    // Tried for each option, text ones included. The numeric branches test the result, so
    // "--threads abc" matches none of them and ends as a bad option.
    bool numeric = ParseNumber(value.c_str(), n);
    if (arg == "--listen") {
      settings.listen = value;
    } else if (arg == "--db") {
      settings.db = value;
    } else if (arg == "--geoip") {
      settings.geoipDir = value;
    } else if (numeric && arg == "--ticket-hours") {
      // Fractions work: 0.5 hours gives 1800 seconds.
      settings.ticketSeconds = static_cast<int64_t>(n * 3600);
    } else if (numeric && arg == "--max-kills-per-second") {
      settings.maxKillsPerSecond = n;
    } else if (numeric && arg == "--address-rate") {
      settings.addressRate = n;
    } else if (numeric && arg == "--address-burst") {
      settings.addressBurst = n;
    } else if (numeric && arg == "--login-rate") {
      settings.loginRate = n;
    } else if (numeric && arg == "--login-burst") {
      settings.loginBurst = n;
    } else if (numeric && arg == "--account-rate") {
      settings.accountRate = n;
    } else if (numeric && arg == "--account-burst") {
      settings.accountBurst = n;
    } else if (numeric && n >= 1 && arg == "--hash-passes") {
      // This option and the ones after it need at least 1, because the cast drops the fraction and
      // 0.5 would become 0. Smaller values fall through to the bad option branch.
      settings.hashPasses = static_cast<uint64_t>(n);
    } else if (numeric && n >= 1 && arg == "--hash-mib") {
      settings.hashMemoryMiB = static_cast<size_t>(n);
    } else if (numeric && n >= 1 && arg == "--threads") {
      settings.threads = static_cast<int>(n);
    } else if (numeric && n >= 1 && arg == "--connections") {
      settings.connections = static_cast<int>(n);
    } else {
      std::fprintf(stderr, "cannon-ridge-board: bad option %s %s\n", arg.c_str(), value.c_str());
      Usage(stderr);
      return 2;
    }
  }

  std::string error;
  auto server = board::BoardServer::Start(settings, &error);
  if (!server) {
    std::fprintf(stderr, "cannon-ridge-board: %s\n", error.c_str());
    return 1;
  }
  // Installed once the server has started; a signal that comes earlier ends the process in the
  // default way.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("cannon-ridge-board: listening on %s\n", server->url().c_str());
  // Output to a pipe or file is buffered in blocks, so without the flush a program waiting for
  // this line would not see it while the server runs.
  std::fflush(stdout);
  // The main thread just waits. A signal that lands between the test and the sleep is noticed when
  // the pause of 100 ms ends.
  while (!stopRequested) {
    struct timespec pause {
      0, 100 * 1000 * 1000
    };
    nanosleep(&pause, nullptr);
  }
  server->Stop();
  std::printf("cannon-ridge-board: stopped\n");
  return 0;
}
