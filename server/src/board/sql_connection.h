#pragma once
// One connection to the board's database, SQLite or PostgreSQL behind the same small surface:
// statements are written once with $1, $2 ... placeholders and every value travels bound, never
// spliced into the statement's text.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace board {

using SqlValue = std::variant<int64_t, std::string>;
/// A result row, one text per column (nullopt for NULL).
using SqlRow = std::vector<std::optional<std::string>>;

/// A failed open or statement; the message names the database's own complaint.
struct SqlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  /// Runs one statement with the values bound to $1, $2 ... in order; returns its rows.
  virtual std::vector<SqlRow> Run(const std::string& sql, const std::vector<SqlValue>& params) = 0;
  /// Runs statements without parameters (the schema), separated by semicolons.
  virtual void RunScript(const std::string& sql) = 0;
  /// Opens a transaction that writes (SQLite takes its write lock at once).
  virtual void BeginWrite() = 0;
  void Commit() { RunScript("COMMIT"); }
  void Rollback() { RunScript("ROLLBACK"); }
};

/// A SQLite file in write-ahead-log mode; created when missing.
std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path);
/// A PostgreSQL server by its libpq address (postgresql://...).
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url);

}  // namespace board
