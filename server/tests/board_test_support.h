#pragma once
// Boards for the tests: a fresh SQLite file, or a fresh database on the run's throw-away
// PostgreSQL cluster; and a small JSON client.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "board/board_server.h"

namespace board_test {

using nlohmann::json;

/// A database address of the backend ("sqlite" or "postgresql") no other test uses; empty
/// (with `skip` set) when that backend cannot run here.
std::string FreshDatabase(const std::string& backend, std::string* skip);

/// Settings for a test board: a free loopback port, the cheapest hash, no rate limits.
board::BoardSettings TestSettings(const std::string& db);

/// Another install's secret.
std::string NewSecret();

struct Answer {
  int status = 0;
  json body;
};

class Client {
 public:
  explicit Client(const std::string& url);
  Answer Send(const std::string& method, const std::string& path, const std::string& body,
              const std::string& ticket = "");
  Answer Send(const std::string& method, const std::string& path, const json& body,
              const std::string& ticket = "") {
    return Send(method, path, body.dump(), ticket);
  }
  Answer Get(const std::string& path, const std::string& ticket = "") {
    return Send("GET", path, std::string(), ticket);
  }
  /// Registers a player; returns {id, ticket}.
  std::pair<std::string, std::string> Register(const std::string& name,
                                               const std::string& secret = NewSecret(),
                                               const std::string& locale = "en_US");

 private:
  httplib::Client http_;
};

/// Runs every case of a suite once per backend.
class BackendTest : public ::testing::TestWithParam<std::string> {
 protected:
  std::string db;
  void SetUp() override {
    std::string skip;
    db = FreshDatabase(GetParam(), &skip);
    if (db.empty()) GTEST_SKIP() << skip;
  }
  // A SQLite board lives in a folder of its own under the temp folder; it goes with the case.
  void TearDown() override {
    if (GetParam() != "sqlite" || db.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(db).parent_path(), ec);
  }
};

#define BOARD_BACKENDS(suite)                                                          \
  INSTANTIATE_TEST_SUITE_P(Backends, suite, ::testing::Values("sqlite", "postgresql"), \
                           [](const auto& info) { return info.param; })

}  // namespace board_test
