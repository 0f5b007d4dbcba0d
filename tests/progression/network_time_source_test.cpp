/*
 * Runs the network time source against a loopback HTTP server or a substituted device clock and
 * checks what reaches the global manager. The fixture supplies that manager, a listener on the
 * static "time loaded" event and a log capture; AddSource stores the address before creating the
 * component. RunUntil then steps game frames while real sockets work, and the tests read the
 * outcome from the loaded flag, the event count, the log lines and the requests the server saw.
 * Tests must restore the static clock and event subscription, because both outlive a single test.
 */
#include "progression/network_time_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/net/http_client.h"
#include "platform/net/loopback_server.h"
#include "platform/store/player_prefs.h"
#include "progression/daily_rewards_state.h"
#include "progression/date_time_text.h"
#include "state/daily_rewards_events.h"
#include "state/global_manager.h"
#include "support/test_game.h"

namespace {

using WallClock = std::chrono::steady_clock;

// A well-formed reply whose fraction and +03:00 offset are expected to vanish: the time read from
// it is 10:11:12 as written, with no shift to UTC.
const char* const GOOD_BODY =
    R"({"abbreviation":"MSK","datetime":"2026-12-26T10:11:12.345678+03:00"})";

struct CalendarListener : Object {
  int checks = 0;
  void Check() { ++checks; }
};

// The game is declared first, so it is already up when SetUp creates objects and is destroyed
// last, after the log capture and the listener.
class NetworkTimeSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    global = GameObject::Create("GlobalManager")->AddComponent<GlobalManager>();
    DailyRewardsEvents::OnTimeFromServerLoaded.Add(&calendar, &CalendarListener::Check);
  }
  // The event and the device clock are static. Leaving the listener attached would have the event
  // hold a pointer to a dead fixture member, and a leftover clock would leak into the next test.
  void TearDown() override {
    DailyRewardsEvents::OnTimeFromServerLoaded.Remove(&calendar);
    NetworkTimeSource::deviceClock = nullptr;
  }

  // The timeout is set after AddComponent returns, so a short limit takes effect only if the
  // source reads it later than its own creation. Keep that in mind when moving the start of the
  // request.
  NetworkTimeSource* AddSource(const std::string& url, float timeout = 10) {
    PlayerPrefs::SetString(NetworkTimeSource::URL_KEY, url);
    auto* source = GameObject::Create("Time")->AddComponent<NetworkTimeSource>();
    source->requestTimeout = timeout;
    return source;
  }
  // Log lines holding text, from the mark on.
  int LinesWith(const std::string& text) const {
    // Counting starts at mark, so a table test can ignore what earlier rows logged by moving mark
    // to the current end.
    const auto& lines = log.lines();
    return static_cast<int>(
        std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(mark), lines.end(),
                      [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  // Runs frames, giving the web worker a moment between them, until done() or 15 s of wall time.
  template <class F>
  bool RunUntil(F done) {
    // The limit is wall time because the replies cross real sockets, while each pass also advances
    // game time by one frame. A steady clock keeps a system clock change from stretching or
    // cutting the wait.
    const auto end = WallClock::now() + std::chrono::seconds(15);
    while (!done() && WallClock::now() < end) {
      game.RunFrames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Asked once more after the loop, so done() must be repeatable and free of side effects. A
    // condition met by the last frame still counts even when the time is up.
    return done();
  }
  std::string Loaded() const {
    return global->dateTimeLoaded ? DateTimeText::Format(global->curDateTime) : "not loaded";
  }

  TestGame game;
  LogCapture log;
  std::size_t mark = 0;
  GlobalManager* global = nullptr;
  CalendarListener calendar;
};

TEST_F(NetworkTimeSourceTest, AGoodReplyIsTheTimeAndLetsTheCalendarCheck) {
  LoopbackServer server([](const std::string&) { return LoopbackServer::Reply(200, GOOD_BODY); });
  AddSource(server.url("/api/ip"));
  ASSERT_TRUE(RunUntil([&] { return global->dateTimeLoaded; }));
  EXPECT_EQ(Loaded(), "2026-12-26 10:11:12") << "fraction and offset dropped";
  EXPECT_EQ(calendar.checks, 1);
  EXPECT_EQ(LinesWith("Global Manager current Date Time don't loaded"), 1);
  EXPECT_EQ(LinesWith("getting real datetime..."), 1);
  EXPECT_EQ(LinesWith("Succes... 2026-12-26 10:11:12"), 1);
  ASSERT_EQ(server.requests().size(), 1u);
  // rfind with position 0 is a prefix test, and the space after the path proves that nothing was
  // appended to it.
  EXPECT_EQ(server.requests()[0].rfind("GET /api/ip ", 0), 0u);

  // Five seconds exceed both retry pauses used below, 1 s and 3 s, so a source that kept asking
  // after success would show here.
  game.RunSeconds(5);
  EXPECT_EQ(server.requests().size(), 1u) << "one time per start";
  EXPECT_EQ(calendar.checks, 1);
}

TEST_F(NetworkTimeSourceTest, ATimeAlreadyWaitingIsNotAskedAgain) {
  LoopbackServer server([](const std::string&) { return LoopbackServer::Reply(200, GOOD_BODY); });
  // The flag must be set before the source exists; the test then shows that it neither asks,
  // overwrites the waiting date nor raises the event.
  global->dateTimeLoaded = true;
  global->curDateTime = DateTime{2026, 12, 25, 8, 0, 0};
  AddSource(server.url());
  game.RunSeconds(1);
  EXPECT_EQ(LinesWith("Global Manager current Date Time is loaded"), 1);
  EXPECT_EQ(LinesWith("getting real datetime..."), 0);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(Loaded(), "2026-12-25 08:00:00");
  EXPECT_EQ(calendar.checks, 0);
}

// Each row makes the first request fail in its own way, checks that no time was accepted, then
// measures the pause before the next request. Rows logged as "Http error" pause 1 s, those logged
// as "Network Error" 3 s.
TEST_F(NetworkTimeSourceTest, FailuresAreAskedAgainAfterTheirPause) {
  struct Row {
    const char* what;
    std::optional<std::string> firstReply;  // nullopt: the server keeps silent
    bool refused;                           // nobody listens at the address
    const char* log;
    double retry;
    double replyAfter = 0;  // seconds the server takes over its first reply
  };
  // 10u << 20 is 10,485,760 digits. The JSON around them is well formed, so the expected log line
  // shows that size alone stopped the reply.
  const std::string huge = "{\"datetime\":\"" + std::string(10u << 20, '1') + "\"}";
  // The 404 row carries a perfectly good body, which proves that the status is judged before the
  // content.
  const Row rows[] = {
      {"500", LoopbackServer::Reply(500, "oops"), false, "Http error: HTTP status 500", 1},
      {"404", LoopbackServer::Reply(404, GOOD_BODY), false, "Http error: HTTP status 404", 1},
      {"malformed JSON", LoopbackServer::Reply(200, "{\"datetime\": \"2026-12-26T10:1"), false,
       "Http error: the reply holds no", 1},
      {"no \"datetime\"", LoopbackServer::Reply(200, R"({"utc_datetime":"2026-12-26T07:11:12"})"),
       false, "Http error", 1},
      {"\"datetime\" not text", LoopbackServer::Reply(200, R"({"datetime":20261226})"), false,
       "Http error", 1},
      {"no date at the start", LoopbackServer::Reply(200, R"({"datetime":"26.12.2026 10:11:12"})"),
       false, "Http error", 1},
      {"no time", LoopbackServer::Reply(200, R"({"datetime":"2026-12-26T10:11+03:00"})"), false,
       "Http error", 1},
      {"impossible date", LoopbackServer::Reply(200, R"({"datetime":"2026-02-30T10:11:12"})"),
       false, "Http error", 1},
      {"silent beyond the time limit", std::nullopt, false, "Http error: no answer within 0.5", 1},
      {"good, but after the time limit", LoopbackServer::Reply(200, GOOD_BODY), false,
       "Http error: no answer within 0.5", 1, 0.8},
      {"empty body", LoopbackServer::Reply(200, ""), false, "Http error: the reply holds no", 1},
      {"10 MB body", LoopbackServer::Reply(200, huge), false,
       "Network Error: reply larger than the limit", 3},
      {"connection refused", std::nullopt, true, "Network Error", 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    mark = log.lines().size();
    global->dateTimeLoaded = false;
    calendar.checks = 0;
    // Declared before the server, so it outlives the handler that refers to it.
    std::atomic<int> asked{0};
    LoopbackServer server([&](const std::string&) -> std::optional<std::string> {
      // The post-increment gives only the first request the row's reply; later ones get the good
      // body, so the retry can succeed.
      if (asked++ == 0) {
        // With replyAfter at 0.8 and a limit of 0.5, a valid reply comes 0.3 s late and must not
        // be taken as the time.
        std::this_thread::sleep_for(std::chrono::duration<double>(row.replyAfter));
        return row.firstReply;
      }
      return LoopbackServer::Reply(200, GOOD_BODY);
    });
    const std::string url =
        row.refused ? "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/"
                    : server.url("/time");
    NetworkTimeSource* source = AddSource(url, 0.5f);

    ASSERT_TRUE(RunUntil([&] { return LinesWith(row.log) > 0; }));
    const double failedAt = Time::realtimeExact;
    EXPECT_FALSE(global->dateTimeLoaded);
    EXPECT_EQ(calendar.checks, 0);
    // The second "getting real datetime..." since mark is the retry, so the game time elapsed
    // since failedAt is the pause.
    ASSERT_TRUE(RunUntil([&] { return LinesWith("getting real datetime...") == 2; }));
    // The tolerance is 0.025 s, one and a half frames at 60 per second, since both moments are
    // noticed only at frame steps.
    EXPECT_NEAR(Time::realtimeExact - failedAt, row.retry, 1.5 / 60);
    // A refused address stays refused on the retry, so there is no success to wait for.
    if (!row.refused) {
      ASSERT_TRUE(RunUntil([&] { return global->dateTimeLoaded; }));
      EXPECT_EQ(Loaded(), "2026-12-26 10:11:12");
      EXPECT_EQ(calendar.checks, 1);
      EXPECT_EQ(asked, 2);
    }
    // Without this the row's source would live on into the next row, where its requests and log
    // lines would spoil the counts. The wait that follows lets running requests end before the
    // server goes.
    DestroyImmediate(source->gameObject());
    EXPECT_TRUE(RunUntil([] { return HttpClient::activeCount() == 0; }));
  }
}

TEST_F(NetworkTimeSourceTest, ReadsTheDateAndTheTimeOfTheReply) {
  struct Row {
    const char* body;
    const char* time;  // null: no time in it
  };
  // The date must open the text, so a leading space fails, and hour 24 or month 13 is rejected
  // rather than rolled over. An array or a bare string at the top level yields no time either.
  const Row rows[] = {
      {R"({"datetime":"2026-12-26T10:11:12.345678+03:00"})", "2026-12-26 10:11:12"},
      {R"({"datetime":"2026-12-26T23:59:59-11:30"})", "2026-12-26 23:59:59"},
      {R"({"datetime":"2024-02-29T00:00:00Z"})", "2024-02-29 00:00:00"},
      {R"({"datetime":"2026-12-26 10:11:12"})", "2026-12-26 10:11:12"},
      // The first hh:mm:ss anywhere, even inside the offset.
      {R"({"datetime":"2026-12-26T10:11+03:00:00"})", "2026-12-26 03:00:00"},
      {R"({"datetime":"2026-12-26T10:11:12","datetime2":"x"})", "2026-12-26 10:11:12"},
      {R"({"datetime":" 2026-12-26T10:11:12"})", nullptr},
      {R"({"datetime":"2026-12-26T24:11:12"})", nullptr},
      {R"({"datetime":"2026-13-26T10:11:12"})", nullptr},
      {R"({"datetime":""})", nullptr},
      {R"({"datetime":null})", nullptr},
      {R"(["2026-12-26T10:11:12"])", nullptr},
      {R"("2026-12-26T10:11:12")", nullptr},
      {"", nullptr},
      {"<html>busy</html>", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.body);
    std::optional<DateTime> t = NetworkTimeSource::ReadReply(row.body);
    // This has to be an assertion that stops the test: with a time read but row.time null, the
    // comparison below would use a null C string.
    ASSERT_EQ(t.has_value(), row.time != nullptr);
    if (t) {
      EXPECT_EQ(DateTimeText::Format(*t), row.time);
    }
  }
}

TEST_F(NetworkTimeSourceTest, SwitchedOffWhileAskingItDropsTheRequestAndAsksAgainWhenOn) {
  LoopbackServer server([](const std::string&) { return std::nullopt; });
  // The server never answers and the limit is 30 s, so the switch-off is what ends the request.
  NetworkTimeSource* source = AddSource(server.url(), 30);
  ASSERT_TRUE(RunUntil([&] { return server.requests().size() == 1; }));
  source->gameObject()->SetActive(false);
  EXPECT_TRUE(RunUntil([] { return HttpClient::activeCount() == 0; }));
  // Four seconds outlast the longer retry pause of 3 s, so a drop wrongly handled as a failure
  // would have asked again by now.
  game.RunSeconds(4);
  EXPECT_EQ(LinesWith("Network Error"), 0) << "the dropped request is not a failure";
  EXPECT_EQ(LinesWith("getting real datetime..."), 1);
  source->gameObject()->SetActive(true);
  EXPECT_TRUE(RunUntil([&] { return server.requests().size() == 2; }));
  EXPECT_EQ(LinesWith("getting real datetime..."), 2);
}

TEST_F(NetworkTimeSourceTest, WithoutAnAddressTheDeviceClockIsRead) {
  NetworkTimeSource::deviceClock = [] { return DateTime{2026, 12, 26, 7, 30, 0}; };
  AddSource("");
  // Two frames are enough because no reply is awaited, yet the time still arrives through the same
  // flag and event.
  game.RunFrames(2);
  EXPECT_EQ(Loaded(), "2026-12-26 07:30:00");
  EXPECT_EQ(calendar.checks, 1);
  EXPECT_EQ(LinesWith("getting real datetime..."), 0);
  EXPECT_EQ(LinesWith("no time server set"), 1);

  // The system clock itself gives a real moment.
  EXPECT_TRUE(DateTimeText::IsValid(NetworkTimeSource::SystemLocalTime()));
}

// The last claim is 26 December 07:30. 1 November lies before it and 23:00 falls on the same day,
// so both offer nothing; 27 December is the following day, and the streak goes on.
TEST_F(NetworkTimeSourceTest, ADeviceClockSetBackPaysNothingUntilItPassesTheLastClaim) {
  DailyRewardsState daily;
  daily.Claim(DateTime{2026, 12, 26, 7, 30, 0});
  const int next = daily.nextRewardIndex;

  // The calendar's part: take the time when it arrives, as the window does.
  auto startTheDay = [&](DateTime clock) {
    global->dateTimeLoaded = false;
    // The clock is captured by value because deviceClock keeps the lambda after this helper has
    // returned.
    NetworkTimeSource::deviceClock = [clock] { return clock; };
    Ref<GameObject> source = AddSource("")->gameObject();
    game.RunFrames(2);
    DestroyImmediate(source.get());
    // A fresh state is loaded on each call, so the decision rests on what the claim saved and not
    // on the object in memory.
    DailyRewardsState loaded;
    loaded.Load();
    return loaded.Decide(global->curDateTime);
  };
  EXPECT_EQ(startTheDay(DateTime{2026, 11, 1, 12, 0, 0}), DailyStreak::Offer::Nothing);
  EXPECT_EQ(LinesWith("nothing is offered until it passes it"), 1);
  EXPECT_EQ(startTheDay(DateTime{2026, 12, 26, 23, 0, 0}), DailyStreak::Offer::Nothing);
  EXPECT_EQ(startTheDay(DateTime{2026, 12, 27, 8, 0, 0}), DailyStreak::Offer::GoesOn);
  DailyRewardsState after;
  after.Load();
  EXPECT_EQ(after.nextRewardIndex, next) << "the streak was kept through the set-back clock";
}

// Uses no fixture, because the loaded scene brings its own GlobalManager.
TEST(NetworkTimeSourceInScene, RunsWhenPlacedInTheMainMenu) {
  TestGame game;
  game.Load("MainMenu");
  ASSERT_TRUE(GlobalManager::Instance);
  // Cleared so that a time set while the scene loaded cannot satisfy the check below.
  GlobalManager::Instance->dateTimeLoaded = false;
  NetworkTimeSource::deviceClock = [] { return DateTime{2027, 1, 1, 0, 0, 5}; };
  GameObject::Create("NetworkTimeSource")->AddComponent<NetworkTimeSource>();
  game.RunFrames(2);
  EXPECT_TRUE(GlobalManager::Instance->dateTimeLoaded);
  EXPECT_EQ(DateTimeText::Format(GlobalManager::Instance->curDateTime), "2027-01-01 00:00:05");
  // There is no TearDown here to reset the static clock.
  NetworkTimeSource::deviceClock = nullptr;
}

}  // namespace
