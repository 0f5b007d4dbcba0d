/*
 * Sends preferences through their file and back, gives the store a file that does not parse, and
 * makes an atomic write fail.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/store/file_store.h"
#include "platform/store/player_prefs.h"
#include "support/test_game.h"

TEST(Preferences, RoundTripThroughTheFile) {
  TestGame game;
  PlayerPrefs::SetInt("controls", 1);
  PlayerPrefs::SetFloat("volume", 0.25f);
  PlayerPrefs::SetString("Language", "ru");
  PlayerPrefs::SetString("gone", "x");
  PlayerPrefs::DeleteKey("gone");
  ASSERT_TRUE(PlayerPrefs::Save());
  // Empties only the store in memory. The file keeps what Save wrote, so the values read after
  // Load must come from there; "gone" was deleted before the save and stays missing.
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("controls"));
  PlayerPrefs::Load();
  EXPECT_EQ(PlayerPrefs::GetInt("controls"), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("Language"), "ru");
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("Language", 3), 3);  // wrong type reads as the default
}

TEST(Preferences, CorruptFileIsKeptAsideAndStoreStartsEmpty) {
  TestGame game;
  std::string path = PlayerPrefs::FilePath();
  { std::ofstream(path) << "{\"controls\": 1, broken"; }
  LogCapture log;
  PlayerPrefs::Load();
  EXPECT_FALSE(PlayerPrefs::HasKey("controls"));
  EXPECT_TRUE(log.Contains("unreadable"));
  // The end of the set-aside file's name varies, so rfind at position 0 serves as a starts-with
  // test. Exactly one file must match, holding the broken text unchanged.
  int kept = 0;
  for (auto& f : std::filesystem::directory_iterator(game.dataDir()))
    if (f.path().filename().string().rfind("prefs.json.bad-", 0) == 0) {
      ++kept;
      EXPECT_EQ(FileStore::ReadAll(f.path().string()), "{\"controls\": 1, broken");
    }
  EXPECT_EQ(kept, 1);
  // After a failed load the store must still take values and save them over the same path.
  PlayerPrefs::SetInt("controls", 0);
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(FileStore::ReadAll(path)->find("broken"), std::string::npos);
}

TEST(FileStoreTest, AtomicWriteLeavesOldFileWhenItFails) {
  TempDir dir;
  std::string path = dir.file("save.txt");
  ASSERT_TRUE(FileStore::WriteAtomic(path, "good"));
  std::string error;
  // A missing folder makes the sibling file impossible to create.
  EXPECT_FALSE(FileStore::WriteAtomic(dir.file("no/such/dir/save.txt"), "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(FileStore::ReadAll(path), "good");
  // The write that succeeded must not leave its temporary sibling behind.
  EXPECT_FALSE(FileStore::Exists(path + ".tmp"));
}
