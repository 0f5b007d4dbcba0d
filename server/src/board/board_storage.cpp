/*
 * Keeps accounts, tickets and best ratings in SQLite or PostgreSQL through a fixed pool of
 * connections. Each public operation borrows one connection by a Lease for its whole length; reads
 * query directly, while writes go through Lease::Write for a transaction. With SQLite, writers
 * also take turns on a mutex, and a background thread with its own connection checkpoints the log
 * until the destructor stops it.
 */
#include "board/board_storage.h"

namespace board {

namespace {

// Run at each Open, hence IF NOT EXISTS. The ratings_by_rank index has the same column order as
// the sort in Leaderboard, so the top rows can be read without sorting the table.
const char* const SCHEMA = R"(
CREATE TABLE IF NOT EXISTS accounts (
  id TEXT PRIMARY KEY,
  secret_hash TEXT NOT NULL,
  name TEXT NOT NULL,
  country TEXT NOT NULL,
  created BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS tickets (
  ticket_key TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts(id),
  expires BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS tickets_by_expiry ON tickets(expires);
CREATE TABLE IF NOT EXISTS ratings (
  account_id TEXT PRIMARY KEY REFERENCES accounts(id),
  rating BIGINT NOT NULL,
  reached BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS ratings_by_rank ON ratings(rating DESC, reached, account_id);
)";

// SQL NULL becomes 0. Text that is not a number makes stoll throw, so use it for integer columns.
int64_t ToInt(const std::optional<std::string>& text) {
  return text ? std::stoll(*text) : 0;
}

std::string ToText(const std::optional<std::string>& text) {
  return text.value_or("");
}

}  // namespace

// Holds one pooled connection and gives it back on every way out, exceptions included. Don't call
// another storage method while holding one: it needs a second connection, and with a pool of one
// it would wait for ever.
class BoardStorage::Lease {
 public:
  explicit Lease(BoardStorage& owner) : owner_(owner), conn_(owner.Acquire()) {}
  ~Lease() { owner_.Release(conn_); }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  SqlConnection* operator->() const { return conn_; }

  /// Runs `work` inside a write transaction, rolled back when it throws.
  template <typename Work>
  auto Write(Work work) {
    // Declared outside the try block so that the mutex is held until the commit or rollback is
    // done.
    std::unique_lock<std::mutex> writer;
    if (owner_.serializeWrites_) writer = std::unique_lock(owner_.writeMutex_);
    conn_->BeginWrite();
    try {
      // The result is stored before the commit, so work must return a value; callers with nothing
      // to report return true.
      auto result = work();
      conn_->Commit();
      return result;
    } catch (...) {
      try {
        conn_->Rollback();
      } catch (const SqlError&) {
        // The transaction is gone with the connection's failure; nothing to undo.
      }
      throw;
    }
  }

 private:
  BoardStorage& owner_;
  SqlConnection* conn_;
};

bool IsPostgresAddress(const std::string& db) {
  return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::unique_ptr<BoardStorage> BoardStorage::Open(const std::string& db, int connections) {
  std::unique_ptr<BoardStorage> storage(new BoardStorage());
  bool postgres = IsPostgresAddress(db);
  storage->serializeWrites_ = !postgres;
  // At least one connection is opened, since Acquire would otherwise wait for ever. The first
  // creates the tables before the others open.
  for (int i = 0; i < std::max(1, connections); ++i) {
    storage->all_.push_back(postgres ? OpenPostgres(db) : OpenSqlite(db));
    if (i == 0) storage->all_.back()->RunScript(SCHEMA);
  }
  for (auto& c : storage->all_) storage->idle_.push_back(c.get());
  if (!postgres) {
    // The setting belongs to a connection, not to the file, so each pooled one must get it;
    // otherwise a commit could still run a checkpoint itself.
    for (auto& c : storage->all_) c->RunScript("PRAGMA wal_autocheckpoint=0");
    storage->checkpointConnection_ = OpenSqlite(db);
    BoardStorage* raw = storage.get();
    storage->checkpointer_ = std::thread([raw] {
      std::unique_lock lock(raw->mutex_);
      // wait_for returns the predicate's value: false after a second's timeout, which runs a
      // checkpoint, and true once stopping_ is set, which ends the loop.
      while (
          !raw->stop_.wait_for(lock, std::chrono::seconds(1), [raw] { return raw->stopping_; })) {
        // Acquire and Release need this mutex, so it must not be held during the disk work.
        lock.unlock();
        try {
          raw->checkpointConnection_->RunScript("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const SqlError&) {
          // A busy or failed checkpoint is tried again in a second; the log keeps every write.
        }
        lock.lock();
      }
    });
  }
  return storage;
}

BoardStorage::~BoardStorage() {
  // Just SQLite starts this thread. It is joined before the last checkpoint because both use the
  // same connection. No Lease may be alive by now.
  if (checkpointer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      // Set under the mutex, so the change cannot slip between the thread's test and its wait and
      // lose the wake-up.
      stopping_ = true;
    }
    stop_.notify_all();
    checkpointer_.join();
    try {
      checkpointConnection_->RunScript("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const SqlError&) {
      // Left in the log, where the next start finds it.
    }
  }
}

// Blocks without a time limit until a connection is idle.
SqlConnection* BoardStorage::Acquire() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [this] { return !idle_.empty(); });
  SqlConnection* c = idle_.back();
  idle_.pop_back();
  return c;
}

void BoardStorage::Release(SqlConnection* connection) {
  {
    std::lock_guard lock(mutex_);
    // Open filled idle_ with every connection, so there is capacity and this does not allocate; an
    // exception here would leave Lease's destructor and end the program.
    idle_.push_back(connection);
  }
  freed_.notify_one();
}

bool BoardStorage::CreateAccount(const Account& account, int64_t now) {
  Lease db(*this);
  return db.Write([&] {
    // A taken id leaves the insert without a row.
    auto rows = db->Run(
        "INSERT INTO accounts (id, secret_hash, name, country, created) "
        "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (id) DO NOTHING RETURNING id",
        {account.id, account.secretHash, account.name, account.country, now});
    return !rows.empty();
  });
}

std::optional<Account> BoardStorage::FindAccount(const std::string& id) {
  Lease db(*this);
  auto rows = db->Run("SELECT id, secret_hash, name, country FROM accounts WHERE id = $1", {id});
  if (rows.empty()) return std::nullopt;
  const SqlRow& r = rows[0];
  return Account{ToText(r[0]), ToText(r[1]), ToText(r[2]), ToText(r[3])};
}

bool BoardStorage::Rename(const std::string& id, const std::string& name) {
  Lease db(*this);
  return db.Write([&] {
    auto rows = db->Run("UPDATE accounts SET name = $2 WHERE id = $1 RETURNING id", {id, name});
    return !rows.empty();
  });
}

void BoardStorage::StoreTicket(const TicketRecord& ticket) {
  Lease db(*this);
  db.Write([&] {
    db->Run("INSERT INTO tickets (ticket_key, account_id, expires) VALUES ($1, $2, $3)",
            {ticket.key, ticket.accountId, ticket.expires});
    return true;
  });
}

std::optional<TicketRecord> BoardStorage::FindTicket(const std::string& key) {
  Lease db(*this);
  auto rows =
      db->Run("SELECT ticket_key, account_id, expires FROM tickets WHERE ticket_key = $1", {key});
  if (rows.empty()) return std::nullopt;
  return TicketRecord{ToText(rows[0][0]), ToText(rows[0][1]), ToInt(rows[0][2])};
}

std::optional<std::pair<TicketRecord, Account>> BoardStorage::FindSession(const std::string& key) {
  Lease db(*this);
  auto rows = db->Run(
      "SELECT t.ticket_key, t.account_id, t.expires, a.secret_hash, a.name, a.country "
      "FROM tickets t JOIN accounts a ON a.id = t.account_id WHERE t.ticket_key = $1",
      {key});
  if (rows.empty()) return std::nullopt;
  const SqlRow& r = rows[0];
  // The account id comes from the ticket's row, which the join has matched to accounts.id.
  return std::pair{TicketRecord{ToText(r[0]), ToText(r[1]), ToInt(r[2])},
                   Account{ToText(r[1]), ToText(r[3]), ToText(r[4]), ToText(r[5])}};
}

void BoardStorage::DeleteTicketsExpiredBy(int64_t now) {
  Lease db(*this);
  db.Write([&] {
    db->Run("DELETE FROM tickets WHERE expires <= $1", {now});
    return true;
  });
}

int64_t BoardStorage::PostRating(const std::string& id, int64_t rating, int64_t now) {
  Lease db(*this);
  return db.Write([&] {
    // The strict > keeps the earlier time on a tie: with 500 reached at 100, posting 500 at 200
    // changes nothing, so the account keeps its place among equals.
    db->Run(
        "INSERT INTO ratings (account_id, rating, reached) VALUES ($1, $2, $3) "
        "ON CONFLICT (account_id) DO UPDATE SET rating = excluded.rating, "
        "reached = excluded.reached WHERE excluded.rating > ratings.rating",
        {id, rating, now});
    // Read in the same transaction, because the upsert may have left a higher rating standing.
    auto rows = db->Run("SELECT rating FROM ratings WHERE account_id = $1", {id});
    return rows.empty() ? rating : ToInt(rows[0][0]);
  });
}

std::optional<int64_t> BoardStorage::Rating(const std::string& id) {
  Lease db(*this);
  auto rows = db->Run("SELECT rating FROM ratings WHERE account_id = $1", {id});
  if (rows.empty()) return std::nullopt;
  return ToInt(rows[0][0]);
}

std::vector<BoardEntry> BoardStorage::Leaderboard(int64_t start, int64_t max) {
  Lease db(*this);
  // Accounts without a rating are left out by the join. The account id as last sort key makes the
  // order total, so pages don't shuffle tied rows.
  auto rows = db->Run(
      "SELECT a.id, a.name, a.country, r.rating FROM ratings r "
      "JOIN accounts a ON a.id = r.account_id "
      "ORDER BY r.rating DESC, r.reached, r.account_id LIMIT $1 OFFSET $2",
      {max, start});
  std::vector<BoardEntry> entries;
  entries.reserve(rows.size());
  for (const SqlRow& r : rows) {
    // The size is taken before the row is added: start 50 gives positions 50, 51 and so on.
    entries.push_back(BoardEntry{start + static_cast<int64_t>(entries.size()), ToText(r[0]),
                                 ToText(r[1]), ToText(r[2]), ToInt(r[3])});
  }
  return entries;
}

}  // namespace board
