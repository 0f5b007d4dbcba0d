/*
 * Registers the install with the board, logs it in and carries its later calls: rename, profile,
 * scores and the table. Start begins one account flow a run; the registration's answer leads to a
 * login, and the login's answer stores the ticket that Request adds to later calls. The session is
 * shared by all instances and outlives them, so callbacks reach a component through a Ref or
 * Instance and check it first. Calls that need the ticket go through TicketedRequest, which turns
 * to Relogin when the board refuses it. A board asked for before the login lands is remembered in
 * showWhenLoggedIn_, and the login's outcome shows the table or the offline notice.
 */
#include "services/playfab_manager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/single_instance.h"
#include "platform/device/application.h"
#include "platform/device/secure_random.h"
#include "platform/net/http_client.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "services/ui_leaderboard_item.h"

using nlohmann::json;

namespace {

// The session lives for the run and is shared by every scene (the battle's poster asks it).
struct Session {
  // Empty means logged out: IsClientLoggedIn tests nothing else, and Request then sends no
  // Authorization header.
  std::string ticket;
  // True from the sending of a registration or login until its answer; meanwhile ShowLeaderboard
  // waits instead of going offline.
  bool loginPending = false;
  bool accountFlowStarted = false;
  /// Calls whose ticket ran out, waiting for the new session (true: it was opened).
  std::vector<std::function<void(bool)>> reloginWaiters;
};
Session session;

// A body with error "x" and message "y" gives "x: y". Without a string message, a positive status
// gives "HTTP status 500" or the like, and 0 or -1 gives the body, where Request puts the
// transport's error if nothing else came.
std::string ErrorText(long status, const std::string& body) {
  // The last argument turns exceptions off: text that is not JSON gives a discarded value, for
  // which is_object() is false.
  json j = json::parse(body, nullptr, false);
  if (j.is_object() && j.contains("message") && j["message"].is_string())
    return j.value("error", std::string("error")) + ": " + j["message"].get<std::string>();
  return status > 0 ? "HTTP status " + std::to_string(status) : body;
}

// "abc@host" gives "abc". Without an '@' find returns npos and the whole text is kept, so an empty
// email gives the empty id that Relogin tests for.
std::string AccountIdOfEmail(const std::string& email) {
  return email.substr(0, email.find('@'));
}

/// The install's secret, made on first need and kept in the preferences.
std::string InstallSecret() {
  std::string secret = PlayerPrefs::GetString("Secret");
  // Two hex characters a byte make 64 for a complete secret; a stored value of any other length is
  // replaced.
  if (secret.size() == 2 * PlayFabManager::SECRET_BYTES) return secret;
  secret = SecureRandom::Hex(PlayFabManager::SECRET_BYTES);
  // A failed draw is not stored, so a later call tries again.
  if (secret.empty()) return secret;
  PlayerPrefs::SetString("Secret", secret);
  // Saved before the registration is sent: if the run ends before the answer, the secret the
  // account may have been made with is still here.
  PlayerPrefs::Save();
  return secret;
}

/// The error code of a failed answer's body ({"error": code, ...}), empty when there is none.
std::string ErrorCode(const std::string& body) {
  json j = json::parse(body, nullptr, false);
  return j.is_object() && j.contains("error") && j["error"].is_string()
             ? j["error"].get<std::string>()
             : std::string();
}

}  // namespace

int PlayFabManager::LoginMode() {
  return PlayerPrefs::GetInt("LOGIN_TYPE", 0);
}

void PlayFabManager::SetLoginMode(int mode) {
  PlayerPrefs::SetInt("LOGIN_TYPE", mode);
  PlayerPrefs::Save();
}

bool PlayFabManager::IsClientLoggedIn() {
  return !session.ticket.empty();
}

// The fresh Session also clears accountFlowStarted, so the next Start runs the account flow again;
// the preferences stay, and with them the stored identity.
void PlayFabManager::ResetSession() {
  session = Session{};
  leaderboardItems.clear();
}

void PlayFabManager::Awake() {
  ClaimSingleInstance(Instance, this);
}

void PlayFabManager::OnDestroy() {
  // Only the component that holds the slot empties it; a duplicate being destroyed must not take
  // the live one away.
  if (Instance.get() == this) Instance = Ref<PlayFabManager>();
}

void PlayFabManager::Start() {
  if (Instance.get() != this) return;
  // An earlier scene may already have logged in, so the buttons follow the session and not a fixed
  // first state.
  AfterLoginSteps(IsClientLoggedIn());
  CollectRows();
  // One account flow a run, whichever scene starts first.
  if (!session.accountFlowStarted) {
    session.accountFlowStarted = true;
    // On a fresh install both steps run: the registration is sent, LoginWithEmail finds no stored
    // email and returns, and the registration's answer logs in later. Once "Registered" is stored
    // only the login runs.
    if (!PlayerPrefs::HasKey("Registered")) ValidateNewAccountCreation();
    if (LoginMode() == 0) LoginWithEmail(true);
  }
  inputNameLimit = NAME_LIMIT;
}

// The order counts: ContinueSignUp sends the stored name and the playerID which the two calls
// before it have just made.
void PlayFabManager::ValidateNewAccountCreation() {
  GeneratePlayerName();
  GeneratePlayerID();
  ContinueSignUp();
}

void PlayFabManager::GeneratePlayerName() {
  // Gives 100 to 9998, so the name has 9 or 10 characters ("PLAYER100", "PLAYER9998"). A fifth
  // digit would go over NAME_LIMIT, and IsValidName would refuse the name.
  int number = 100 + static_cast<int>(SecureRandom::Below(9998 - 100 + 1));
  PlayerPrefs::SetString("PlayerName", "PLAYER" + std::to_string(number));
}

void PlayFabManager::GeneratePlayerID() {
  const std::string alphabet = ID_ALPHABET;
  // 10 plus 0 to 4: an id of 10 to 14 characters.
  size_t length = 10 + SecureRandom::Below(14 - 10 + 1);
  playerID.clear();
  for (size_t i = 0; i < length; ++i)
    playerID += alphabet[SecureRandom::Below(static_cast<uint32_t>(alphabet.size()))];
}

// The status passed to done is 0 without a board address, -1 when the request failed without any
// HTTP status, and the HTTP status otherwise.
void PlayFabManager::Request(const std::string& method, const std::string& path,
                             const std::string& body,
                             std::function<void(long, const std::string&)> done) {
  if (boardUrl.empty()) {
    // Here done runs before Request returns. Callers therefore set loginPending before the call;
    // set after it, the flag would stay true with no answer left to clear it.
    done(0, "no board address");
    return;
  }
  HttpClient::Headers headers = {"Accept: application/json"};
  if (!body.empty()) headers.push_back("Content-Type: application/json");
  if (!session.ticket.empty()) headers.push_back("Authorization: Bearer " + session.ticket);
  HttpClient::Send(method, boardUrl + path, body, headers, REQUEST_TIMEOUT,
                   [done = std::move(done)](const HttpResponse& r) {
                     if (r.ok())
                       done(r.status, r.body);
                     else
                       done(r.status > 0 ? r.status : -1, r.body.empty() ? r.error : r.body);
                   });
}

bool PlayFabManager::IsValidName(const std::string& name) {
  // A name that cleaning would change is refused, not quietly altered, so the player gets exactly
  // the name typed or none.
  int count = InputField::CharacterCount(name);
  return count >= 1 && count <= NAME_LIMIT && InputField::CleanText(name) == name &&
         name.find_first_not_of(' ') != std::string::npos;
}

void PlayFabManager::TicketedRequest(const std::string& method, const std::string& path,
                                     const std::string& body,
                                     std::function<void(long, const std::string&)> done) {
  // Kept to compare when the answer comes: a different ticket by then means the session was
  // renewed while this call was on its way.
  std::string sent = session.ticket;
  Request(method, path, body,
          [method, path, body, sent, done = std::move(done)](long status, const std::string& text) {
            // Only a 401 with one of the two codes below leads to a new login; every other answer,
            // good or bad, goes straight to done.
            std::string code = status == 401 ? ErrorCode(text) : "";
            if (code != "ticket_expired" && code != "unauthorized") {
              done(status, text);
              return;
            }
            // The ticket ran out (or the board forgot it): one new session, one more try.
            Log::Info("Ticket refused (", code, "): logging in again");
            // The repeat uses Request and not TicketedRequest, so a second refusal ends at done
            // instead of starting a loop of logins.
            auto again = [method, path, body, status, text, done](bool loggedIn) {
              if (loggedIn)
                Request(method, path, body, done);
              else
                done(status, text);
            };
            // Say two calls went out with ticket A and both are refused. The first renews it to B;
            // the second then sees B, not A, and only repeats itself. If the renewal is still
            // under way the ticket is empty, and Relogin adds the call to the waiting ones.
            if (!session.ticket.empty() && session.ticket != sent)
              again(true);  // another call already opened the new session
            else
              Relogin(again);
          });
}

void PlayFabManager::Relogin(std::function<void(bool loggedIn)> then) {
  session.reloginWaiters.push_back(std::move(then));
  if (session.reloginWaiters.size() > 1) return;  // one login answers every waiting call
  auto finish = [](bool loggedIn) {
    // The list is taken out before any waiter runs: one that calls Relogin again then finds it
    // empty and starts a login of its own, without changing the vector being walked.
    std::vector<std::function<void(bool)>> waiters = std::move(session.reloginWaiters);
    session.reloginWaiters.clear();
    for (auto& w : waiters) w(loggedIn);
  };
  std::string id = AccountIdOfEmail(PlayerPrefs::GetString("Email"));
  std::string secret = PlayerPrefs::GetString("Secret");
  // Cleared before the request, so the login goes out without the refused ticket and calls refused
  // meanwhile join the waiters.
  session.ticket.clear();
  if (id.empty() || secret.empty()) {
    Log::Warning("No stored account to log in again with");
    // The waiters must be answered on this path too: each then hands its first answer to done, and
    // the list is empty for the next login.
    finish(false);
    return;
  }
  session.loginPending = true;
  json body = {{"id", id}, {"secret", secret}};
  Request("POST", "/v1/sessions", body.dump(), [finish](long status, const std::string& text) {
    session.loginPending = false;
    json j = json::parse(text, nullptr, false);
    if (status != 200 || !j.is_object() || !j.contains("ticket") || !j["ticket"].is_string()) {
      Log::Warning("Logging in again failed: ", ErrorText(status, text));
      PlayFabManager* m = Instance.get();
      // The old ticket is gone and no new one came, so the buttons return to their logged-out
      // state.
      if (m) m->AfterLoginSteps(false);
      if (m && m->showWhenLoggedIn_) m->ShowOffline();
      finish(false);
      return;
    }
    // Stored before finish(true), because the waiting calls repeat through Request, which reads
    // the ticket from here.
    session.ticket = j["ticket"].get<std::string>();
    Log::Info("Logged in again");
    // A board asked for meanwhile waited for this session.
    if (PlayFabManager* m = Instance.get(); m && m->showWhenLoggedIn_) m->ShowLeaderboard();
    finish(true);
  });
}

void PlayFabManager::ContinueSignUp() {
  std::string name = PlayerPrefs::GetString("PlayerName");
  std::string secret = InstallSecret();
  if (secret.empty()) return;  // without a secret there is no account to make this run
  json body = {{"id", playerID},
               {"secret", secret},
               {"name", name},
               {"locale", Application::systemLocale()}};
  Ref<PlayFabManager> self = this;
  session.loginPending = true;
  Request("POST", "/v1/accounts", body.dump(), [self, name](long status, const std::string& text) {
    session.loginPending = false;
    json j = json::parse(text, nullptr, false);
    if (status != 201 || !j.is_object() || !j.contains("id") || !j["id"].is_string()) {
      Log::Warning("Registration failed: ", ErrorText(status, text));
      // When the component that registered is gone, the current one may be waiting for the board
      // and has to be told.
      PlayFabManager* m = self ? self.get() : Instance.get();
      if (m && m->showWhenLoggedIn_) m->ShowOffline();
      return;  // "Registered" stays absent: the next start registers again
    }
    // The id comes from the answer, not from playerID, so later logins use the one the board
    // confirmed.
    std::string id = j["id"].get<std::string>();
    Log::Info("Got PlayFabID: ", id);
    // The address only carries the id: AccountIdOfEmail cuts the domain off again before each
    // login.
    PlayerPrefs::SetString("Email", id + "@" + EMAIL_DOMAIN);
    // The account and its name exist from this answer on: a later failure elsewhere must not
    // make the next start register a second account.
    PlayerPrefs::SetInt("Registered", 1);
    PlayerPrefs::Save();
    Log::Info("Title Display name updated successfully");
    Log::Info("Data updated successfull ");
    if (PlayFabManager* m = self.get()) {
      m->inputName = name;
      m->LoginWithEmail(true);
    } else if (Instance) {
      Instance->LoginWithEmail(true);
    }
  });
}

void PlayFabManager::LoginWithEmail(bool firstTime) {
  SetLoginMode(0);
  std::string email;
  std::string secret;
  if (firstTime && PlayerPrefs::HasKey("Email")) {
    email = PlayerPrefs::GetString("Email");
    secret = PlayerPrefs::GetString("Secret");
    inputName = PlayerPrefs::GetString("PlayerName");
    Log::Info("Login: ", email);
  }
  if (email.empty() || secret.empty()) {
    // Nothing stored yet (the registration's answer logs in): no request with empty
    // credentials, which would only spend the address's login allowance.
    Log::Info("Email or Password isn't correct ", "no stored account");
    // While a registration is pending the board goes on waiting, since that answer logs in. With
    // nothing pending no answer would end the loading sign, so it goes offline now.
    if (showWhenLoggedIn_ && !session.loginPending) ShowOffline();
    return;
  }
  session.loginPending = true;
  json body = {{"id", AccountIdOfEmail(email)}, {"secret", secret}};
  Ref<PlayFabManager> self = this;
  Request("POST", "/v1/sessions", body.dump(), [self, email](long status, const std::string& text) {
    session.loginPending = false;
    json j = json::parse(text, nullptr, false);
    PlayFabManager* m = self.get();
    if (status != 200 || !j.is_object() || !j.contains("ticket") || !j["ticket"].is_string()) {
      Log::Warning("Email or Password isn't correct ", ErrorText(status, text));
      if (m && m->showWhenLoggedIn_) m->ShowOffline();
      return;
    }
    // The ticket and preferences belong to the run, so they are stored even if the component that
    // asked is gone; the current Instance, if any, then does the steps on screen.
    session.ticket = j["ticket"].get<std::string>();
    std::string id = j.value("id", AccountIdOfEmail(email));
    Log::Info("Got PlayFabID: ", id);
    PlayerPrefs::SetString("Email", email);
    // FillRows compares this id with each entry's to mark the player's own row.
    PlayerPrefs::SetString("id", id);
    PlayerPrefs::Save();
    Log::Info(j.value("created", false) ? "new account" : "existing account");
    if (!m) m = Instance.get();
    if (!m) return;
    m->GetCountryCode(id);
    m->AfterLoginSteps(true);
    if (m->showWhenLoggedIn_) m->ShowLeaderboard();
  });
}

void PlayFabManager::GetCountryCode(const std::string& playFabId) {
  (void)playFabId;  // the ticket names the account
  TicketedRequest("GET", "/v1/me/profile", "", [](long status, const std::string& text) {
    json j = json::parse(text, nullptr, false);
    // A failed read leaves the stored countryCode as it was; only a good answer without a country
    // deletes it.
    if (status != 200 || !j.is_object()) {
      Log::Error("Profile not read: ", ErrorText(status, text));
      return;
    }
    std::string code = j.contains("country") && j["country"].is_string() ? j["country"] : "";
    if (code.empty()) {
      // No known location: no country, the default flag.
      Log::Info("The player's country is not known");
      PlayerPrefs::DeleteKey("countryCode");
    } else {
      Log::Info("The player's country is: ", code);
      PlayerPrefs::SetString("countryCode", code);
    }
  });
}

void PlayFabManager::AfterLoginSteps(bool login) {
  for (Ref<Button>& b : loginItems)
    if (Button* button = b.get()) button->interactable = login;
  for (Ref<Button>& b : logoutItems)
    if (Button* button = b.get()) button->interactable = !login;
}

void PlayFabManager::UpdateName(const std::string& unused) {
  (void)unused;
  // Copied because inputName can change before the answer comes; the callback must store the name
  // that was sent.
  std::string name = inputName;
  if (!IsValidName(name) || !IsClientLoggedIn()) {
    Log::Info("Title Display name updated error ",
              IsClientLoggedIn() ? "InvalidParams" : "NotLoggedIn");
    OnNameUpdated(false);
    return;
  }
  SetVisible(loaderName, true);
  Ref<PlayFabManager> self = this;
  TicketedRequest("PUT", "/v1/me/name", json{{"name", name}}.dump(),
                  [self, name](long status, const std::string& text) {
                    bool ok = status == 200;
                    if (ok) {
                      Log::Info("Title Display name updated successfully");
                      PlayerPrefs::SetString("PlayerName", name);
                      Log::Info("Data updated successfull ");
                      PlayerPrefs::SetInt("Registered", 1);
                      PlayerPrefs::Save();
                    } else {
                      Log::Info("Title Display name updated error ", ErrorText(status, text));
                      Log::Info("Data updated error ", ErrorText(status, text));
                    }
                    // Hiding the loader needs the component, but the event is static, so listeners
                    // hear the outcome even when the component is gone.
                    if (PlayFabManager* m = self.get()) m->SetVisible(m->loaderName, false);
                    OnNameUpdated(ok);
                  });
}

void PlayFabManager::PostRating(int score, float seconds) {
  if (!IsClientLoggedIn()) return;
  // The board takes whole seconds; a started second counts, so a short battle keeps its score.
  int wholeSeconds = static_cast<int>(std::ceil(std::clamp(seconds, 0.0f, 86400.0f)));
  // A battle of 12.1 seconds is sent as 13, a negative time as 0, and anything above 86400 as
  // 86400.
  json body = {{"rating", score}, {"seconds", wholeSeconds}};
  TicketedRequest("POST", "/v1/me/stats", body.dump(), [](long status, const std::string& text) {
    if (status == 200)
      Log::Info("Score Posted");
    else
      Log::Error("Score not posted: ", ErrorText(status, text));
  });
}

void PlayFabManager::CollectRows() {
  // Emptied first, so collecting again does not list the same rows twice.
  lstLeader.clear();
  if (GameObject* panel = leaderboardPanel.get())
    for (UILeaderboardItem* item : panel->GetComponentsInChildren<UILeaderboardItem>(true))
      lstLeader.emplace_back(item);
}

// An empty reference is skipped, so a scene may leave out any of these objects.
void PlayFabManager::SetVisible(const Ref<GameObject>& object, bool visible) {
  if (GameObject* o = object.get()) o->SetActive(visible);
}

void PlayFabManager::ShowOffline() {
  // The request for the board ends here; left set, a later login would open the panel unasked.
  showWhenLoggedIn_ = false;
  SetVisible(loadingLeaderboard, false);
  SetVisible(leaderboardPanel, false);  // no rows that look like a real, empty board
  SetVisible(offlineNotice, true);
  OnLeaderboardShown(false);
}

void PlayFabManager::ShowLeaderboard() {
  SetVisible(leaderboardPanel, true);
  SetVisible(offlineNotice, false);
  SetVisible(loadingLeaderboard, true);
  if (!IsClientLoggedIn()) {
    // A login on its way shows the board when it lands; with none the board is offline.
    showWhenLoggedIn_ = true;
    if (!session.loginPending) ShowOffline();
    return;
  }
  // Cleared before the fetch: if the ticket is refused, Relogin's answer would otherwise call
  // ShowLeaderboard as well as repeat this request, and the board would be read twice.
  showWhenLoggedIn_ = false;
  Ref<PlayFabManager> self = this;
  std::string path = "/v1/leaderboard?stat=rating&start=0&max=" + std::to_string(LEADERBOARD_MAX);
  TicketedRequest("GET", path, "", [self](long status, const std::string& text) {
    PlayFabManager* m = self.get();
    if (!m) return;
    json j = json::parse(text, nullptr, false);
    if (status != 200 || !j.is_object() || !j.contains("entries") || !j["entries"].is_array()) {
      Log::Warning(ErrorText(status, text));
      m->ShowOffline();
      return;
    }
    // Replaced only once the answer has passed the checks, so a failed fetch keeps the last
    // entries.
    leaderboardItems.clear();
    for (const json& e : j["entries"]) {
      if (!e.is_object()) continue;
      LeaderboardEntry entry;
      // A missing field takes the default given here, so an incomplete entry still gets its row.
      entry.position = e.value("position", 0);
      entry.playFabId = e.value("id", std::string());
      entry.displayName = e.value("name", std::string());
      entry.statValue = e.value("score", 0);
      entry.countryCode = e.value("country", std::string());
      leaderboardItems.push_back(std::move(entry));
    }
    Log::Info(" Leaderboard count ", leaderboardItems.size());
    m->FillRows();
    m->SetVisible(m->loadingLeaderboard, false);
    OnLeaderboardShown(true);
  });
}

void PlayFabManager::FillRows() {
  // The rows may not have been there when Start collected them, so an empty list is looked up
  // again.
  if (lstLeader.empty()) CollectRows();
  // Empty before the first login. The test for it below keeps an entry without an id from being
  // marked as the player's own.
  std::string ownId = PlayerPrefs::GetString("id");
  // Shared by both loops: with 3 entries and 5 rows, the first fills rows 0 to 2 and the second
  // gives rows 3 and 4 the placeholder ranks 4 and 5.
  size_t r = 0;
  // More entries than rows: only the rows that exist are filled.
  for (; r < leaderboardItems.size() && r < lstLeader.size(); ++r) {
    const LeaderboardEntry& e = leaderboardItems[r];
    if (UILeaderboardItem* row = lstLeader[r].get())
      row->AssignValues(e.countryCode, e.position + 1,
                        e.displayName.empty() ? "Player" : e.displayName,
                        std::to_string(e.statValue), !ownId.empty() && e.playFabId == ownId);
  }
  // The rows left over are overwritten, or names from a longer earlier fetch would stay in them.
  for (; r < lstLeader.size(); ++r) {
    UILeaderboardItem* row = lstLeader[r].get();
    if (!row) continue;
    row->AssignValues("0", static_cast<int>(r) + 1, "Player", "0", false);
    if (Image* flag = row->countryFlag.get()) flag->sprite = defaultAvatar;
  }
}
