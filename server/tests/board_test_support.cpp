/*
 * Gives each test case a database of its own and a JSON client for talking to a board. BackendTest
 * calls FreshDatabase before a case and skips the case when the address comes back empty;
 * TestSettings turns an address into server settings. The client's requests all pass through one
 * Send, which reports a failed connection as status -1 instead of throwing, so tests can check it
 * like any other answer.
 */
#include "board_test_support.h"

#include <libpq-fe.h>
#include <sodium.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace board_test {

namespace {

std::atomic<int> counter{0};

// The process id keeps parallel test processes apart and the counter keeps calls within one
// process apart, as in 4321_0 and 4321_1.
std::string Unique() {
  return std::to_string(getpid()) + "_" + std::to_string(counter++);
}

// The host parameter is a directory, so libpq connects through the Unix socket in it; the port
// picks the socket file there.
std::string PostgresAddress(const std::string& socketDir, const std::string& database) {
  return "postgresql://board@/" + database + "?host=" + socketDir + "&port=5433";
}

}  // namespace

std::string FreshDatabase(const std::string& backend, std::string* skip) {
  if (backend == "sqlite") {
    auto dir = std::filesystem::temp_directory_path() / ("cr-board-test-" + Unique());
    std::filesystem::create_directories(dir);
    return (dir / "board.sqlite").string();
  }
  std::ifstream in(std::string(BOARD_PG_DIR) + "/socket-dir");
  std::string socketDir;
  // A missing file fails getline too, so an absent and an empty socket-dir both lead to the skip.
  if (!std::getline(in, socketDir) || socketDir.empty()) {
    *skip =
        "PostgreSQL is not installed or its test cluster is not running (ctest starts it): "
        "PostgreSQL case skipped";
    return {};
  }
  std::string name = "board_" + Unique();
  // CREATE DATABASE has to be sent from an existing database, here "postgres". A failed connection
  // needs no check of its own: PQexec then yields no success status and the code reaches !ok.
  PGconn* conn = PQconnectdb(PostgresAddress(socketDir, "postgres").c_str());
  PGresult* res = PQexec(conn, ("CREATE DATABASE " + name).c_str());
  bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
  // Copied before PQfinish, which frees the connection's message.
  std::string error = PQerrorMessage(conn);
  PQclear(res);
  PQfinish(conn);
  if (!ok) {
    // Unlike a missing cluster, this marks the case as failed, not merely skipped.
    ADD_FAILURE() << "cannot create a PostgreSQL database: " << error;
    *skip = error;
    return {};
  }
  return PostgresAddress(socketDir, name);
}

board::BoardSettings TestSettings(const std::string& db) {
  board::BoardSettings s;
  s.listen = "127.0.0.1:0";
  s.db = db;
  s.hashPasses = 1;
  s.hashMemoryMiB = 1;
  s.addressRate = 0;
  s.loginRate = 0;
  s.accountRate = 0;
  s.threads = 16;
  s.connections = 4;
  return s;
}

std::string NewSecret() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  // 32 bytes give 64 hex digits, plus the terminating zero.
  char hex[65];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

Client::Client(const std::string& url) : http_(url) {
  http_.set_connection_timeout(5);
  http_.set_read_timeout(10);
}

Answer Client::Send(const std::string& method, const std::string& path, const std::string& body,
                    const std::string& ticket) {
  httplib::Headers headers;
  if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
  auto send = [&] {
    if (method == "GET") return http_.Get(path, headers);
    if (method == "POST") return http_.Post(path, headers, body, "application/json");
    if (method == "PUT") return http_.Put(path, headers, body, "application/json");
    return http_.Delete(path, headers, body, "application/json");
  };
  httplib::Result r = send();
  if (!r) return Answer{-1, json()};
  // With exceptions off, a body that is not JSON becomes a discarded value and the status still
  // reaches the caller.
  return Answer{r->status, json::parse(r->body, nullptr, false)};
}

std::pair<std::string, std::string> Client::Register(const std::string& name,
                                                     const std::string& secret,
                                                     const std::string& locale) {
  Answer a =
      Send("POST", "/v1/accounts", json{{"secret", secret}, {"name", name}, {"locale", locale}});
  EXPECT_EQ(a.status, 201) << a.body.dump();
  return {a.body.value("id", ""), a.body.value("ticket", "")};
}

}  // namespace board_test
