// Fills a SQLite board for the load test: ACCOUNTS players with ratings, all with the secret
// "load-test-secret-load-test-secret", and live tickets for the first TICKETS of them, one per
// line of the tickets file.
//   cr_board_seed DB ACCOUNTS TICKETS TICKETS_FILE
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <string>

#include "board/board_storage.h"
#include "board/credentials.h"
#include "board/sql_connection.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: cr_board_seed DB ACCOUNTS TICKETS TICKETS_FILE\n");
    return 2;
  }
  std::string db = argv[1];
  long accounts = std::atol(argv[2]);
  long tickets = std::atol(argv[3]);
  if (!board::Credentials::Init()) return 1;
  // Creates the schema the server uses.
  board::BoardStorage::Open(db, 1);
  std::string hash = board::Credentials::HashSecret("load-test-secret-load-test-secret", {});
  auto conn = board::OpenSqlite(db);
  int64_t now = std::time(nullptr);
  std::mt19937 random(7);
  std::ofstream out(argv[4]);
  conn->BeginWrite();
  for (long i = 0; i < accounts; ++i) {
    char id[32];
    std::snprintf(id, sizeof id, "load%010ld", i);
    conn->Run(
        "INSERT INTO accounts (id, secret_hash, name, country, created) "
        "VALUES ($1, $2, $3, $4, $5)",
        {std::string(id), hash, "PLAYER" + std::to_string(100 + i % 9899), "RU", now});
    conn->Run("INSERT INTO ratings (account_id, rating, reached) VALUES ($1, $2, $3)",
              {std::string(id), static_cast<int64_t>(random() % 3000), now});
    if (i < tickets) {
      std::string ticket = board::Credentials::NewTicket();
      conn->Run("INSERT INTO tickets (ticket_key, account_id, expires) VALUES ($1, $2, $3)",
                {board::Credentials::TicketKey(ticket), std::string(id), now + 86400});
      out << ticket << '\n';
    }
  }
  conn->Commit();
  std::printf("seeded %ld accounts, %ld tickets\n", accounts, tickets);
  return 0;
}
