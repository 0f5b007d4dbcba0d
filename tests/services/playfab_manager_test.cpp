// The board account and the leaderboard view against a real board service on loopback.
#include "services/playfab_manager.h"

#include <gtest/gtest.h>

#include <board/board_server.h>

#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <thread>

#include "battle/hud/end_panel_fixture.h"
#include "menus/leaderboard_ui.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/ui_leaderboard_item.h"
#include "support/test_game.h"

namespace {

std::unique_ptr<board::BoardServer> StartBoard(const TempDir& dir) {
  board::BoardSettings s;
  s.listen = "127.0.0.1:0";
  s.db = dir.file("board.sqlite");
  s.addressRate = 0;  // every test install shares one address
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
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    game.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool Active(const Ref<GameObject>& go) {
  return go && go->activeInHierarchy();
}

class BoardClientTest : public ::testing::Test {
 protected:
  TempDir boardDir;
  std::unique_ptr<board::BoardServer> server;
  std::unique_ptr<TestGame> game;

  void SetUp() override {
    server = StartBoard(boardDir);
    ASSERT_TRUE(server);
    PlayFabManager::boardUrl = server->url();
  }
  void TearDown() override {
    game.reset();
    PlayFabManager::boardUrl.clear();
  }

  /// A new install (fresh data folder) in the hangar, logged in.
  void Install() {
    game.reset();
    game = std::make_unique<TestGame>();
    game->Load("Hangar");
    ASSERT_TRUE(RunUntil(*game, [] { return PlayFabManager::IsClientLoggedIn(); }));
  }

  void Post(int score, float seconds) {
    LogCapture log;
    PlayFabManager::PostRating(score, seconds);
    ASSERT_TRUE(RunUntil(
        *game, [&] { return log.Contains("Score Posted") || log.Contains("Score not posted"); }));
    std::string lines;
    for (const std::string& l : log.lines()) lines += l + "\n";
    ASSERT_TRUE(log.Contains("Score Posted")) << lines;
  }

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
    PlayFabManager::OnLeaderboardShown.Add(this, [&](bool ok) {
      answered = true;
      online = ok;
    });
    window->Open("");
    EXPECT_TRUE(RunUntil(*game, [&] { return answered; }));
    PlayFabManager::OnLeaderboardShown.Remove(this);
    if (shown) *shown = online;
    std::vector<UILeaderboardItem*> rows;
    for (auto& row : PlayFabManager::Instance->lstLeader) rows.push_back(row.get());
    return rows;
  }
};

struct RowWant {
  std::string rank, name, score;
  bool own;
};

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
  manager->inputName = "Танкист-10";
  manager->UpdateName();
  ASSERT_TRUE(RunUntil(*game, [&] { return PlayerPrefs::GetString("PlayerName") != generated; }));
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Танкист-10");
  Post(17, 60);
  Post(4, 60);  // the board keeps the best

  bool online = false;
  std::vector<UILeaderboardItem*> rows = OpenBoard(&online);
  ASSERT_TRUE(online);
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
    game.reset();
  }
}

namespace {

class BoardPostTest : public end_panel_fixture::EndPanelBattle {
 protected:
  TempDir boardDir;
  std::unique_ptr<board::BoardServer> server;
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
  for (const Case c : {Case{"Story Field 1", 0}, Case{"Arcade Field", 1}}) {
    SCOPED_TRACE(c.scene);
    Play(c.scene);
    ASSERT_TRUE(RunUntil(game(), [] { return PlayFabManager::IsClientLoggedIn(); }));
    manager->diedEnemyCount = 7;
    LogCapture log;
    Lose();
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
