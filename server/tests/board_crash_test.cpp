// The server program killed with SIGKILL while scores pour in keeps every score it answered.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "board_test_support.h"

namespace board_test {
namespace {

// Runs the board binary as a child process and reads its address from the first line it prints.
// url() stays empty when the pipe, the fork or the start fails, so a caller checks it before use.
class RunningBoard {
 public:
  explicit RunningBoard(const std::string& db) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execl(BOARD_BINARY, BOARD_BINARY, "--listen", "127.0.0.1:0", "--db", db.c_str(),
            "--address-rate", "0", "--login-rate", "0", "--account-rate", "0", "--hash-passes", "1",
            "--hash-mib", "1", static_cast<char*>(nullptr));
      // Reached only when execl fails; _exit skips the exit handlers and stdio buffers inherited
      // from the test process.
      _exit(127);
    }
    // The parent's copy of the write end must go, or fgets would wait forever when the child dies
    // without printing.
    close(out[1]);
    // "cannon-ridge-board: listening on http://127.0.0.1:PORT"
    FILE* f = fdopen(out[0], "r");
    char line[256];
    if (f && std::fgets(line, sizeof line, f)) {
      std::string text(line);
      size_t at = text.find("http://");
      if (at != std::string::npos) url_ = text.substr(at, text.find_last_not_of("\r\n") + 1 - at);
    }
    if (f) std::fclose(f);
  }
  ~RunningBoard() { Kill(); }
  RunningBoard(const RunningBoard&) = delete;
  RunningBoard& operator=(const RunningBoard&) = delete;

  const std::string& url() const { return url_; }
  void Kill() {
    // Lets the destructor follow an explicit Kill; kill() on pid -1 would signal every process
    // this user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Returns once the process is gone, so the next server does not share the database with a
    // dying one.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string url_;
};

class BoardCrash : public BackendTest {};

TEST_P(BoardCrash, KillNineMidWriteKeepsEveryAcknowledgedScore) {
  constexpr int WRITERS = 6;
  std::vector<std::pair<std::string, std::string>> players;
  std::vector<std::atomic<int64_t>> acknowledged(WRITERS);
  {
    RunningBoard board(db);
    ASSERT_FALSE(board.url().empty()) << "the server did not start";
    Client client(board.url());
    for (int i = 0; i < WRITERS; ++i) {
      std::string secret = NewSecret();
      auto [id, ticket] = client.Register("K" + std::to_string(i), secret);
      players.emplace_back(id, secret);
      (void)ticket;
    }
    std::atomic<bool> go{true};
    std::vector<std::thread> writers;
    for (int i = 0; i < WRITERS; ++i) {
      writers.emplace_back([&, i] {
        Client own(board.url());
        std::string ticket = own.Send("POST", "/v1/sessions",
                                      json{{"id", players[i].first}, {"secret", players[i].second}})
                                 .body.value("ticket", "");
        // Ratings rise by one and each post waits for its answer, so at most one is in flight.
        // With 41 answered and 42 under way, the database may hold 41 or 42, which gives the two
        // bounds checked at the end.
        for (int64_t r = 1; go; ++r) {
          Answer a =
              own.Send("POST", "/v1/me/stats", json{{"rating", r}, {"seconds", 3600}}, ticket);
          // A post cut off by the kill comes back as -1 and ends the writer unrecorded.
          if (a.status != 200) break;
          acknowledged[i] = a.body.value("rating", int64_t{0});
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // The kill comes before go is cleared, so the writers are still posting when the server dies.
    board.Kill();
    go = false;
    for (auto& w : writers) w.join();
  }
  RunningBoard again(db);
  ASSERT_FALSE(again.url().empty()) << "the server did not restart on its database";
  Client client(again.url());
  for (int i = 0; i < WRITERS; ++i) {
    EXPECT_GT(acknowledged[i], 0) << "writer " << i << " posted nothing before the kill";
    std::string ticket = client
                             .Send("POST", "/v1/sessions",
                                   json{{"id", players[i].first}, {"secret", players[i].second}})
                             .body.value("ticket", "");
    int64_t stored = client.Get("/v1/me/stats", ticket).body.value("rating", int64_t{-1});
    // The last answered post is kept; one that was in flight may have landed too.
    EXPECT_GE(stored, acknowledged[i]) << "writer " << i;
    EXPECT_LE(stored, acknowledged[i] + 1) << "writer " << i;
  }
}

BOARD_BACKENDS(BoardCrash);

}  // namespace
}  // namespace board_test
