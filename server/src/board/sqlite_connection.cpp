/*
 * Runs the board's SQL on a SQLite file. Each object owns one database handle and a cache of
 * prepared statements keyed by their SQL text. Run takes a statement from Prepare, binds the
 * values, steps through the rows and resets it for the next call; RunScript bypasses the cache.
 * Failures leave as SqlError.
 */
#include <sqlite3.h>

#include <cstring>
#include <unordered_map>

#include "board/sql_connection.h"

namespace board {

namespace {

// SQLite numbers its parameters ?1, ?2 ...; the shared statements say $1, $2 ...
std::string ToSqlitePlaceholders(const std::string& sql) {
  // Swaps one character for another, so "$1" becomes "?1" and the length stays the same. The scan
  // does not parse SQL: a dollar sign before a digit inside a quoted literal would change too.
  std::string out = sql;
  for (size_t i = 0; i + 1 < out.size(); ++i)
    if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
  return out;
}

class SqliteConnection : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& path) {
    // NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use one object
    // at the same time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      // A failed open can still leave a handle to close, and the message must be copied before
      // that.
      sqlite3_close(db_);
      throw SqlError("cannot open " + path + ": " + message);
    }
    // A statement that meets another connection's lock retries for up to 10 seconds before it
    // fails as busy.
    sqlite3_busy_timeout(db_, 10000);
    // WAL: readers never wait for the writer, and a commit is in the log before it is
    // acknowledged, so a killed server keeps every answered write. NORMAL syncs the log at
    // checkpoints: a power cut may lose the last commits, never the file.
    RunScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON");
  }

  ~SqliteConnection() override {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }

  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  std::vector<SqlRow> Run(const std::string& sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* stmt = Prepare(sql);
    // The statement may come from the cache with an earlier call's state. Binding needs a reset
    // statement, and clearing turns old values into NULL so none carries over.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (size_t i = 0; i < params.size(); ++i) {
      int index = static_cast<int>(i) + 1;
      int rc = SQLITE_OK;
      if (const auto* n = std::get_if<int64_t>(&params[i])) {
        rc = sqlite3_bind_int64(stmt, index, *n);
      } else {
        const std::string& text = std::get<std::string>(params[i]);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
        rc = sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
      }
      if (rc != SQLITE_OK) Fail("bind");
    }
    std::vector<SqlRow> rows;
    for (;;) {
      int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        // Copied before the reset, which may change the connection's error state.
        std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(stmt);
        throw SqlError(message);
      }
      int columns = sqlite3_column_count(stmt);
      SqlRow row;
      row.reserve(static_cast<size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
          row.emplace_back(std::nullopt);
        } else {
          // Numbers are converted to text here, which gives the same row form as the PostgreSQL
          // side. The byte count is asked for afterwards because it refers to the converted text.
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    // Ends the statement's read, so a cached statement does not hold its snapshot or locks between
    // calls.
    sqlite3_reset(stmt);
    return rows;
  }

  void RunScript(const std::string& sql) override {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw SqlError(message);
    }
  }

  void BeginWrite() override { RunScript("BEGIN IMMEDIATE"); }

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;

  // The cache has no limit and keeps one entry per distinct text, so callers should pass values as
  // parameters and not build them into the SQL.
  sqlite3_stmt* Prepare(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    std::string text = ToSqlitePlaceholders(sql);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
      Fail("prepare");
    statements_.emplace(sql, stmt);
    return stmt;
  }

  [[noreturn]] void Fail(const char* what) {
    throw SqlError(std::string(what) + ": " + sqlite3_errmsg(db_));
  }
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path) {
  return std::make_unique<SqliteConnection>(path);
}

}  // namespace board
