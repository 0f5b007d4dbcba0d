// The board account and the leaderboard view against a real board service on loopback.
#include "services/playfab_manager.h"

#include <gtest/gtest.h>

#include <board/board_server.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <regex>
#include <thread>

#include "battle/hud/end_panel_fixture.h"
#include "menus/leaderboard_ui.h"
#include "platform/input/input_script.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/ui_leaderboard_item.h"
#include "support/test_game.h"

namespace {

// Port 0 lets the system pick a free port, so the address has to be taken from url() afterwards.
// The accounts live in the database file in dir, so a server started again on the same folder
// still knows them. The result is null when the start fails; callers check it before use.
std::unique_ptr<board::BoardServer> StartBoard(const TempDir& dir, int64_t ticketSeconds = 3600) {
  board::BoardSettings s;
  s.ticketSeconds = ticketSeconds;
  s.listen = "127.0.0.1:0";
  s.db = dir.file("board.sqlite");
  s.addressRate = 0;  // every test install shares one address
  // The login and account limits are set far above what a test sends, so that no reply is a
  // refusal for asking too often.
  s.loginRate = 1000;
  s.loginBurst = 1000;
  s.accountRate = 1000;
  s.accountBurst = 1000;
  s.hashMemoryMiB = 1;
  s.threads = 4;
  std::string error;
  auto server = board::BoardServer::Start(s, &error);
  EXPECT_TRUE(server) << error;
  return server;
}

/// Runs frames until done() holds or ten real seconds pass; the replies come on real threads.
bool RunUntil(TestGame& game, const std::function<bool()>& done) {
  // The deadline uses the real clock, because game time advances by frames and says nothing about
  // how long a reply takes. The short sleep in the loop gives the network threads time to work
  // between frames.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    game.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// False for an empty or destroyed reference, and also for an object that is on but sits under an
// inactive parent.
bool Active(const Ref<GameObject>& go) {
  return go && go->activeInHierarchy();
}

// A client in a test game talks to a server that belongs to the fixture. Install can be called
// several times in one test to act as several players on the same board, because the server and
// its database stay while the game and its stored preferences are replaced.
class BoardClientTest : public ::testing::Test {
 protected:
  // Declared before the server so that it is destroyed after it: the folder must outlive the
  // server that has its database open.
  TempDir boardDir;
  std::unique_ptr<board::BoardServer> server;
  std::unique_ptr<TestGame> game;

  void SetUp() override { StartServer(3600); }
  // The game ends first, so no client is left running when the static address is cleared for the
  // next test.
  void TearDown() override {
    game.reset();
    PlayFabManager::boardUrl.clear();
  }
  // The old server is closed before another opens the same database. The new one may listen on
  // another port, so the address is set again. A game that is already running should be
  // reinstalled after this call.
  void StartServer(int64_t ticketSeconds) {
    server.reset();
    server = StartBoard(boardDir, ticketSeconds);
    ASSERT_TRUE(server);
    PlayFabManager::boardUrl = server->url();
  }

  /// A new install (fresh data folder) in the hangar, logged in.
  void Install() {
    game.reset();
    game = std::make_unique<TestGame>();
    game->Load("Hangar");
    ASSERT_TRUE(RunUntil(*game, [] { return PlayFabManager::IsClientLoggedIn(); }));
  }

  // The capture starts before the post so that a quick reply is not missed. Waiting for either
  // outcome lets a refused score fail at once with the whole log, where waiting for success alone
  // would use up the ten seconds.
  void Post(int score, float seconds) {
    LogCapture log;
    PlayFabManager::PostRating(score, seconds);
    ASSERT_TRUE(RunUntil(
        *game, [&] { return log.Contains("Score Posted") || log.Contains("Score not posted"); }));
    std::string lines;
    for (const std::string& l : log.lines()) lines += l + "\n";
    ASSERT_TRUE(log.Contains("Score Posted")) << lines;
  }

  // The search includes inactive objects because the window is closed until it is opened. It
  // returns the first one found, or null when no scene with a board is loaded.
  LeaderboardUI* Window() {
    for (auto& root : Engine::Get().roots())
      for (LeaderboardUI* w : root->GetComponentsInChildren<LeaderboardUI>(true)) return w;
    return nullptr;
  }

  /// Opens the header's rating screen and waits for its answer; returns its rows.
  std::vector<UILeaderboardItem*> OpenBoard(bool* shown = nullptr) {
    LeaderboardUI* window = Window();
    EXPECT_NE(window, nullptr);
    if (!window) return {};
    bool answered = false;
    bool online = false;
    // The handler writes to local variables, so it has to be removed before this method returns.
    // It is added before the window opens in order to catch the first answer.
    PlayFabManager::OnLeaderboardShown.Add(this, [&](bool ok) {
      answered = true;
      online = ok;
    });
    window->Open("");
    EXPECT_TRUE(RunUntil(*game, [&] { return answered; }));
    PlayFabManager::OnLeaderboardShown.Remove(this);
    if (shown) *shown = online;
    std::vector<UILeaderboardItem*> rows;
    // The rows are borrowed from the manager's list and are valid only while the loaded scene
    // lives.
    for (auto& row : PlayFabManager::Instance->lstLeader) rows.push_back(row.get());
    return rows;
  }
};

struct RowWant {
  std::string rank, name, score;
  bool own;
};

// Compares one visible row with what is wanted; the background image is active only on the
// player's own row. A failed ASSERT leaves just this function, so the calling test goes on.
void ExpectRow(UILeaderboardItem* row, const RowWant& want) {
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->txtRank->text, want.rank);
  EXPECT_EQ(row->txtName->text, want.name);
  EXPECT_EQ(row->txtScore->text, want.score);
  EXPECT_EQ(Active(row->bgImage), want.own) << want.name;
}

}  // namespace

TEST_F(BoardClientTest, AnInstallRegistersOnceAndLaterStartsLogIn) {
  LogCapture first;
  Install();
  EXPECT_EQ(PlayerPrefs::GetInt("Registered"), 1);
  std::string name = PlayerPrefs::GetString("PlayerName");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(name, m, std::regex("PLAYER([0-9]{3,4})"))) << name;
  EXPECT_GE(std::stoi(m[1]), 100);
  EXPECT_LE(std::stoi(m[1]), 9998);
  std::string id = PlayerPrefs::GetString("id");
  EXPECT_TRUE(std::regex_match(id, std::regex("[A-Za-z0-9]{10,14}"))) << id;
  EXPECT_EQ(PlayerPrefs::GetString("Email").substr(0, id.size() + 1), id + "@");
  std::string secret = PlayerPrefs::GetString("Secret");
  EXPECT_TRUE(std::regex_match(secret, std::regex("[0-9a-f]{64}"))) << secret;
  EXPECT_TRUE(first.Contains("Got PlayFabID: " + id));
  EXPECT_TRUE(first.Contains("existing account"));

  // The next start of the same install logs in with what it stored and registers nothing.
  LogCapture second;
  // The login state and the instance are static, so both are dropped to imitate a new start of the
  // program. The stored preferences stay, and the login has to work from them alone.
  PlayFabManager::ResetSession();
  Engine::Get().DestroyImmediate(PlayFabManager::Instance->gameObject());
  game->Load("Hangar");
  ASSERT_TRUE(RunUntil(*game, [] { return PlayFabManager::IsClientLoggedIn(); }));
  EXPECT_TRUE(second.Contains("Login: " + id + "@"));
  EXPECT_FALSE(second.Contains("Email or Password isn't correct"));
  EXPECT_EQ(PlayerPrefs::GetString("id"), id);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), name);
  EXPECT_EQ(PlayerPrefs::GetString("Secret"), secret);

  // Another install has its own secret and account.
  Install();
  // Install makes a game with an empty data folder, so the id and secret are generated afresh
  // instead of being read back.
  EXPECT_NE(PlayerPrefs::GetString("Secret"), secret);
  EXPECT_NE(PlayerPrefs::GetString("id"), id);
}

TEST_F(BoardClientTest, ARenamedPlayerPostsAndFindsTheirOwnRowHighlighted) {
  Install();
  PlayFabManager* manager = PlayFabManager::Instance.get();
  std::string generated = PlayerPrefs::GetString("PlayerName");
  // Eleven characters are refused before anything is sent; ten (Cyrillic) are taken.
  for (const char* tooLong : {"ABCDEFGHIJK", ""}) {
    manager->inputName = tooLong;
    manager->UpdateName();
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), generated);
  }
  // The limit counts characters and not bytes: seven Cyrillic letters of two bytes each and three
  // ASCII characters make ten characters in 17 bytes.
  manager->inputName = "Танкист-10";
  manager->UpdateName();
  ASSERT_TRUE(RunUntil(*game, [&] { return PlayerPrefs::GetString("PlayerName") != generated; }));
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Танкист-10");
  Post(17, 60);
  Post(4, 60);  // the board keeps the best

  bool online = false;
  std::vector<UILeaderboardItem*> rows = OpenBoard(&online);
  ASSERT_TRUE(online);
  // The view keeps its full number of rows although the board holds one entry. The rest show their
  // place number, "Player", a zero and the default picture.
  ASSERT_EQ(rows.size(), static_cast<size_t>(PlayFabManager::LEADERBOARD_MAX));
  ASSERT_EQ(PlayFabManager::leaderboardItems.size(), 1u);
  ExpectRow(rows[0], {"1", "Танкист-10", "17", true});
  for (size_t r = 1; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    ExpectRow(rows[r], {std::to_string(r + 1), "Player", "0", false});
    EXPECT_EQ(rows[r]->countryFlag->sprite, manager->defaultAvatar);
  }
  EXPECT_FALSE(Active(manager->loadingLeaderboard));
  EXPECT_FALSE(Active(manager->offlineNotice));
}

TEST_F(BoardClientTest, TheOwnRowIsHighlightedBelowTheTopAndOnlyExistingRowsAreFilled) {
  Install();
  // The leader's name is read before the second Install, which replaces the preferences it is
  // stored in.
  std::string leader = PlayerPrefs::GetString("PlayerName");
  Post(9, 30);
  Install();
  std::string me = PlayerPrefs::GetString("PlayerName");
  Post(3, 30);

  std::vector<UILeaderboardItem*> rows = OpenBoard();
  ASSERT_GE(rows.size(), 3u);
  ExpectRow(rows[0], {"1", leader, "9", false});
  ExpectRow(rows[1], {"2", me, "3", true});
  ExpectRow(rows[2], {"3", "Player", "0", false});

  // A view of one row takes the first entry and leaves the rest of the board unshown.
  PlayFabManager* manager = PlayFabManager::Instance.get();
  // The marker shows whether the second row is written to. Shrinking the list takes the row out of
  // the view but leaves its object in the scene, so two entries are fetched and only one is
  // displayed.
  rows[1]->txtName->text = "untouched";
  manager->lstLeader.resize(1);
  bool answered = false;
  PlayFabManager::OnLeaderboardShown.Add(this, [&](bool) { answered = true; });
  manager->ShowLeaderboard();
  ASSERT_TRUE(RunUntil(*game, [&] { return answered; }));
  PlayFabManager::OnLeaderboardShown.Remove(this);
  EXPECT_EQ(PlayFabManager::leaderboardItems.size(), 2u);
  ExpectRow(rows[0], {"1", leader, "9", false});
  EXPECT_EQ(rows[1]->txtName->text, "untouched");
}

TEST_F(BoardClientTest, ABoardThatCannotBeReadShowsOfflineWithoutTheLoadingStrip) {
  struct Case {
    const char* what;
    bool loggedInFirst;
  };
  for (const Case c :
       {Case{"server gone after the login", true}, Case{"no server at all", false}}) {
    SCOPED_TRACE(c.what);
    if (c.loggedInFirst) {
      Install();
      server->Stop();
    } else {
      // Nothing is expected to listen on port 1, so the login fails. Install cannot be used here,
      // because it insists on a successful login.
      PlayFabManager::boardUrl = "http://127.0.0.1:1";
      game = std::make_unique<TestGame>();
      game->Load("Hangar");
    }
    bool online = true;
    OpenBoard(&online);
    PlayFabManager* manager = PlayFabManager::Instance.get();
    EXPECT_FALSE(online);
    EXPECT_FALSE(Active(manager->loadingLeaderboard));
    EXPECT_TRUE(Active(manager->offlineNotice));
    EXPECT_FALSE(Active(manager->leaderboardPanel));
    // Ends this case's game before the next case builds its own.
    game.reset();
  }
}

namespace {

// Joins the battle fixture with a board server, so that the end of a battle can be followed as far
// as the entry on the board.
class BoardPostTest : public end_panel_fixture::EndPanelBattle {
 protected:
  TempDir boardDir;
  std::unique_ptr<board::BoardServer> server;
  // The battle is prepared first, and the address is set before a test plays a scene, since the
  // client logs in once the scene runs.
  void SetUp() override {
    EndPanelBattle::SetUp();
    server = StartBoard(boardDir);
    ASSERT_TRUE(server);
    PlayFabManager::boardUrl = server->url();
  }
  void TearDown() override {
    EndPanelBattle::TearDown();
    PlayFabManager::boardUrl.clear();
  }
};

}  // namespace

TEST_F(BoardPostTest, AnArcadeEndPostsTheDestroyedEnemiesAndAStoryEndPostsNothing) {
  struct Case {
    const char* scene;
    size_t entries;
  };
  // The order matters because both cases use the same board: the story end must leave it empty,
  // and after the arcade end its one entry would stay.
  for (const Case c : {Case{"Story Field 1", 0}, Case{"Arcade Field", 1}}) {
    SCOPED_TRACE(c.scene);
    Play(c.scene);
    ASSERT_TRUE(RunUntil(game(), [] { return PlayFabManager::IsClientLoggedIn(); }));
    manager->diedEnemyCount = 7;
    LogCapture log;
    Lose();
    // Only the arcade case has a message to wait for. For the story case the board is read
    // afterwards and must have no entries.
    if (c.entries) {
      ASSERT_TRUE(RunUntil(game(), [&] { return log.Contains("Score Posted"); }));
    }
    bool answered = false;
    PlayFabManager::OnLeaderboardShown.Add(this, [&](bool) { answered = true; });
    PlayFabManager::Instance->ShowLeaderboard();
    ASSERT_TRUE(RunUntil(game(), [&] { return answered; }));
    PlayFabManager::OnLeaderboardShown.Remove(this);
    ASSERT_EQ(PlayFabManager::leaderboardItems.size(), c.entries);
    if (c.entries) {
      EXPECT_EQ(PlayFabManager::leaderboardItems[0].statValue, 7);
      EXPECT_EQ(PlayFabManager::leaderboardItems[0].playFabId, PlayerPrefs::GetString("id"));
    }
  }
}

// A valid name has one to ten characters, not all of them blank, no control characters and
// well-formed UTF-8. "ДесятьБукв!" has eleven characters and is refused, while "Ёж Иван" shows
// that a space inside is allowed. A 0xff byte and a lead byte without its continuation are refused
// as broken text.
TEST(PlayerNames, TheClientChecksNamesAsTheBoardDoes) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"PLAYER7", true},
      {"Танкист-10", true},
      {"A", true},
      {"Ёж Иван", true},
      {"", false},
      {"   ", false},
      {"ABCDEFGHIJK", false},
      {"ДесятьБукв!", false},
      {"Tab\there", false},
      {"new\nline", false},
      {"\x7f", false},
      {"bad\xff", false},
      {"\xc3\x28", false},
      {"\xed\xa0\x80", false},  // a lone surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(PlayFabManager::IsValidName(c.name), c.valid) << c.name;
}

namespace {

/// The name field of the board window (shown or not).
InputField* NameField() {
  for (auto& root : Engine::Get().roots())
    for (LeaderboardUI* w : root->GetComponentsInChildren<LeaderboardUI>(true))
      return w->inputName.get();
  return nullptr;
}

/// The window's script, at times from now on: "0.2 tap 695 957\n..." becomes absolute.
void PlayFromNow(const std::vector<std::pair<double, std::string>>& lines) {
  // The hangar's header slides in over its first second and a half.
  Runtime::RunSeconds(std::max(0.0, 1.5 - Time::realtimeExact));
  std::string text;
  for (const auto& [at, action] : lines) {
    char t[32];
    // Script times are absolute, so the current real time is added to each offset: at 1.5 s an
    // offset of 0.1 with the trophy gives "1.6000 tap 1728 66". Parsing only schedules the lines;
    // the caller still has to run frames for them to happen.
    std::snprintf(t, sizeof t, "%.4f ", Time::realtimeExact + at);
    text += t + action + "\n";
  }
  std::string error;
  ASSERT_TRUE(Runtime::script().Parse(text, &error)) << error;
}

// Where the window's pieces are on the 1920x1080 canvas.
constexpr const char* TROPHY = "tap 1728 66";
constexpr const char* FIELD = "tap 695 957";
constexpr const char* SAVE = "tap 996 957";

/// Backspaces enough to empty a generated name, 0.15 s apart from `from`.
void Backspaces(std::vector<std::pair<double, std::string>>& lines, double from) {
  // One press for each character a name may have is enough for any valid name. Presses left over
  // find the field already empty.
  for (int i = 0; i < PlayFabManager::NAME_LIMIT; ++i)
    lines.emplace_back(from + 0.15 * i, "key Backspace");
}

}  // namespace

TEST_F(BoardClientTest, TheWindowRenamesThePlayerAndTheirRowShowsTheNewName) {
  Install();
  Post(5, 30);
  bool shown = false;
  PlayFabManager::OnLeaderboardShown.Add(this, [&](bool ok) { shown = ok; });
  std::vector<std::pair<double, std::string>> lines = {{0.1, TROPHY}, {0.6, FIELD}};
  // With the ten-character limit the presses run from 0.8 s to 2.15 s, so the field is empty
  // before the new name is typed at 2.5 s and saved at 2.8 s.
  Backspaces(lines, 0.8);
  lines.emplace_back(2.5, "text Танкист");
  std::vector<std::pair<double, std::string>> save = {{2.8, SAVE}};
  lines.insert(lines.end(), save.begin(), save.end());
  PlayFromNow(lines);
  ASSERT_TRUE(RunUntil(*game, [&] { return shown; }));
  InputField* field = NameField();
  ASSERT_NE(field, nullptr);
  // While the rename is on its way the spinner covers Save; the board is read again after it.
  bool spinnerSeen = false;
  // The first answer came from opening the window. The flag is cleared so that the next wait needs
  // a new reading of the board.
  shown = false;
  ASSERT_TRUE(RunUntil(*game, [&] {
    // The spinner is up only while the request runs, so it is sampled every frame and remembered;
    // looking once at the end would miss it.
    spinnerSeen = spinnerSeen || Active(PlayFabManager::Instance->loaderName);
    return shown && PlayerPrefs::GetString("PlayerName") == "Танкист";
  }));
  PlayFabManager::OnLeaderboardShown.Remove(this);
  EXPECT_TRUE(spinnerSeen);
  EXPECT_FALSE(Active(PlayFabManager::Instance->loaderName));
  EXPECT_EQ(field->text(), "Танкист");
  EXPECT_FALSE(field->isFocused());
  ASSERT_EQ(PlayFabManager::leaderboardItems.size(), 1u);
  EXPECT_EQ(PlayFabManager::leaderboardItems[0].displayName, "Танкист");  // the board's own copy
  ExpectRow(PlayFabManager::Instance->lstLeader[0].get(), {"1", "Танкист", "5", true});
}

TEST_F(BoardClientTest, AnEmptyOrBlankNameShakesTheFieldAndKeepsTheOldName) {
  Install();
  std::string old = PlayerPrefs::GetString("PlayerName");
  bool shown = false;
  PlayFabManager::OnLeaderboardShown.Add(this, [&](bool ok) { shown = ok; });
  PlayFromNow({{0.1, TROPHY}});
  ASSERT_TRUE(RunUntil(*game, [&] { return shown; }));
  PlayFabManager::OnLeaderboardShown.Remove(this);
  InputField* field = NameField();
  ASSERT_NE(field, nullptr);
  LeaderboardUI* window = Window();
  struct Case {
    const char* what;
    const char* typed;  // after emptying the field
    const char* confirm;
  } cases[] = {{"empty, Save", "", SAVE},
               {"empty, Enter", "", "key Return"},
               {"only spaces, Save", "   ", SAVE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    std::vector<std::pair<double, std::string>> lines = {{0.1, FIELD}};
    Backspaces(lines, 0.3);
    PlayFromNow(lines);
    // The last backspace falls at 1.65 s, so two seconds play the whole script. The two ASSERTs
    // then make sure that the field is empty and focused, without which the confirmation would
    // test nothing.
    game->RunSeconds(2);
    ASSERT_TRUE(field->isFocused());
    ASSERT_EQ(field->text(), "");
    Input::PushText(c.typed);
    PlayFromNow({{0.1, c.confirm}});
    bool shook = false;
    // The confirmation comes after 0.1 s, and the shake ends by itself, so it is looked for in
    // each of the 30 frames.
    for (int i = 0; i < 30; ++i) {
      game->RunFrames(1);
      shook = shook || window->shaking();
    }
    EXPECT_TRUE(shook);
    EXPECT_EQ(field->text(), old);
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(window->IsOpen());
    // The extra half second gives a rename that was sent by mistake time to come back and show
    // itself in the stored name or the log.
    game->RunSeconds(0.5);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), old);
    EXPECT_FALSE(log.Contains("Title Display name updated successfully"));
  }
}

TEST_F(BoardClientTest, SaveCannotBePressedWhileLoggedOut) {
  PlayFabManager::boardUrl = "http://127.0.0.1:1";
  game = std::make_unique<TestGame>();
  game->Load("Hangar");
  // The rows are not needed. The call opens the window and waits for the offline answer, so the
  // button is checked in its settled state.
  OpenBoard();
  LeaderboardUI* window = Window();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->btnSaveName.get(), nullptr);
  EXPECT_FALSE(window->btnSaveName->IsInteractable());
}

TEST_F(BoardClientTest, AnExpiredTicketLogsInAgainOnceAndEachCallIsRepeated) {
  // Tickets now last one second, and the wait of 2.1 s after the login is well beyond that. The
  // wait runs through RunUntil so that the game keeps its frames going meanwhile.
  StartServer(1);
  Install();
  auto expired = std::chrono::steady_clock::now() + std::chrono::milliseconds(2100);
  ASSERT_TRUE(RunUntil(*game, [&] { return std::chrono::steady_clock::now() > expired; }));

  // A rename, a post, a board and a profile all find the ticket gone: one login serves them all.
  LogCapture log;
  bool renamed = false, shown = false;
  PlayFabManager::OnNameUpdated.Add(this, [&](bool ok) { renamed = ok; });
  PlayFabManager::OnLeaderboardShown.Add(this, [&](bool ok) { shown = ok; });
  PlayFabManager* manager = PlayFabManager::Instance.get();
  // These three calls start without a frame between them, so all of them meet the expired ticket
  // and have to share a single new login.
  manager->inputName = "Renewed";
  manager->UpdateName();
  PlayFabManager::PostRating(6, 30);
  manager->GetCountryCode("");
  ASSERT_TRUE(RunUntil(*game, [&] { return renamed && log.Contains("Score Posted"); }));
  // The board is read only after the rename and the post have been answered, so its one entry must
  // show both the new name and the score of 6.
  manager->ShowLeaderboard();
  ASSERT_TRUE(RunUntil(*game, [&] { return shown; }));
  int logins = 0;
  for (const std::string& l : log.lines()) logins += l.find("Logged in again") != std::string::npos;
  EXPECT_EQ(logins, 1);
  EXPECT_FALSE(log.Contains("Profile not read"));
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Renewed");
  ASSERT_EQ(PlayFabManager::leaderboardItems.size(), 1u);
  EXPECT_EQ(PlayFabManager::leaderboardItems[0].displayName, "Renewed");
  EXPECT_EQ(PlayFabManager::leaderboardItems[0].statValue, 6);

  // When the login fails too, the call is given up: logged, reported, and not tried again.
  expired = std::chrono::steady_clock::now() + std::chrono::milliseconds(2100);
  ASSERT_TRUE(RunUntil(*game, [&] { return std::chrono::steady_clock::now() > expired; }));
  // The right length and alphabet but not this account's secret, so the login that should renew
  // the ticket is refused.
  PlayerPrefs::SetString("Secret", std::string(64, 'f'));
  LogCapture failed;
  bool answered = false;
  // Starts as true so that the false expected below can only come from the callback.
  renamed = true;
  // The earlier handler records only the result. Its replacement also notes that an answer came,
  // which is what the wait needs when the rename fails.
  PlayFabManager::OnNameUpdated.Remove(this);
  PlayFabManager::OnNameUpdated.Add(this, [&](bool ok) {
    answered = true;
    renamed = ok;
  });
  manager->inputName = "Refused";
  manager->UpdateName();
  ASSERT_TRUE(RunUntil(*game, [&] { return answered; }));
  PlayFabManager::OnNameUpdated.Remove(this);
  PlayFabManager::OnLeaderboardShown.Remove(this);
  EXPECT_FALSE(renamed);
  EXPECT_TRUE(failed.Contains("Logging in again failed"));
  EXPECT_TRUE(failed.Contains("Title Display name updated error ticket_expired"));
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Renewed");
  EXPECT_FALSE(PlayFabManager::IsClientLoggedIn());
  // Leaves time for a second attempt to appear in the log before the attempts are counted. The
  // search is case-sensitive: "logging in again" marks an attempt, and the failure message with
  // its capital L is not counted.
  game->RunSeconds(0.5);
  int tries = 0;
  for (const std::string& l : failed.lines())
    tries += l.find("logging in again") != std::string::npos;
  EXPECT_EQ(tries, 1);
}
