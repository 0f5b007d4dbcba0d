#pragma once
// The leaderboard service: accounts, tickets, best arcade ratings and the board itself, over
// HTTP with JSON bodies. The server program runs it; the game runs the same service in-process
// on a SQLite file of its data directory when no board address is configured.

#include <cstdint>
#include <memory>
#include <string>

namespace board {

/// How a board runs; the defaults are the public server's.
struct BoardSettings {
  /// host:port to listen on; port 0 picks a free one.
  std::string listen = "127.0.0.1:8123";
  /// A SQLite file path, or a postgresql:// address.
  std::string db = "board.sqlite";
  /// Folder of GeoIP.dat and GeoIPv6.dat.
  std::string geoipDir = "/usr/share/GeoIP";
  /// A ticket's life, seconds.
  int64_t ticketSeconds = 24 * 3600;
  /// Bound of a plausible rating: enemies destroyed per second of battle.
  double maxKillsPerSecond = 8;
  /// Requests per second (and burst) of one address; 0 turns the limit off.
  double addressRate = 20;
  double addressBurst = 100;
  /// Registrations and logins per second (and burst) of one address: each costs a hash.
  double loginRate = 1;
  double loginBurst = 20;
  /// Writes per second (and burst) of one account.
  double accountRate = 1;
  double accountBurst = 10;
  /// Argon2id passes and memory (MiB) for new secret hashes.
  uint64_t hashPasses = 2;
  size_t hashMemoryMiB = 8;
  /// Worker threads answering requests. A kept-alive connection holds its thread while it
  /// lasts, so there are more threads than cores.
  int threads = 64;
  /// Database connections the workers share.
  int connections = 8;
};

class BoardServer {
 public:
  /// Opens the database and starts answering on a thread of its own. Returns null and sets
  /// `error` when the database cannot be opened or the address cannot be bound.
  static std::unique_ptr<BoardServer> Start(const BoardSettings& settings, std::string* error);
  /// Stops answering and closes the database (also on destruction).
  void Stop();
  ~BoardServer();

  /// http://host:port of the running service.
  std::string url() const;
  int port() const;

  BoardServer(const BoardServer&) = delete;
  BoardServer& operator=(const BoardServer&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  explicit BoardServer(std::unique_ptr<Impl> impl);
};

/// Now as the board's clock speaks it: YYYY-MM-DDThh:mm:ss.ffffff+00:00 (UTC).
std::string FormatUtcTime(int64_t unixMicroseconds);

}  // namespace board
