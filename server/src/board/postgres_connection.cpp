/*
 * Runs the board's SQL on a PostgreSQL server through libpq. Each object owns one connection from
 * construction to destruction. Run sends a statement with its values as text and copies the result
 * into rows, RunScript sends plain statements, and both hand their result to Check, which turns a
 * failure into SqlError.
 */
#include <libpq-fe.h>

#include "board/sql_connection.h"

namespace board {

namespace {

class PostgresConnection : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      // The message is copied before PQfinish frees the connection that holds it. PQfinish has to
      // be called here because the destructor does not run when a constructor throws.
      std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      throw SqlError("cannot connect to PostgreSQL: " + message);
    }
    // Schema notices ("relation already exists, skipping") are not news.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
  }

  ~PostgresConnection() override { PQfinish(conn_); }

  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  std::vector<SqlRow> Run(const std::string& sql, const std::vector<SqlValue>& params) override {
    // Owns the text that `values` points into, so it must stay alive and unchanged until
    // PQexecParams returns.
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const SqlValue& v : params) {
      if (const auto* n = std::get_if<int64_t>(&v))
        texts.push_back(std::to_string(*n));
      else
        texts.push_back(std::get<std::string>(v));
    }
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats(texts.size(), 0);
    for (const std::string& t : texts) {
      values.push_back(t.c_str());
      lengths.push_back(static_cast<int>(t.size()));
    }
    PGresult* res = PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                 values.data(), lengths.data(), formats.data(), 0);
    // Throws on failure after freeing the result; on success the result stays open for the loop
    // below, and PQclear ends it.
    Check(res);
    std::vector<SqlRow> rows;
    int n = PQntuples(res);
    int columns = PQnfields(res);
    rows.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
      SqlRow row;
      for (int c = 0; c < columns; ++c) {
        if (PQgetisnull(res, r, c))
          row.emplace_back(std::nullopt);
        else
          row.emplace_back(
              std::string(PQgetvalue(res, r, c), static_cast<size_t>(PQgetlength(res, r, c))));
      }
      rows.push_back(std::move(row));
    }
    PQclear(res);
    return rows;
  }

  void RunScript(const std::string& sql) override { Check(PQexec(conn_, sql.c_str()), true); }

  void BeginWrite() override { RunScript("BEGIN"); }

 private:
  PGconn* conn_;

  // Frees the result on failure in either mode, on success only when `clear` is set. A null result
  // reads as a fatal error, so its message comes from the connection. After a reset the failed
  // statement is not repeated: the caller still gets the SqlError, and a transaction that was open
  // is gone.
  void Check(PGresult* res, bool clear = false) {
    ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      std::string message = res ? PQresultErrorMessage(res) : PQerrorMessage(conn_);
      PQclear(res);
      // A restarted database server: the next statement runs on a fresh connection.
      if (PQstatus(conn_) == CONNECTION_BAD) PQreset(conn_);
      throw SqlError(message);
    }
    if (clear) PQclear(res);
  }
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url) {
  return std::make_unique<PostgresConnection>(url);
}

}  // namespace board
