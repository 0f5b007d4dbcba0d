/*
 * Sends real requests through HttpClient to a LoopbackServer and checks when, and in what form,
 * the outcome reaches the caller. A worker carries the transfer and queues its completion on
 * MainThreadQueue; the next Engine step runs it, which fills the response, sets isDone and calls
 * the callback. A test that waits for a reply must therefore keep stepping the engine. The net
 * module is shared state, started and stopped around each fixture test, while the last test stands
 * outside the fixture to see it start by itself.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/engine.h"
#include "platform/net/loopback_server.h"
#include "platform/net/main_thread_queue.h"
#include "platform/net/net_module.h"

namespace {

using Clock = std::chrono::steady_clock;

class HttpClientFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartNetModule()); }
  void TearDown() override { StopNetModule(); }

  // Runs frames until the request is done or `limit` real seconds have passed.
  static void RunUntilDone(const std::shared_ptr<HttpRequest>& r, double limit = 10) {
    // The limit is measured on the steady clock because the worker runs in real time, not in frame
    // time. Running out of time is not reported here, so callers check isDone themselves.
    auto end = Clock::now() + std::chrono::duration<double>(limit);
    while (!r->isDone && Clock::now() < end) {
      Engine::Get().Step(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Waits, without running frames, until the worker has queued something for the main thread.
  static bool WaitForQueued(double limit = 10) {
    // No engine step happens in this loop, so a finished reply stays in the queue and the caller
    // can look at the state before delivery.
    auto end = Clock::now() + std::chrono::duration<double>(limit);
    while (MainThreadQueue::Instance().pendingCount() == 0 && Clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The count is read again, so a reply that came in just as the time ran out still counts.
    return MainThreadQueue::Instance().pendingCount() > 0;
  }
};

TEST_F(HttpClientFixture, ReplyArrivesOnlyThroughTheMainThreadQueue) {
  LoopbackServer server(
      [](const std::string&) { return LoopbackServer::Reply(200, "{\"ok\":1}"); });
  int calls = 0;
  HttpResponse seen;
  auto r = HttpClient::Get(server.url("/time"), 5, {}, [&](const HttpResponse& resp) {
    ++calls;
    seen = resp;
  });
  ASSERT_TRUE(WaitForQueued());
  // The reply is in; nothing has changed on the main thread until a frame runs the queue.
  EXPECT_FALSE(r->isDone);
  EXPECT_EQ(calls, 0);
  Engine::Get().Step(1.0 / 60.0);
  EXPECT_TRUE(r->isDone);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen.outcome, HttpOutcome::Success);
  EXPECT_EQ(r->response.status, 200);
  EXPECT_EQ(r->response.body, "{\"ok\":1}");
  EXPECT_EQ(r->response.error, "");
  // A further frame must not deliver the same reply twice.
  Engine::Get().Step(1.0 / 60.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientFixture, OutcomesTellFailuresApart) {
  // rfind with position 0 is a starts-with test, and the space after each path makes it match the
  // whole path.
  LoopbackServer server([](const std::string& req) -> std::optional<std::string> {
    if (req.rfind("GET /missing ", 0) == 0) return LoopbackServer::Reply(404, "no such page");
    if (req.rfind("GET /broken ", 0) == 0) return LoopbackServer::Reply(500, "oops");
    if (req.rfind("GET /old ", 0) == 0) return LoopbackServer::Reply(302, "", "Location: /new\r\n");
    if (req.rfind("GET /new ", 0) == 0) return LoopbackServer::Reply(200, "moved here");
    if (req.rfind("GET /huge ", 0) == 0)
      return LoopbackServer::Reply(200, std::string(HttpClient::MAX_BODY_BYTES + 1, 'x'));
    return std::nullopt;  // never answers
  });
  // Nobody listens on this port, so the connection fails before any status arrives.
  std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/";
  struct Row {
    std::string url;
    float timeout;
    HttpOutcome outcome;
    long status;
    std::string body;
  };
  // Status stays 0 when no reply came in. The redirect is followed, so /old ends with the status
  // and body of /new. The body one byte over MAX_BODY_BYTES fails the request and is dropped, yet
  // the 200 already received is kept. The file URL fails like a lost connection.
  const Row rows[] = {
      {server.url("/missing"), 5, HttpOutcome::HttpError, 404, "no such page"},
      {server.url("/broken"), 5, HttpOutcome::HttpError, 500, "oops"},
      {server.url("/old"), 5, HttpOutcome::Success, 200, "moved here"},
      {closed, 5, HttpOutcome::ConnectionFailed, 0, ""},
      {server.url("/silent"), 1, HttpOutcome::Timeout, 0, ""},
      {server.url("/huge"), 5, HttpOutcome::ConnectionFailed, 200, ""},
      {"file:///etc/hostname", 5, HttpOutcome::ConnectionFailed, 0, ""},
  };
  // All at once: the worker carries them side by side.
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (const Row& row : rows) requests.push_back(HttpClient::Get(row.url, row.timeout));
  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(rows[i].url);
    // Stepping for one request also delivers others that are ready, so a later row may already be
    // done and return at once.
    RunUntilDone(requests[i]);
    ASSERT_TRUE(requests[i]->isDone);
    const HttpResponse& r = requests[i]->response;
    EXPECT_EQ(ToString(r.outcome), std::string(ToString(rows[i].outcome)));
    EXPECT_EQ(r.status, rows[i].status);
    EXPECT_EQ(r.body, rows[i].body);
    // The error text is empty exactly when the outcome is Success, so an HTTP error status also
    // carries a message.
    EXPECT_EQ(r.error.empty(), rows[i].outcome == HttpOutcome::Success);
  }
  EXPECT_EQ(HttpClient::activeCount(), 0u);
}

TEST_F(HttpClientFixture, PostAndHeadersReachTheServer) {
  LoopbackServer server([](const std::string&) { return LoopbackServer::Reply(201, "made"); });
  auto post = HttpClient::Post(server.url("/score"), "{\"rating\":12}", "application/json", 5);
  // The post is finished before the get is sent, which fixes the order of the server's recorded
  // requests checked below.
  RunUntilDone(post);
  auto get = HttpClient::Get(server.url("/me"), 5, {"X-Title: cannon"});
  RunUntilDone(get);
  ASSERT_TRUE(post->isDone && get->isDone);
  EXPECT_EQ(post->response.outcome, HttpOutcome::Success);
  EXPECT_EQ(post->response.status, 201);
  std::vector<std::string> seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].rfind("POST /score ", 0), 0u);
  EXPECT_NE(seen[0].find("Content-Type: application/json\r\n"), std::string::npos);
  // The body is the last part of the request and is 13 characters long.
  EXPECT_EQ(seen[0].substr(seen[0].size() - 13), "{\"rating\":12}");
  EXPECT_NE(seen[1].find("X-Title: cannon\r\n"), std::string::npos);
}

TEST_F(HttpClientFixture, CancelAndShutdownAbandonRequestsInFlight) {
  LoopbackServer server([](const std::string&) { return std::nullopt; });
  int calls = 0;
  auto count = [&](const HttpResponse&) { ++calls; };
  auto cancelled = HttpClient::Get(server.url("/a"), 30, {}, count);
  // Cancelling settles the request at once, with no frame in between, and its callback is not
  // called then or later.
  HttpClient::Cancel(cancelled);
  EXPECT_TRUE(cancelled->isDone);
  EXPECT_EQ(cancelled->response.error, "cancelled");

  auto inFlight = HttpClient::Get(server.url("/b"), 30, {}, count);
  // Let the worker connect before stopping it under the request's feet.
  auto end = Clock::now() + std::chrono::seconds(5);
  // The server records a request before asking its handler for a reply, so finding /b here means
  // it was sent and is still unanswered.
  auto reachedServer = [&] {
    for (const std::string& req : server.requests())
      if (req.rfind("GET /b ", 0) == 0) return true;
    return false;
  };
  while (!reachedServer() && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(reachedServer());
  StopNetModule();
  EXPECT_FALSE(HttpClient::running());
  ASSERT_TRUE(StartNetModule());
  // These frames would deliver anything the stopped worker had left behind for the main thread.
  for (int i = 0; i < 5; ++i) Engine::Get().Step(1.0 / 60.0);
  // Unlike Cancel, stopping the module leaves the request unfinished for good, so code that waits
  // on isDone alone would wait forever.
  EXPECT_FALSE(inFlight->isDone);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(HttpClient::activeCount(), 0u);
}

// The fixture would start the module beforehand, so this is a plain test that first stops it and
// then lets the request start it.
TEST(HttpClientLazyStart, FirstRequestStartsTheNetModule) {
  StopNetModule();
  LoopbackServer server([](const std::string&) { return LoopbackServer::Reply(200, "up"); });
  auto r = HttpClient::Get(server.url(), 5);
  EXPECT_TRUE(HttpClient::running());
  auto end = Clock::now() + std::chrono::seconds(10);
  while (!r->isDone && Clock::now() < end) {
    Engine::Get().Step(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(r->response.body, "up");
  StopNetModule();
}

}  // namespace
