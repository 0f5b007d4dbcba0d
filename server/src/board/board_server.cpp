/*
 * Answers the board's HTTP requests: registration, login, renaming, posting a battle's rating and
 * reading the ranking. Start prepares hashing, the database and the routes, then binds the port
 * and gives the accept loop a thread of its own; Stop ends that loop before the database closes. A
 * request first passes the per-address limit, then its handler checks what it needs of ticket and
 * body; a helper that fails has already written the error answer, so the handler just returns.
 * Handlers run on several worker threads and share one Impl. Rename and PostStats tell its
 * TopCache about a change after their database write, not before.
 */
#include "board/board_server.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>

#include "board/board_storage.h"
#include "board/country_lookup.h"
#include "board/credentials.h"
#include "board/input_rules.h"
#include "board/rate_limiter.h"

namespace board {

namespace {

using nlohmann::json;

// Bodies above this are refused with 413.
constexpr size_t MAX_BODY = 16 * 1024;
// Request bodies are flat objects; anything nested deeper is refused before parsing.
constexpr int MAX_JSON_DEPTH = 8;
// Upper bound of the leaderboard's max parameter. The 400 message in Leaderboard spells the number
// out, so both have to change together.
constexpr int64_t MAX_BOARD_ROWS = 100;
constexpr int64_t MAX_RATING = 2147483647;
// Authorize refuses a ticket of another length without asking the database, so this must equal the
// length Credentials::NewTicket produces, or every login would yield an unusable ticket.
constexpr size_t TICKET_LENGTH = 43;
// Must lie in the range IsValidAccountId accepts: OpenSession does not look up an id that fails
// that check, so the account could not log in again.
constexpr size_t GENERATED_ID_LENGTH = 14;

// Wall-clock Unix seconds. Ticket expiry and the time a rating was reached are stored in the
// database and compared after a restart, which a steady clock's values would not allow.
int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void Reply(httplib::Response& res, int status, const json& body) {
  res.status = status;
  // Compact output. The replace handler turns ill-formed UTF-8 into the replacement character,
  // where the default handler would throw in the middle of an answer.
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void Fail(httplib::Response& res, int status, const char* code, const std::string& message) {
  Reply(res, status, json{{"error", code}, {"message", message}});
}

// Used for answers the HTTP library produces itself, where just a status is known. Handlers pass
// their own code to Fail, which can be finer, such as ticket_expired for a 401.
const char* CodeFor(int status) {
  switch (status) {
    case 400:
      return "bad_request";
    case 401:
      return "unauthorized";
    case 404:
      return "not_found";
    case 405:
      return "method_not_allowed";
    case 409:
      return "conflict";
    case 413:
      return "too_large";
    case 422:
      return "implausible_score";
    case 429:
      return "rate_limited";
    default:
      return status >= 500 ? "internal" : "error";
  }
}

// Deepest nesting of arrays and objects, counted outside strings.
int JsonDepth(const std::string& text) {
  // Example: {"a":["]"]} gives 2, because the bracket within the string is not counted. Unbalanced
  // text may drive depth below zero; that does no harm, as the parser rejects it afterwards.
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// The request's JSON object, or a 400 answer and nullopt.
std::optional<json> ReadObject(const httplib::Request& req, httplib::Response& res) {
  if (JsonDepth(req.body) > MAX_JSON_DEPTH) {
    Fail(res, 400, "bad_request", "the body nests too deep");
    return std::nullopt;
  }
  // The parser refuses ill-formed UTF-8 and raw control bytes, NUL among them.
  json body = json::parse(req.body, nullptr, false);
  // With exceptions turned off, a syntax error comes back as a discarded value. A valid array or
  // bare number is refused here too, so callers can use find and contains on an object.
  if (body.is_discarded() || !body.is_object()) {
    Fail(res, 400, "bad_request", "the body must be a JSON object");
    return std::nullopt;
  }
  return body;
}

// The named string field, or nullopt when it is missing or not a string.
std::optional<std::string> StringField(const json& body, const char* name) {
  auto it = body.find(name);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// The named whole number, or nullopt when it is missing, has a fraction or exponent, or does not
// fit int64_t. The parser stores non-negative integers as unsigned, so 9223372036854775808 arrives
// as a uint64_t and has to be refused before the cast, which would make it negative.
std::optional<int64_t> IntegerField(const json& body, const char* name) {
  auto it = body.find(name);
  if (it == body.end() || !it->is_number_integer()) return std::nullopt;
  if (it->is_number_unsigned()) {
    auto u = it->get<uint64_t>();
    if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  return it->get<int64_t>();
}

// A missing parameter gives the fallback, while a malformed or out-of-range one gives nullopt,
// which the caller answers with 400. Signs and spaces are refused, as each character must be a
// digit.
std::optional<int64_t> QueryInteger(const httplib::Request& req, const char* name, int64_t fallback,
                                    int64_t min, int64_t max) {
  if (!req.has_param(name)) return fallback;
  std::string text = req.get_param_value(name);
  // Ten digits reach at most 9999999999, so the multiplication below cannot overflow int64_t.
  if (text.empty() || text.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < min || value > max) return std::nullopt;
  return value;
}

// Splits at the last colon, so an IPv6 host keeps its own: "[::1]:8123" gives host "::1" and port
// 8123. The brackets are dropped because the socket calls want the bare address; url() puts them
// back. Host and port may already be overwritten when this returns false.
bool SplitListen(const std::string& listen, std::string& host, int& port) {
  size_t colon = listen.rfind(':');
  if (colon == std::string::npos) return false;
  host = listen.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  std::string digits = listen.substr(colon + 1);
  if (digits.empty() || digits.size() > 5) return false;
  port = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    port = port * 10 + (c - '0');
  }
  return port <= 65535 && !host.empty();
}

// The top of the board as last read, while no post or rename could have changed it: the
// leaderboard screen asks for the same rows again and again, and most posts land far below.
class TopCache {
 public:
  /// The answer's body for the top `max` rows, when it is still good.
  bool Get(int64_t max, std::string& body) {
    std::lock_guard lock(mutex_);
    // The stored body answers one row count exactly; a request for 10 rows is not cut out of a
    // cached 50.
    if (!valid_ || max != max_) return false;
    body = body_;
    return true;
  }
  // Take this before reading the database. If a change bumps the number during the read, Put sees
  // the difference and drops the rows.
  uint64_t Generation() {
    std::lock_guard lock(mutex_);
    return generation_;
  }
  /// Keeps rows read from the database, and their answer, when nothing changed since
  /// `generation` was taken.
  void Put(int64_t max, std::vector<BoardEntry> rows, std::string body, uint64_t generation) {
    std::lock_guard lock(mutex_);
    if (generation != generation_) return;
    rows_ = std::move(rows);
    body_ = std::move(body);
    max_ = max;
    valid_ = true;
  }
  /// An account's best became `best` (nullopt: its name changed).
  void Changed(const std::string& id, std::optional<int64_t> best) {
    std::lock_guard lock(mutex_);
    bool listed = false;
    // A listed account matters whatever its new score, since its row shows its name and score.
    for (const BoardEntry& e : rows_) listed = listed || e.id == id;
    // A list shorter than max_ has room for any rating. Otherwise the last row decides: if it has
    // 500, a post of 499 leaves the cache alone and 500 drops it. Equality counts because ties
    // reached in the same second are ordered by account id, so the newcomer may go ahead.
    bool entersTop = best && (static_cast<int64_t>(rows_.size()) < max_ ||
                              (!rows_.empty() && *best >= rows_.back().score));
    // With no valid rows held there is nothing to compare against, and a read may be under way, so
    // the generation moves for any change.
    if (!listed && !entersTop && valid_) return;
    ++generation_;
    valid_ = false;
  }

 private:
  std::mutex mutex_;
  // Counts invalidations, not posts; it is compared for equality with the value a reader took
  // earlier.
  uint64_t generation_ = 0;
  bool valid_ = false;
  int64_t max_ = 0;
  // Kept beside the finished body so that Changed can look up ids and the lowest listed score.
  std::vector<BoardEntry> rows_;
  std::string body_;
};

}  // namespace

std::string FormatUtcTime(int64_t unixMicroseconds) {
  int64_t seconds = unixMicroseconds / 1000000;
  int64_t micros = unixMicroseconds % 1000000;
  // Division truncates toward zero, so times before 1970 leave a negative remainder. For -1 this
  // turns 0 seconds and -1 microseconds into -1 and 999999, which prints as
  // 1969-12-31T23:59:59.999999.
  if (micros < 0) micros += 1000000, seconds -= 1;
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06lld+00:00", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<long long>(micros));
  return text;
}

// Everything a running board owns, shared by the worker threads. Routes captures its address, so
// it must stay in place while the server runs; the unique_ptr in BoardServer can move without
// moving it.
struct BoardServer::Impl {
  BoardSettings settings;
  std::unique_ptr<BoardStorage> storage;
  CountryLookup countries;
  RateLimiter addressLimit;
  RateLimiter loginLimit;
  RateLimiter accountLimit;
  HashCost cost;
  // Unknown ids are checked against this, so that a login for a missing account takes as long
  // as one with a wrong secret.
  std::string decoyHash;
  TopCache top;
  httplib::Server http;
  std::thread thread;
  std::string host;
  int port = 0;

  explicit Impl(const BoardSettings& s)
      : settings(s),
        countries(s.geoipDir),
        addressLimit(s.addressRate, s.addressBurst),
        loginLimit(s.loginRate, s.loginBurst),
        accountLimit(s.accountRate, s.accountBurst),
        cost{s.hashPasses, s.hashMemoryMiB << 20} {}

  // The account of the request's ticket, or a 401 answer and nullopt.
  std::optional<Account> Authorize(const httplib::Request& req, httplib::Response& res) {
    std::string header = req.get_header_value("Authorization");
    static constexpr std::string_view BEARER = "Bearer ";
    if (header.rfind(BEARER, 0) != 0) {
      Fail(res, 401, "unauthorized", "send Authorization: Bearer TICKET");
      return std::nullopt;
    }
    std::string ticket = header.substr(BEARER.size());
    // The database holds this derived key rather than the ticket, so the lookup and the comparison
    // below both work on keys.
    std::string key = Credentials::TicketKey(ticket);
    std::optional<std::pair<TicketRecord, Account>> session;
    if (ticket.size() == TICKET_LENGTH) session = storage->FindSession(key);
    if (!session || !Credentials::ConstantTimeEqual(session->first.key, key)) {
      Fail(res, 401, "unauthorized", "unknown ticket");
      return std::nullopt;
    }
    // A ticket is already dead in its expiry second, matching the <= in DeleteTicketsExpiredBy.
    // Once a login has purged the row, the same ticket is answered as unknown instead of expired.
    if (session->first.expires <= NowSeconds()) {
      Fail(res, 401, "ticket_expired", "the ticket has expired; open a new session");
      return std::nullopt;
    }
    return std::move(session->second);
  }

  // Called after the input checks, so that a malformed request does not use up the account's
  // allowance. On false the 429 answer is already written.
  bool AllowWrite(const Account& account, httplib::Response& res) {
    if (accountLimit.Allow(account.id)) return true;
    Fail(res, 429, "rate_limited", "too many writes for this account");
    return false;
  }

  // Stands before each secret hash or verification, the costly step of registration and login.
  // Both draw on the same allowance of the remote address.
  bool AllowLogin(const httplib::Request& req, httplib::Response& res) {
    if (loginLimit.Allow(req.remote_addr)) return true;
    Fail(res, 429, "rate_limited", "too many logins from this address");
    return false;
  }

  // The ticket itself leaves the server just once, in the answer; what is stored is its key with
  // the expiry time. The account must exist first, because tickets refer to accounts.
  std::string IssueTicket(const std::string& accountId) {
    std::string ticket = Credentials::NewTicket();
    storage->StoreTicket(TicketRecord{Credentials::TicketKey(ticket), accountId,
                                      NowSeconds() + settings.ticketSeconds});
    return ticket;
  }

  void CreateAccount(const httplib::Request& req, httplib::Response& res) {
    auto body = ReadObject(req, res);
    if (!body) return;
    auto secret = StringField(*body, "secret");
    auto name = StringField(*body, "name");
    std::string locale = StringField(*body, "locale").value_or("");
    std::optional<std::string> wantedId = StringField(*body, "id");
    if (!secret || !IsValidSecret(*secret))
      return Fail(res, 400, "bad_request", "secret: 32 to 256 printable ASCII characters");
    if (!name || !IsValidName(*name))
      return Fail(res, 400, "bad_request", "name: 1 to 10 characters, no control characters");
    if (locale.size() > 64) return Fail(res, 400, "bad_request", "locale: too long");
    // The contains test separates an absent id, for which one is generated, from one of the wrong
    // type: {"id": 5} is refused rather than silently replaced.
    if (body->contains("id") && (!wantedId || !IsValidAccountId(*wantedId)))
      return Fail(res, 400, "bad_request", "id: 10 to 32 letters and digits");
    if (!AllowLogin(req, res)) return;
    std::string hash = Credentials::HashSecret(*secret, cost);
    if (hash.empty()) return Fail(res, 500, "internal", "cannot hash the secret");
    Account account{wantedId.value_or(""), hash, *name,
                    countries.ForPlayer(req.remote_addr, locale)};
    int64_t now = NowSeconds();
    if (wantedId) {
      // The insert itself decides whether the id is free, so two simultaneous registrations of one
      // id cannot both succeed.
      if (!storage->CreateAccount(account, now))
        return Fail(res, 409, "conflict", "an account with this id exists");
    } else {
      bool created = false;
      // A generated id that is already taken makes CreateAccount return false, and another is
      // drawn, up to four in all.
      for (int attempt = 0; attempt < 4 && !created; ++attempt) {
        account.id = Credentials::RandomId(GENERATED_ID_LENGTH);
        created = storage->CreateAccount(account, now);
      }
      if (!created) return Fail(res, 500, "internal", "cannot find a free id");
    }
    Reply(res, 201, json{{"id", account.id}, {"ticket", IssueTicket(account.id)}});
  }

  void OpenSession(const httplib::Request& req, httplib::Response& res) {
    auto body = ReadObject(req, res);
    if (!body) return;
    auto id = StringField(*body, "id");
    auto secret = StringField(*body, "secret");
    if (!id || !secret) return Fail(res, 400, "bad_request", "send id and secret");
    if (!AllowLogin(req, res)) return;
    std::optional<Account> account;
    if (IsValidAccountId(*id)) account = storage->FindAccount(*id);
    // Verification runs even without an account, and both failures share one answer below, so
    // neither timing nor text is meant to tell whether the id exists.
    bool good = Credentials::VerifySecret(*secret, account ? account->secretHash : decoyHash);
    if (!account || !good) return Fail(res, 401, "unauthorized", "wrong id or secret");
    int64_t now = NowSeconds();
    // Expired tickets are cleared on successful logins; no timer does it.
    storage->DeleteTicketsExpiredBy(now);
    Reply(res, 200,
          json{{"id", account->id}, {"ticket", IssueTicket(account->id)}, {"created", false}});
  }

  void Rename(const httplib::Request& req, httplib::Response& res) {
    auto account = Authorize(req, res);
    if (!account) return;
    auto body = ReadObject(req, res);
    if (!body) return;
    auto name = StringField(*body, "name");
    if (!name || !IsValidName(*name))
      return Fail(res, 400, "bad_request", "name: 1 to 10 characters, no control characters");
    if (!AllowWrite(*account, res)) return;
    if (!storage->Rename(account->id, *name)) return Fail(res, 404, "not_found", "no account");
    // Must follow the database write. Done earlier, a reader could take the new generation, still
    // read the old name and cache it.
    top.Changed(account->id, std::nullopt);
    Reply(res, 200, json{{"name", *name}});
  }

  void Profile(const httplib::Request& req, httplib::Response& res) {
    auto account = Authorize(req, res);
    if (!account) return;
    Reply(res, 200,
          json{{"id", account->id}, {"name", account->name}, {"country", account->country}});
  }

  void PostStats(const httplib::Request& req, httplib::Response& res) {
    auto account = Authorize(req, res);
    if (!account) return;
    auto body = ReadObject(req, res);
    if (!body) return;
    // Both fields are required. Range and length are checked before the plausibility test, which
    // then sees non-negative, bounded numbers.
    auto rating = IntegerField(*body, "rating");
    auto seconds = IntegerField(*body, "seconds");
    if (!rating || !seconds || *rating < 0 || *rating > MAX_RATING || *seconds < 0 ||
        *seconds > MAX_BATTLE_SECONDS)
      return Fail(res, 400, "bad_request",
                  "rating: a whole number from 0; seconds: the battle's length, 0 to 86400");
    if (!IsPlausibleRating(*rating, *seconds, settings.maxKillsPerSecond))
      return Fail(res, 422, "implausible_score", "no battle of that length destroys so many");
    if (!AllowWrite(*account, res)) return;
    int64_t best = storage->PostRating(account->id, *rating, NowSeconds());
    // The best moved only when it is the posted rating.
    if (best == *rating) top.Changed(account->id, best);
    Reply(res, 200, json{{"rating", best}});
  }

  void Stats(const httplib::Request& req, httplib::Response& res) {
    auto account = Authorize(req, res);
    if (!account) return;
    // An account that has not posted yet has no row and reads as 0.
    Reply(res, 200, json{{"rating", storage->Rating(account->id).value_or(0)}});
  }

  void Leaderboard(const httplib::Request& req, httplib::Response& res) {
    std::string stat = req.has_param("stat") ? req.get_param_value("stat") : "rating";
    if (stat != "rating") return Fail(res, 404, "not_found", "no such statistic");
    auto start = QueryInteger(req, "start", 0, 0, 1000000000);
    auto max = QueryInteger(req, "max", 50, 1, MAX_BOARD_ROWS);
    if (!start || !max) return Fail(res, 400, "bad_request", "start: 0 or more; max: 1 to 100");
    std::string cached;
    // Only the board's first page is cached; pages with another start go to the database.
    if (*start == 0 && top.Get(*max, cached)) {
      res.status = 200;
      res.set_content(cached, "application/json");
      return;
    }
    // Has to come before the query, so that a change during it can be noticed in Put.
    uint64_t generation = top.Generation();
    std::vector<BoardEntry> rows = storage->Leaderboard(*start, *max);
    json entries = json::array();
    for (const BoardEntry& e : rows) {
      entries.push_back(json{{"position", e.position},
                             {"id", e.id},
                             {"name", e.name},
                             {"score", e.score},
                             {"country", e.country}});
    }
    Reply(res, 200, json{{"entries", std::move(entries)}});
    // Reply has just put the serialized answer in res.body, so the cache keeps the same bytes the
    // client gets. The rows can be moved because entries already holds copies.
    if (*start == 0) top.Put(*max, std::move(rows), res.body, generation);
  }

  void Routes() {
    using Req = const httplib::Request&;
    using Res = httplib::Response&;
    http.Post("/v1/accounts", [this](Req q, Res r) { CreateAccount(q, r); });
    http.Post("/v1/sessions", [this](Req q, Res r) { OpenSession(q, r); });
    http.Put("/v1/me/name", [this](Req q, Res r) { Rename(q, r); });
    http.Get("/v1/me/profile", [this](Req q, Res r) { Profile(q, r); });
    http.Post("/v1/me/stats", [this](Req q, Res r) { PostStats(q, r); });
    http.Get("/v1/me/stats", [this](Req q, Res r) { Stats(q, r); });
    http.Get("/v1/leaderboard", [this](Req q, Res r) { Leaderboard(q, r); });
    http.Get("/v1/time", [](Req, Res r) {
      auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
      Reply(r, 200, json{{"datetime", FormatUtcTime(micros)}});
    });
    http.Get("/v1/health", [](Req, Res r) { Reply(r, 200, json{{"status", "ok"}}); });

    // Runs ahead of routing, so the address limit covers unknown paths and the health check as
    // well.
    http.set_pre_routing_handler([this](Req q, Res r) {
      if (addressLimit.Allow(q.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
      Fail(r, 429, "rate_limited", "too many requests from this address");
      return httplib::Server::HandlerResponse::Handled;
    });
    // Answers the server library makes itself (no route, a body too large) carry JSON too.
    http.set_error_handler(httplib::Server::HandlerWithResponse([](Req, Res r) {
      // A body means a handler or the address limit has already explained the failure; that answer
      // is kept.
      if (!r.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
      Fail(r, r.status, CodeFor(r.status), "the board cannot answer this request");
      return httplib::Server::HandlerResponse::Handled;
    }));
    http.set_exception_handler([](Req, Res r, std::exception_ptr e) {
      // Handlers do not catch database errors; those end here. The reason goes to stderr and the
      // client gets a general message. Something thrown that is not a std::exception keeps this
      // default text.
      std::string what = "internal error";
      try {
        if (e) std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        what = ex.what();
      } catch (...) {
      }
      std::fprintf(stderr, "cannon-ridge-board: %s\n", what.c_str());
      Fail(r, 500, "internal", "the board could not answer");
    });
  }
};

BoardServer::BoardServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

BoardServer::~BoardServer() {
  Stop();
}

// The order matters: libsodium has to be ready before the decoy hash, and storage and routes
// before the first connection is accepted. Each early return destroys the half-built Impl before
// its thread exists.
std::unique_ptr<BoardServer> BoardServer::Start(const BoardSettings& settings, std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return nullptr;
  };
  if (!Credentials::Init()) return fail("libsodium cannot start");
  auto impl = std::make_unique<Impl>(settings);
  if (!SplitListen(settings.listen, impl->host, impl->port))
    return fail("listen address must be host:port, not " + settings.listen);
  try {
    impl->storage = BoardStorage::Open(settings.db, settings.connections);
  } catch (const SqlError& e) {
    return fail(e.what());
  }
  impl->decoyHash = Credentials::HashSecret(Credentials::NewTicket(), impl->cost);
  int threads = std::max(1, settings.threads);
  // The server calls this when it starts listening and takes ownership of the pool.
  impl->http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  impl->http.set_payload_max_length(MAX_BODY);
  // Headers and body go out in separate writes; without this the body waits for the
  // client's delayed acknowledgement, 40 ms a request.
  impl->http.set_tcp_nodelay(true);
  impl->http.set_keep_alive_max_count(100000);
  impl->http.set_keep_alive_timeout(3);
  impl->http.set_read_timeout(5);
  impl->http.set_write_timeout(5);
  impl->Routes();
  if (impl->port == 0) {
    // Stores the port the system picked, so that url() and port() report the real one instead of
    // 0.
    impl->port = impl->http.bind_to_any_port(impl->host);
    if (impl->port <= 0) return fail("cannot listen on " + settings.listen);
  } else if (!impl->http.bind_to_port(impl->host, impl->port)) {
    return fail("cannot listen on " + settings.listen);
  }
  // The thread uses the bare pointer because impl is moved into the BoardServer below; the object
  // it points to stays where it is.
  Impl* raw = impl.get();
  impl->thread = std::thread([raw] { raw->http.listen_after_bind(); });
  // A stop before the loop runs would be lost and leave it waiting on accept for ever.
  while (!impl->http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return std::unique_ptr<BoardServer>(new BoardServer(std::move(impl)));
}

// Joining waits for the accept loop, which shuts down its workers before it returns, so no handler
// still uses the storage when reset destroys it. A second call, such as the destructor's, finds
// impl_ empty and does nothing.
void BoardServer::Stop() {
  if (!impl_) return;
  impl_->http.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_.reset();
}

std::string BoardServer::url() const {
  if (!impl_) return {};
  bool v6 = impl_->host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + impl_->host + "]" : impl_->host) + ":" +
         std::to_string(impl_->port);
}

int BoardServer::port() const {
  return impl_ ? impl_->port : 0;
}

}  // namespace board
