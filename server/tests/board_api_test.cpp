// The board over HTTP, on each backend: accounts, sessions, names, ratings, the board itself,
// and what it answers to bad and hostile requests.
#include <regex>
#include <thread>

#include "board/input_rules.h"
#include "board_test_support.h"

namespace board_test {
namespace {

// Gives each test a running server and a client connected to it. Tests that need other settings
// reset `server` and call Launch again, which replaces both.
class BoardApi : public BackendTest {
 protected:
  std::unique_ptr<board::BoardServer> server;
  std::unique_ptr<Client> client;

  void SetUp() override {
    BackendTest::SetUp();
    // A skip in the base class returns from its own SetUp only, so this one has to stop by itself
    // before it starts a server.
    if (IsSkipped()) return;
    Launch(TestSettings(db));
  }

  // The client is made anew because it is bound to the URL of the server it was given. Callers
  // that restart destroy the old server first; otherwise the new one would start while the old one
  // still runs on the same database.
  void Launch(const board::BoardSettings& settings) {
    std::string error;
    server = board::BoardServer::Start(settings, &error);
    ASSERT_TRUE(server) << error;
    client = std::make_unique<Client>(server->url());
  }

  // The default of 600 seconds leaves room for the scores used here: at 8 kills a second it allows
  // 3 + 8 * 600 = 4803.
  Answer Post(const std::string& ticket, int64_t rating, int64_t seconds = 600) {
    return client->Send("POST", "/v1/me/stats", json{{"rating", rating}, {"seconds", seconds}},
                        ticket);
  }
};

// Follows one account through two sessions at once. Both tickets stay valid, and what one of them
// writes the other reads back, so score and name belong to the account and not to the session.
TEST_P(BoardApi, RegistersLogsInRenamesAndKeepsTheBestRating) {
  std::string secret = NewSecret();
  auto [id, ticket] = client->Register("PLAYER4711", secret, "ru_RU");
  ASSERT_FALSE(id.empty());
  // 32 random bytes are 256 bits, which take 43 base64 characters without padding.
  EXPECT_EQ(ticket.size(), 43u);

  Answer profile = client->Get("/v1/me/profile", ticket);
  EXPECT_EQ(profile.status, 200);
  EXPECT_EQ(profile.body, (json{{"id", id}, {"name", "PLAYER4711"}, {"country", "RU"}}));

  Answer session = client->Send("POST", "/v1/sessions", json{{"id", id}, {"secret", secret}});
  EXPECT_EQ(session.status, 200);
  // The default of true makes the check fail when the field is missing, not just when it is wrong.
  EXPECT_EQ(session.body.value("created", true), false);
  std::string second = session.body.value("ticket", "");
  EXPECT_NE(second, ticket);

  // The posts 17, 9 and 25 leave 17, 17 and 25: each answer carries the stored best, not the
  // number just sent.
  EXPECT_EQ(Post(second, 17).body, (json{{"rating", 17}}));
  EXPECT_EQ(Post(ticket, 9).body, (json{{"rating", 17}}));  // the best stays
  EXPECT_EQ(Post(ticket, 25).body, (json{{"rating", 25}}));
  EXPECT_EQ(client->Get("/v1/me/stats", ticket).body, (json{{"rating", 25}}));

  EXPECT_EQ(client->Send("PUT", "/v1/me/name", json{{"name", "Танкист"}}, ticket).status, 200);
  EXPECT_EQ(client->Get("/v1/me/profile", second).body.value("name", ""), "Танкист");
  // Positions count from 0, so the sole entry stands at position 0 under its new name.
  Answer board = client->Get("/v1/leaderboard?stat=rating&start=0&max=50");
  EXPECT_EQ(board.body, (json{{"entries", json::array({json{{"position", 0},
                                                            {"id", id},
                                                            {"name", "Танкист"},
                                                            {"score", 25},
                                                            {"country", "RU"}}})}}));
}

TEST_P(BoardApi, BoardIsOrderedByScoreThenByWhoReachedItFirst) {
  std::vector<std::string> ids;
  // The two scores of 40 belong to P1 and P3. The pause after P1 is longer than a second, so their
  // times differ even when kept in whole seconds, and P1 has to come first. The 0 checks that a
  // posted zero is listed, unlike an account that never posted.
  int scores[] = {5, 40, 12, 40, 0};
  for (int i = 0; i < 5; ++i) {
    auto [id, ticket] = client->Register("P" + std::to_string(i), NewSecret(), "");
    ASSERT_EQ(Post(ticket, scores[i]).status, 200);
    ids.push_back(id);
    // Ties break by the second a score was reached.
    if (i == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  }
  client->Register("NoScore");  // never posted: not on the board
  Answer all = client->Get("/v1/leaderboard?stat=rating&start=0&max=50");
  ASSERT_EQ(all.body["entries"].size(), 5u);
  std::vector<std::string> order;
  for (const json& e : all.body["entries"]) order.push_back(e["id"]);
  EXPECT_EQ(order, (std::vector<std::string>{ids[1], ids[3], ids[2], ids[0], ids[4]}));
  EXPECT_EQ(all.body["entries"][4]["country"], "");  // no locale region, a loopback address

  // A page keeps the positions of the whole board: start=2 begins with position 2, the score of
  // 12, and not with 0.
  Answer page = client->Get("/v1/leaderboard?stat=rating&start=2&max=2");
  ASSERT_EQ(page.body["entries"].size(), 2u);
  EXPECT_EQ(page.body["entries"][0]["position"], 2);
  EXPECT_EQ(page.body["entries"][0]["id"], ids[2]);
  EXPECT_EQ(page.body["entries"][1]["position"], 3);
  // A start past the end is an empty page, not an error.
  EXPECT_EQ(client->Get("/v1/leaderboard?start=9&max=5").body["entries"].size(), 0u);
}

// Reads the board between writes, so an answer kept from an earlier read would show up as a stale
// list. The requests switch between two and three rows to catch a list of one length being served
// for the other.
TEST_P(BoardApi, TheTopFollowsEveryPostAndRenameBetweenReads) {
  auto top = [&](int max) {
    std::vector<std::pair<std::string, int64_t>> rows;
    Answer board = client->Get("/v1/leaderboard?stat=rating&start=0&max=" + std::to_string(max));
    for (const json& e : board.body["entries"]) rows.emplace_back(e["name"], e["score"]);
    return rows;
  };
  auto [a, ticketA] = client->Register("A");
  auto [b, ticketB] = client->Register("B");
  auto [c, ticketC] = client->Register("C");
  // The starting order is A 30, B 20, C 10. C then climbs to 15, which changes nothing in the top
  // two, and to 25, which pushes B out of them.
  Post(ticketA, 30);
  Post(ticketB, 20);
  Post(ticketC, 10);
  using Rows = std::vector<std::pair<std::string, int64_t>>;
  EXPECT_EQ(top(2), (Rows{{"A", 30}, {"B", 20}}));
  Post(ticketC, 15);  // below the two shown
  EXPECT_EQ(top(2), (Rows{{"A", 30}, {"B", 20}}));
  Post(ticketC, 25);  // into them
  EXPECT_EQ(top(2), (Rows{{"A", 30}, {"C", 25}}));
  EXPECT_EQ(top(3), (Rows{{"A", 30}, {"C", 25}, {"B", 20}}));
  client->Send("PUT", "/v1/me/name", json{{"name", "Ace"}}, ticketA);
  EXPECT_EQ(top(3), (Rows{{"Ace", 30}, {"C", 25}, {"B", 20}}));
  // Moves B from last to first, so both other rows shift down by one.
  Post(ticketB, 40);
  EXPECT_EQ(top(3), (Rows{{"B", 40}, {"Ace", 30}, {"C", 25}}));
  EXPECT_EQ(top(2), (Rows{{"B", 40}, {"Ace", 30}}));
}

TEST_P(BoardApi, ClientChosenIdsAreKeptAndAnIdTakenTwiceConflicts) {
  json body{{"secret", NewSecret()}, {"name", "PLAYER100"}, {"id", "abcDEF12345"}};
  Answer first = client->Send("POST", "/v1/accounts", body);
  EXPECT_EQ(first.status, 201);
  EXPECT_EQ(first.body.value("id", ""), "abcDEF12345");
  // The second request carries a different secret, as another install would, so the conflict comes
  // from the id alone.
  body["secret"] = NewSecret();
  Answer second = client->Send("POST", "/v1/accounts", body);
  EXPECT_EQ(second.status, 409);
  EXPECT_EQ(second.body.value("error", ""), "conflict");
}

TEST_P(BoardApi, AnswersBadRequestsWithTheirStatusAndAJsonError) {
  auto [id, ticket] = client->Register("Someone");
  // One row per request that must fail, sent in order to the same server. A wrong secret and an
  // unknown id expect the same answer, so a login does not tell which ids exist. Malformed values
  // expect 400, while well-formed ratings that do not fit their battle expect 422: with the
  // default bound, 60 seconds allow 483, so 500 fails, and 0 seconds allow 3, so 4 fails.
  struct Case {
    const char* what;
    std::string method, path, body, ticket;
    int status;
    const char* error;
  } cases[] = {
      {"no such path", "GET", "/v1/nothing", "", "", 404, "not_found"},
      {"no such statistic", "GET", "/v1/leaderboard?stat=coins", "", "", 404, "not_found"},
      {"max too large", "GET", "/v1/leaderboard?max=1000", "", "", 400, "bad_request"},
      {"start not a number", "GET", "/v1/leaderboard?start=-1", "", "", 400, "bad_request"},
      {"not JSON", "POST", "/v1/accounts", "{name:", "", 400, "bad_request"},
      {"not an object", "POST", "/v1/accounts", "[1,2]", "", 400, "bad_request"},
      {"short secret", "POST", "/v1/accounts", R"({"secret":"abc","name":"x"})", "", 400,
       "bad_request"},
      {"no name", "POST", "/v1/accounts", json{{"secret", NewSecret()}}.dump(), "", 400,
       "bad_request"},
      {"name too long", "POST", "/v1/accounts",
       json{{"secret", NewSecret()}, {"name", "ABCDEFGHIJK"}}.dump(), "", 400, "bad_request"},
      {"bad id", "POST", "/v1/accounts",
       json{{"secret", NewSecret()}, {"name", "a"}, {"id", "short"}}.dump(), "", 400,
       "bad_request"},
      {"wrong secret", "POST", "/v1/sessions", json{{"id", id}, {"secret", NewSecret()}}.dump(), "",
       401, "unauthorized"},
      {"unknown id", "POST", "/v1/sessions",
       json{{"id", "zzzzzzzzzzzz"}, {"secret", NewSecret()}}.dump(), "", 401, "unauthorized"},
      {"no ticket", "POST", "/v1/me/stats", R"({"rating":1,"seconds":60})", "", 401,
       "unauthorized"},
      {"wrong ticket", "POST", "/v1/me/stats", R"({"rating":1,"seconds":60})", std::string(43, 'A'),
       401, "unauthorized"},
      {"ticket as a name", "GET", "/v1/me/profile", "", id, 401, "unauthorized"},
      {"rating a string", "POST", "/v1/me/stats", R"({"rating":"9","seconds":60})", ticket, 400,
       "bad_request"},
      {"rating a fraction", "POST", "/v1/me/stats", R"({"rating":1.5,"seconds":60})", ticket, 400,
       "bad_request"},
      {"negative rating", "POST", "/v1/me/stats", R"({"rating":-1,"seconds":60})", ticket, 400,
       "bad_request"},
      {"no seconds", "POST", "/v1/me/stats", R"({"rating":1})", ticket, 400, "bad_request"},
      {"huge rating", "POST", "/v1/me/stats", R"({"rating":99999999999999999999,"seconds":60})",
       ticket, 400, "bad_request"},
      {"too many for the battle", "POST", "/v1/me/stats", R"({"rating":500,"seconds":60})", ticket,
       422, "implausible_score"},
      {"any score at once", "POST", "/v1/me/stats", R"({"rating":4,"seconds":0})", ticket, 422,
       "implausible_score"},
      {"empty name", "PUT", "/v1/me/name", R"({"name":""})", ticket, 400, "bad_request"},
      {"17 KB body", "POST", "/v1/accounts",
       json{{"secret", NewSecret()}, {"name", "a"}, {"pad", std::string(17 * 1024, 'x')}}.dump(),
       "", 413, "too_large"},
  };
  for (const Case& c : cases) {
    Answer a = client->Send(c.method, c.path, c.body, c.ticket);
    EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body.dump();
    EXPECT_EQ(a.body.value("error", ""), c.error) << c.what;
    // The error code is compared exactly; the message only has to be there, so its wording can
    // change freely.
    EXPECT_TRUE(a.body.contains("message")) << c.what;
  }
  // Nothing of that reached the board.
  EXPECT_EQ(client->Get("/v1/me/stats", ticket).body, (json{{"rating", 0}}));
}

TEST_P(BoardApi, HostileInputIsRefusedOrStoredLiterally) {
  // The three names fit the limit of 10 characters (7, 10 and 9), so they are valid and must be
  // stored as they are.
  const std::string quoteName = "x'); --";
  const std::string keywordName = "DROP TABLE";
  const std::string percentName = "%' OR 1=1";
  struct Case {
    const char* what;
    std::string body;
    int status;
    std::string storedName;  // checked when the account is made
  } cases[] = {
      {"quotes and a comment", json{{"name", quoteName}}.dump(), 201, quoteName},
      {"SQL keywords", json{{"name", keywordName}}.dump(), 201, keywordName},
      {"a LIKE pattern", json{{"name", percentName}}.dump(), 201, percentName},
      {"escaped NUL in a name", R"({"name":"a\u0000b"})", 400, ""},
      {"raw NUL byte", std::string("{\"name\":\"a\0b\"}", 14), 400, ""},
      {"invalid UTF-8", "{\"name\":\"\xff\xfe\"}", 400, ""},
      {"a lone surrogate", R"({"name":"\ud800"})", 400, ""},
      {"nesting 100,000 deep", std::string(100000, '[') + std::string(100000, ']'), 413, ""},
      {"nesting 1,000 deep inside",
       R"({"name":"ok","x":)" + std::string(1000, '[') + std::string(1000, ']') + "}", 400, ""},
      {"10 MB body", std::string(10 << 20, ' '), 413, ""},
  };
  for (const Case& c : cases) {
    // For bodies that open with a brace, the first character is replaced by a new brace and a
    // secret, and the rest follows unchanged. Without the secret, the valid names would be refused
    // for the wrong reason.
    std::string body = c.body;
    // Accounts need a secret: it joins the objects that are otherwise well formed.
    if (body.size() > 1 && body.front() == '{')
      body = "{\"secret\":\"" + NewSecret() + "\"," + body.substr(1);
    Answer a = client->Send("POST", "/v1/accounts", body);
    EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body.dump();
    if (c.status == 201) {
      Answer p = client->Get("/v1/me/profile", a.body.value("ticket", ""));
      EXPECT_EQ(p.body.value("name", ""), c.storedName) << c.what;
      // An account without a score is not on the board, so this post is what lets the final check
      // find the name there.
      ASSERT_EQ(Post(a.body.value("ticket", ""), 3).status, 200) << c.what;
    } else {
      EXPECT_TRUE(a.body.contains("error")) << c.what;
    }
  }
  // The tables are all there and every stored name came back as it went in.
  Answer board = client->Get("/v1/leaderboard?max=100");
  ASSERT_EQ(board.status, 200);
  // The three accounts all score 3, so a set is used to compare the names without depending on how
  // the tie falls.
  std::set<std::string> names;
  for (const json& e : board.body["entries"]) names.insert(e["name"].get<std::string>());
  EXPECT_EQ(names, (std::set<std::string>{quoteName, keywordName, percentName}));
  EXPECT_EQ(client->Get("/v1/health").status, 200);
}

TEST_P(BoardApi, ExpiredTicketsAreRefusedAndANewSessionWorks) {
  board::BoardSettings s = TestSettings(db);
  // The first post must arrive within this second. The pause of 2.1 seconds then leaves more than
  // a full second beyond the ticket's life, so rounding to whole seconds cannot keep it valid.
  s.ticketSeconds = 1;
  server.reset();
  Launch(s);
  std::string secret = NewSecret();
  auto [id, ticket] = client->Register("Shortlived", secret);
  EXPECT_EQ(Post(ticket, 3).status, 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  Answer late = Post(ticket, 3);
  EXPECT_EQ(late.status, 401);
  // Differs from the "unauthorized" given for an unknown ticket, so a client can tell that logging
  // in again with the same secret will help.
  EXPECT_EQ(late.body.value("error", ""), "ticket_expired");
  Answer session = client->Send("POST", "/v1/sessions", json{{"id", id}, {"secret", secret}});
  ASSERT_EQ(session.status, 200);
  EXPECT_EQ(Post(session.body.value("ticket", ""), 3).status, 200);
}

TEST_P(BoardApi, RateLimitsPerAddressAndPerAccount) {
  board::BoardSettings s = TestSettings(db);
  // At 0.01 a second a token takes 100 seconds to come back, so during the test the burst alone
  // decides how many requests pass. The same holds for the address and login limits below.
  s.accountRate = 0.01;
  s.accountBurst = 3;
  server.reset();
  Launch(s);
  auto [a, ticketA] = client->Register("A");
  auto [b, ticketB] = client->Register("B");
  // Posts 0, 1 and 2 and uses up the burst of 3. The fourth post is refused before it counts,
  // which is why the stored best is still 2.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Post(ticketA, i).status, 200) << i;
  Answer over = Post(ticketA, 3);
  EXPECT_EQ(over.status, 429);
  EXPECT_EQ(over.body.value("error", ""), "rate_limited");
  EXPECT_EQ(Post(ticketB, 1).status, 200);  // another account keeps its own allowance
  EXPECT_EQ(client->Get("/v1/me/stats", ticketA).body, (json{{"rating", 2}}));  // reads go on

  // A rate of 0 turns a limiter off, so each stage measures one limit by itself.
  s.accountRate = 0;
  s.addressRate = 0.01;
  s.addressBurst = 5;
  server.reset();
  Launch(s);
  // Of 8 requests the first 5 spend the burst and the other 3 are refused. The health path counts
  // against the address like the rest.
  int answered = 0;
  int limited = 0;
  for (int i = 0; i < 8; ++i) {
    int status = client->Get("/v1/health").status;
    answered += status == 200;
    limited += status == 429;
  }
  EXPECT_EQ(answered, 5);
  EXPECT_EQ(limited, 3);

  s.addressRate = 0;
  s.loginRate = 0.01;
  s.loginBurst = 2;
  server.reset();
  Launch(s);
  // Two registrations spend the login burst of 2, so the third gets 429. The board read after it
  // still passes, as reads do not draw on this limit.
  client->Register("C");
  client->Register("D");
  EXPECT_EQ(
      client->Send("POST", "/v1/accounts", json{{"secret", NewSecret()}, {"name", "E"}}).status,
      429);
  EXPECT_EQ(client->Get("/v1/leaderboard").status, 200);
}

TEST_P(BoardApi, TellsTheTimeInTheCalendarsForm) {
  Answer a = client->Get("/v1/time");
  ASSERT_EQ(a.status, 200);
  std::string t = a.body.value("datetime", "");
  // Asks for exactly six digits of fraction and a written-out +00:00 offset, not a "Z".
  EXPECT_TRUE(
      std::regex_match(t, std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{6}\+00:00)")))
      << t;
  // The argument is microseconds since 1970. The second value falls on the leap day of a century
  // year and has a fraction of 1, which must be padded to 000001.
  EXPECT_EQ(board::FormatUtcTime(1767225600123456), "2026-01-01T00:00:00.123456+00:00");
  EXPECT_EQ(board::FormatUtcTime(951782400000001), "2000-02-29T00:00:00.000001+00:00");
}

// Eight threads send 20 posts each, 160 in all, while the others write to the same tables. Each
// post must be answered with 200, so a lock conflict between writers may slow a request but not
// fail it.
TEST_P(BoardApi, ManyWritersAtOnceLoseNoPost) {
  constexpr int PLAYERS = 8;
  std::vector<std::string> tickets;
  for (int i = 0; i < PLAYERS; ++i)
    tickets.push_back(client->Register("W" + std::to_string(i)).second);
  std::vector<std::thread> writers;
  for (int i = 0; i < PLAYERS; ++i) {
    writers.emplace_back([&, i] {
      // Each thread has a client of its own, so no connection is shared between threads.
      Client own(server->url());
      for (int r = 1; r <= 20; ++r)
        EXPECT_EQ(own.Send("POST", "/v1/me/stats", json{{"rating", r * (i + 1)}, {"seconds", 600}},
                           tickets[i])
                      .status,
                  200);
    });
  }
  // The reads below must wait for the last post. Player i sends multiples of i + 1 up to 20 times
  // that, so W0 ends at 20 and W7 at 160; a different number means a lost or misplaced write.
  for (auto& w : writers) w.join();
  for (int i = 0; i < PLAYERS; ++i)
    EXPECT_EQ(client->Get("/v1/me/stats", tickets[i]).body, (json{{"rating", 20 * (i + 1)}}));
}

// TEST_P only defines the cases; without an instantiation of the suite none of them would run.
BOARD_BACKENDS(BoardApi);

}  // namespace
}  // namespace board_test
