#pragma once
// The board's records (accounts, tickets, best ratings) over a pool of database connections.
// SQLite and PostgreSQL run the same statements; every value is a bound parameter.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/sql_connection.h"

namespace board {

struct Account {
  std::string id;
  /// crypto_pwhash string of the install's secret.
  std::string secretHash;
  std::string name;
  /// ISO 3166 alpha-2 code, empty when unknown.
  std::string country;
};

struct TicketRecord {
  std::string key;
  std::string accountId;
  /// Unix seconds.
  int64_t expires = 0;
};

struct BoardEntry {
  /// 0-based place on the board.
  int64_t position = 0;
  std::string id;
  std::string name;
  std::string country;
  int64_t score = 0;
};

class BoardStorage {
 public:
  /// `db` is a SQLite file path or a postgresql:// (postgres://) address. Creates the schema
  /// when missing. Throws SqlError when the database cannot be opened.
  static std::unique_ptr<BoardStorage> Open(const std::string& db, int connections);

  /// False when the id is taken.
  bool CreateAccount(const Account& account, int64_t now);
  std::optional<Account> FindAccount(const std::string& id);
  /// False when there is no such account.
  bool Rename(const std::string& id, const std::string& name);

  void StoreTicket(const TicketRecord& ticket);
  std::optional<TicketRecord> FindTicket(const std::string& key);
  /// A ticket with its account, in one look-up.
  std::optional<std::pair<TicketRecord, Account>> FindSession(const std::string& key);
  void DeleteTicketsExpiredBy(int64_t now);

  /// Keeps the higher of the stored and the posted rating; returns the best one.
  int64_t PostRating(const std::string& id, int64_t rating, int64_t now);
  std::optional<int64_t> Rating(const std::string& id);
  /// Highest first; equal ratings in the order they were reached.
  std::vector<BoardEntry> Leaderboard(int64_t start, int64_t max);

  ~BoardStorage();

 private:
  class Lease;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<SqlConnection>> all_;
  std::vector<SqlConnection*> idle_;
  // SQLite has one writer at a time; writers queue here rather than in SQLite's busy handler,
  // which sleeps in steps of up to 100 ms.
  bool serializeWrites_ = false;
  std::mutex writeMutex_;
  // SQLite's log is copied back into the database by this thread, once a second, so that no
  // answered write waits for a checkpoint's disk flushes.
  std::unique_ptr<SqlConnection> checkpointConnection_;
  std::thread checkpointer_;
  bool stopping_ = false;
  std::condition_variable stop_;

  BoardStorage() = default;
  SqlConnection* Acquire();
  void Release(SqlConnection* connection);
};

/// Whether `db` names a PostgreSQL server rather than a SQLite file.
bool IsPostgresAddress(const std::string& db);

}  // namespace board
