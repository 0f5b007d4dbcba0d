/*
 * Drives the save manager against real files in the test's data directory: normal saves, and files
 * that are missing, damaged or blocked. The usual path is to put bytes on disk, start a manager so
 * that it reads them, change the shared records, raise OnSaveData and compare the file with the
 * record's own text. The records and pendingNotices are static and outlive a manager, so the
 * fixture resets both around each test. A test that plays out a relaunch must also destroy the old
 * manager and reset the records before starting the next one.
 */
#include "state/game_data_manager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/state_dump.h"
#include "platform/store/file_store.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "state/record_json.h"
#include "state/save_files.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

namespace {

class SaveGame : public ::testing::Test {
 protected:
  // The records and notices are static, so values left by an earlier test in the same process
  // would otherwise pass for loaded data. The TestGame member already exists here, because members
  // are constructed before SetUp runs.
  void SetUp() override {
    RecordAssets::ResetToAuthored();
    GameDataManager::pendingNotices.clear();
  }
  void TearDown() override {
    RecordAssets::ResetToAuthored();
    GameDataManager::pendingNotices.clear();
  }

  Game_Database& game() { return RecordAssets::Game(); }
  Levels_Database& levels() { return RecordAssets::Levels(); }
  const Game_Database& authoredGame() { return RecordAssets::AuthoredGame(); }
  const Levels_Database& authoredLevels() { return RecordAssets::AuthoredLevels(); }

  // Spelled out here instead of calling SavePath, so a change in the manager's file naming fails
  // the comparison with GameDataPath rather than moving both sides together.
  std::string GamePath() const {
    return tg.dataDir() + "/saveGameData.txt_" + RecordAssets::AuthoredGame().assetName +
           " (Game_Database)";
  }
  std::string LevelsPath() const {
    return tg.dataDir() + "/saveLevelsData.txt_" + RecordAssets::AuthoredLevels().assetName +
           " (Levels_Database)";
  }
  // A manager that has run its Start (and so read the files).
  GameDataManager* StartManager() {
    // The files are read in Start, which the one frame below runs. After AddComponent alone the
    // records have not been loaded yet.
    auto* m = GameObject::Create("Save manager")->AddComponent<GameDataManager>();
    tg.RunFrames(1);
    return m;
  }
  // The unnamed stream is closed at the end of the statement, so the bytes are on disk before a
  // manager reads them. Opening it this way also empties a file that is already there.
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::vector<std::string> KeptAside(const std::string& path) const {
    std::vector<std::string> out;
    // Only the start of the name is compared: rfind with position 0 can match nowhere else. What
    // follows ".bad-" depends on the time of the move, so it is left open.
    std::string prefix = fs::path(path).filename().string() + ".bad-";
    for (auto& f : fs::directory_iterator(tg.dataDir()))
      if (f.path().filename().string().rfind(prefix, 0) == 0) out.push_back(f.path().string());
    return out;
  }

  TestGame tg;
};

}  // namespace

TEST(SavePath, DoubledSeparatorIsOne) {
  struct Case {
    const char* dir;
    const char* field;
    const char* expected;
  };
  // One separator must come out whether the two parts bring two, one or none. "/data/" with
  // "/saveGameData.txt" brings two, and "/data" with "saveGameData.txt" brings none.
  const std::vector<Case> cases = {
      {"/data", "/saveGameData.txt", "/data/saveGameData.txt_GameData (Game_Database)"},
      {"/data/", "/saveGameData.txt", "/data/saveGameData.txt_GameData (Game_Database)"},
      {"/data", "saveGameData.txt", "/data/saveGameData.txt_GameData (Game_Database)"},
  };
  for (auto& c : cases)
    EXPECT_EQ(GameDataManager::SavePath(c.dir, c.field, "GameData", "Game_Database"), c.expected)
        << c.dir << " " << c.field;
}

TEST_F(SaveGame, FirstStartKeepsAuthoredRecordsAndFirstSaveWritesBothFiles) {
  // Made before the manager, because the messages checked below are logged while it starts.
  LogCapture log;
  auto* m = StartManager();
  EXPECT_TRUE(log.Contains("Load"));
  EXPECT_TRUE(log.Contains("file is not found!"));
  EXPECT_EQ(m->GameDataPath(), GamePath());
  EXPECT_TRUE(game().SameStoredFields(authoredGame()));
  // Starting without a save creates no file. The first one appears only with the save below.
  EXPECT_FALSE(fs::exists(GamePath()));

  game().AddCoins(25);
  GameDataManager::OnSaveData();
  auto bytes = FileStore::ReadAll(GamePath());
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, SaveFiles::Wrap(RecordJson::ToText(game())));
  auto levelBytes = FileStore::ReadAll(LevelsPath());
  ASSERT_TRUE(levelBytes);
  EXPECT_EQ(SaveFiles::Unwrap(*levelBytes), RecordJson::ToText(levels()));
  // A finished save must not leave its temporary file beside the real one.
  EXPECT_FALSE(fs::exists(GamePath() + ".tmp"));
}

TEST_F(SaveGame, SavedProgressComesBackOnTheNextStart) {
  auto* m = StartManager();
  game().coins = 777;
  game().tankItems[3].isOpened = true;
  // Locations count from 0 but levels from 1, so this wins fieldLevels[0] with three stars and
  // opens fieldLevels[1].
  levels().WinLevel(0, 1, 3);
  GameDataManager::OnSaveData();
  // The old manager has to go first. While it holds Instance, a newly added one is destroyed at
  // once and would load nothing.
  DestroyImmediate(m->gameObject());

  RecordAssets::ResetToAuthored();  // a fresh launch: memory holds the authored start again
  ASSERT_EQ(game().coins, authoredGame().coins);
  StartManager();
  EXPECT_EQ(game().coins, 777);
  EXPECT_TRUE(game().tankItems[3].isOpened);
  EXPECT_EQ(levels().fieldLevels[0].stars, 3);
  EXPECT_TRUE(levels().fieldLevels[1].opened);
}

TEST_F(SaveGame, LoadGoesOverTheAuthoredRecord) {
  // Built by hand: stream header, string record with id 1, a two-byte length, text, end.
  std::string text = R"({"coins":42,"tankItems":[{"unlockPower":2}],"note":")";
  // The text so far is 52 characters and the closing quote and brace take 2, so 130 - 52 - 2 = 76
  // letters fill it up. A length of 128 or more needs a second length byte: the low seven bits of
  // 130 are 2, stored with the high bit set as 82, and the 01 adds 1 * 128.
  text += std::string(130 - text.size() - 2, 'n') + "\"}";
  ASSERT_EQ(text.size(), 130u);  // 130 = 0x82: length bytes 82 01
  // The explicit sizes, 17 here and 7 below, are needed because the literals contain zero bytes.
  // Without them the string would end at the first zero.
  std::string bytes("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00", 17);
  bytes += std::string("\x06\x01\x00\x00\x00\x82\x01", 7) + text + "\x0B";
  WriteFile(GamePath(), bytes);
  StartManager();
  EXPECT_EQ(game().coins, 42);
  // A field that the saved text does not name keeps its authored value.
  EXPECT_EQ(game().diamonds, authoredGame().diamonds);
  // The saved list has one entry with one field, and nothing else may change: the list keeps its
  // authored length, entry 0 stays purchased and entry 9 is untouched.
  ASSERT_EQ(game().tankItems.size(), authoredGame().tankItems.size());
  EXPECT_EQ(game().tankItems[0].unlockPower, 2);
  EXPECT_TRUE(game().tankItems[0].isPurchased);
  EXPECT_EQ(game().tankItems[9], authoredGame().tankItems[9]);
  EXPECT_TRUE(levels().SameStoredFields(authoredLevels()));
}

TEST_F(SaveGame, DisableAndShutdownWriteTheFiles) {
  auto* m = StartManager();
  game().coins = 1234;
  // Disabling is enough to write the files; no OnSaveData is raised here.
  m->SetEnabled(false);
  EXPECT_EQ(SaveFiles::Unwrap(*FileStore::ReadAll(GamePath())), RecordJson::ToText(game()));
  m->SetEnabled(true);

  game().diamonds = 99;  // changed without OnSaveData: only the shutdown save writes it
  levels().arcadeModeOpened = true;
  Engine::Get().Shutdown();
  EXPECT_EQ(SaveFiles::Unwrap(*FileStore::ReadAll(GamePath())), RecordJson::ToText(game()));
  EXPECT_EQ(SaveFiles::Unwrap(*FileStore::ReadAll(LevelsPath())), RecordJson::ToText(levels()));
}

TEST_F(SaveGame, UnusableSaveIsKeptAsideAndPlayStartsFromTheAuthoredRecord) {
  // The entries fail at different stages: no stream header, broken JSON, JSON that is not an
  // object, a field of the wrong type, a cut-off stream and a text over the size limit. By the
  // layout built by hand in LoadGoesOverTheAuthoredRecord, 23 bytes come before a short text, so a
  // cut at 30 leaves 7 of its 12 characters.
  const std::vector<std::string> bad = {
      "garbage bytes",
      SaveFiles::Wrap("{\"coins\":"),
      SaveFiles::Wrap("[]"),
      SaveFiles::Wrap(R"({"coins":"lots"})"),
      SaveFiles::Wrap(R"({"coins":1}x)").substr(0, 30),  // cut off mid-write
      std::string(RecordJson::MAX_TEXT + 100, '{'),      // far too large for a save
  };
  for (auto& bytes : bad) {
    WriteFile(GamePath(), bytes);
    game().coins = 5;  // anything but the authored value
    LogCapture log;
    auto* m = StartManager();
    EXPECT_TRUE(game().SameStoredFields(authoredGame()));
    EXPECT_TRUE(log.Contains("unusable"));
    auto kept = KeptAside(GamePath());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(FileStore::ReadAll(kept[0]), bytes);  // the player's file is not lost
    EXPECT_FALSE(fs::exists(GamePath()));

    GameDataManager::OnSaveData();  // play goes on and saves afresh
    EXPECT_EQ(SaveFiles::Unwrap(*FileStore::ReadAll(GamePath())), RecordJson::ToText(game()));
    // The next round expects a manager of its own and exactly one kept file, so this round's
    // manager, kept file and fresh save all go.
    DestroyImmediate(m->gameObject());
    fs::remove(kept[0]);
    fs::remove(GamePath());
  }

  WriteFile(LevelsPath(), SaveFiles::Wrap(R"({"fieldLevels":[{"stars":"nine"}]})"));
  // Set away from the authored value, so the comparison below proves that the record was put back
  // and not just left alone. One wrong type deep inside a list entry rejects the whole file.
  levels().arcadeModeOpened = true;
  StartManager();
  EXPECT_TRUE(levels().SameStoredFields(authoredLevels()));
  EXPECT_EQ(KeptAside(LevelsPath()).size(), 1u);
}

TEST_F(SaveGame, FailedWriteIsLoggedAndPlayGoesOn) {
  StartManager();
  // The save cannot replace a directory with a file, so only this record's write fails. The rest
  // of the folder stays writable, which lets the level file go through.
  fs::create_directories(GamePath());  // a directory where the file should go
  LogCapture log;
  game().coins = 10;
  GameDataManager::OnSaveData();
  GameDataManager::OnSaveData();
  EXPECT_TRUE(log.Contains("Save failed"));
  // The player is told once, with the folder.
  ASSERT_EQ(GameDataManager::pendingNotices.size(), 1u);
  EXPECT_EQ(GameDataManager::pendingNotices[0].kind, GameDataManager::SaveNotice::NotSaving);
  EXPECT_EQ(GameDataManager::pendingNotices[0].detail, FileStore::DataDirectory());
  EXPECT_EQ(game().coins, 10);
  EXPECT_TRUE(fs::is_directory(GamePath()));
  // The level file is still written, and once the way is clear saves work again.
  EXPECT_TRUE(FileStore::Exists(LevelsPath()));
  // This remove works only on an empty directory, so it also relies on the failed saves having put
  // nothing inside.
  fs::remove(GamePath());
  GameDataManager::OnSaveData();
  EXPECT_EQ(SaveFiles::Unwrap(*FileStore::ReadAll(GamePath())), RecordJson::ToText(game()));
}

TEST_F(SaveGame, EachSaveKeepsTheFileItReplacesAsTheLastGoodCopy) {
  // The main file's coins go 300, 400, 400, 500 over the three saves, while the copy goes 300,
  // 300, 400. A save with no change must not push the older state out of the copy.
  std::string first = SaveFiles::Wrap(R"({"coins":300})");
  WriteFile(GamePath(), first);
  StartManager();
  std::string copy = GamePath() + GameDataManager::LAST_GOOD_SUFFIX;
  game().coins = 400;
  GameDataManager::OnSaveData();
  EXPECT_EQ(FileStore::ReadAll(copy), first);
  // Read now, because the save with 500 coins replaces these bytes in the main file and they are
  // then expected in the copy.
  std::string second = *FileStore::ReadAll(GamePath());
  GameDataManager::OnSaveData();  // nothing changed: the copy stays one step behind
  EXPECT_EQ(FileStore::ReadAll(copy), first);
  game().coins = 500;
  GameDataManager::OnSaveData();
  EXPECT_EQ(FileStore::ReadAll(copy), second);
}

TEST_F(SaveGame, LastGoodCopyStandsInForASaveThatCannotBeRead) {
  using Notice = GameDataManager::SaveNotice;
  // The coin count tells which source was used: 300 for the main file, 200 for the copy, and the
  // authored amount when neither could be read.
  const std::string good = SaveFiles::Wrap(R"({"coins":300})");
  const std::string copyGood = SaveFiles::Wrap(R"({"coins":200})");
  // Properly wrapped and valid JSON, yet it counts as unreadable because it names no field of the
  // record. Taking it as a save would quietly start the player afresh.
  const std::string unreadable = SaveFiles::Wrap("{}");
  struct Case {
    const char* name;
    const char* main;  // nullptr: no file
    const char* copy;
    float coins;
    std::optional<Notice> notice;
  };
  const float fresh = authoredGame().coins;
  // A missing main file with a copy beside it counts as a loss and is reported as restored. With
  // neither file there it is a first launch, and the player is told nothing.
  const std::vector<Case> cases = {
      {"main good", "good", "copy", 300, std::nullopt},
      {"main unreadable", "bad", "copy", 200, Notice::Restored},
      {"main missing", nullptr, "copy", 200, Notice::Restored},
      {"both unreadable", "bad", "bad", fresh, Notice::StartedAfresh},
      {"neither there", nullptr, nullptr, fresh, std::nullopt},
  };
  // The name must not be null, since a std::string cannot be built from a null pointer; the
  // callers below check first. "bad" gives the unreadable bytes, as would any name other than
  // "good" and "copy".
  auto bytesOf = [&](const char* which) {
    std::string w = which;
    return w == "good" ? good : w == "copy" ? copyGood : unreadable;
  };
  const std::string copyPath = GamePath() + GameDataManager::LAST_GOOD_SUFFIX;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordAssets::ResetToAuthored();
    GameDataManager::pendingNotices.clear();
    // A copy or kept-aside file from the previous case would change this one's outcome, so the
    // folder is emptied.
    for (auto& f : fs::directory_iterator(tg.dataDir())) fs::remove_all(f.path());
    if (c.main) WriteFile(GamePath(), bytesOf(c.main));
    if (c.copy) WriteFile(copyPath, bytesOf(c.copy));
    LogCapture log;
    auto* m = StartManager();
    EXPECT_EQ(game().coins, c.coins);
    if (!c.notice) {
      EXPECT_TRUE(GameDataManager::pendingNotices.empty());
    } else {
      ASSERT_EQ(GameDataManager::pendingNotices.size(), 1u);
      const auto& told = GameDataManager::pendingNotices[0];
      EXPECT_EQ(told.kind, *c.notice);
      if (told.kind == Notice::StartedAfresh) {
        // Where the unreadable file was kept, so the player can find it.
        ASSERT_EQ(KeptAside(GamePath()).size(), 1u);
        // The notice carries the full path the file was moved to, not the path it was read from.
        EXPECT_EQ(told.detail, KeptAside(GamePath())[0]);
        EXPECT_TRUE(log.Contains("holds none of the record's fields"));
      }
    }
    // An unreadable main file is never lost, and the next save writes the record in its place.
    if (c.main && std::string(c.main) == "bad") {
      EXPECT_EQ(KeptAside(GamePath()).size(), 1u);
    }
    GameDataManager::OnSaveData();
    EXPECT_EQ(SaveFiles::Unwrap(*FileStore::ReadAll(GamePath())), RecordJson::ToText(game()));
    DestroyImmediate(m->gameObject());
  }
}

TEST_F(SaveGame, ReadOnlyDirectoryDoesNotStopPlay) {
  // The manager must have started while all was well, because a save raised before Start writes
  // nothing and would not show the failure.
  StartManager();
  // With mode 0555 no file can be created or replaced in the folder. Both ways out below set 0755
  // again, so that its contents can be removed afterwards.
  ASSERT_EQ(::chmod(tg.dataDir().c_str(), 0555), 0);
  std::string probe = tg.dataDir() + "/probe";
  bool canStillWrite = FileStore::WriteAtomic(probe, "x");
  if (canStillWrite) {
    ::chmod(tg.dataDir().c_str(), 0755);
    GTEST_SKIP() << "running with rights that ignore a read-only directory";
  }
  LogCapture log;
  game().coins = 11;
  GameDataManager::OnSaveData();
  EXPECT_TRUE(log.Contains("Save failed"));
  EXPECT_EQ(game().coins, 11);
  ::chmod(tg.dataDir().c_str(), 0755);
}

TEST_F(SaveGame, NothingIsWrittenOverTheFilesBeforeTheyAreRead) {
  std::string saved = SaveFiles::Wrap(R"({"coins":300})");
  WriteFile(GamePath(), saved);
  GameObject::Create("Save manager")->AddComponent<GameDataManager>();
  GameDataManager::OnSaveData();  // raised before the manager's Start
  // The records still hold the authored start at this point, so a save would have put that over
  // the player's 300 coins.
  EXPECT_EQ(FileStore::ReadAll(GamePath()), saved);
  tg.RunFrames(1);
  EXPECT_EQ(game().coins, 300);
}

TEST_F(SaveGame, SecondManagerGoesAndStateDumpShowsTheRecords) {
  auto* first = StartManager();
  // Held through a Ref, which turns false when the object is destroyed. A raw pointer could not be
  // asked that.
  Ref<GameObject> second = GameObject::Create("Another");
  second->AddComponent<GameDataManager>();
  EXPECT_FALSE(second);
  EXPECT_EQ(GameDataManager::Instance.get(), first);

  game().coins = 64;
  levels().fieldLevels[0].stars = 2;
  // The dump shows the live records: the two changes above have not been saved.
  nlohmann::json dump = StateDump::Collect();
  EXPECT_EQ(dump["player"]["coins"], 64.0);
  EXPECT_EQ(dump["player"]["tankItems"].size(), authoredGame().tankItems.size());
  EXPECT_EQ(dump["levels"]["fieldLevels"][0]["stars"], 2);
}

TEST_F(SaveGame, UnparsableVersionIsOnlyLogged) {
  // The version is text of the right type, so the file is still accepted and the rest of it loads.
  // A wrong type, such as text for coins, rejects the whole file instead.
  WriteFile(GamePath(), SaveFiles::Wrap(R"({"version":"beta","coins":8})"));
  LogCapture log;
  StartManager();
  EXPECT_EQ(game().version, "beta");
  EXPECT_EQ(game().coins, 8);
  EXPECT_TRUE(log.Contains("not a version number"));
}

TEST_F(SaveGame, BadFileThatCannotBeMovedAsideIsNeverOverwritten) {
  const std::string bad = "not a save at all";
  WriteFile(GamePath(), bad);
  // Directories in the way of every name the file could be moved to in the next seconds.
  auto now = std::chrono::duration_cast<std::chrono::seconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  // The kept-aside name ends in the time in seconds, and the clock moves on before the manager
  // starts. Names from one second back to 30 ahead, 32 in all, are therefore blocked.
  for (long long t = now - 1; t <= now + 30; ++t)
    fs::create_directories(GamePath() + ".bad-" + std::to_string(t));
  LogCapture log;
  StartManager();
  EXPECT_TRUE(log.Contains("could not be moved aside"));
  EXPECT_TRUE(game().SameStoredFields(authoredGame()));
  // The record now differs from the file, and both ways of saving are tried. Neither may write,
  // because the file in place is the only copy of what the player had.
  game().coins = 1;
  GameDataManager::OnSaveData();
  Engine::Get().Shutdown();
  EXPECT_EQ(FileStore::ReadAll(GamePath()), bad);
  EXPECT_TRUE(FileStore::Exists(LevelsPath()));  // the other record still saves
}

TEST(SaveGameLevels, LevelsBeyondTheCatalogueComeDownToTheLastEntry) {
  TestGame game;  // loads the authored catalogues
  Game_Database g = RecordAssets::AuthoredGame();
  const Catalogues& c = Catalogues::Shared();
  ASSERT_FALSE(g.tankItems.empty());
  // A reference into g, so the checks below see what the clamp does through the pointer to g. The
  // record itself is a copy, which leaves the authored one alone.
  TankItem& t = g.tankItems[0];
  t.unlockPower = 99;
  t.unlockEngine = 2;
  t.tankBoosters[0].upgradeLVL = 40;
  LogCapture log;
  // Levels index their table from 0, so the highest allowed one is the table's size minus 1: with
  // 5 entries, 99 would come down to 4.
  GameDataManager::ClampToCatalogues(&g);
  EXPECT_EQ(t.unlockPower, static_cast<int>(c.Tank_DB.tankDataItems[0].tankPowerItems.size()) - 1);
  EXPECT_EQ(t.unlockEngine, 2);  // within its table: left alone
  EXPECT_EQ(t.tankBoosters[0].upgradeLVL,
            static_cast<int>(c.Booster_DB.boosterItems[0].upgrade.size()) - 1);
  EXPECT_TRUE(log.Contains("unlockPower"));
}
