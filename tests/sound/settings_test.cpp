/*
 * Exercises Settings as a cache over PlayerPrefs: values are taken from the store at first use,
 * setters change both the cached value and the store, and the music and sound setters also call
 * their event's handlers. Each case starts from a new TestGame, so that no stored value carries
 * over. The last test ends with a simulated restart: save, load the store again, then
 * Settings::Reload.
 */
#include "sound/settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/store/player_prefs.h"
#include "support/test_game.h"

TEST(Settings, FreshInstallHasMusicAndSoundOnAndNoLanguageYet) {
  TestGame game;
  EXPECT_TRUE(Settings::MusicEnabled());
  EXPECT_TRUE(Settings::SoundEnabled());
  EXPECT_EQ(Settings::Language(), 0);
  // Reading a default must not store it: the keys are still absent after the getters ran.
  EXPECT_FALSE(PlayerPrefs::HasKey("Language"));
  EXPECT_FALSE(PlayerPrefs::HasKey("MusicEnabled"));
}

TEST(Settings, ReadsStoredValuesOnceWhenFirstUsed) {
  struct Case {
    int music, sound, language;
    bool musicOn, soundOn;
  } cases[] = {{0, 0, 1, false, false}, {1, 0, 0, true, false}, {7, -1, 1, true, true}};
  // Non-zero numbers count as on: 7 and -1 both read as true.
  for (auto c : cases) {
    TestGame game;  // a new data folder: the store is read afresh
    PlayerPrefs::SetInt("MusicEnabled", c.music);
    PlayerPrefs::SetInt("SoundEnabled", c.sound);
    PlayerPrefs::SetInt("Language", c.language);
    EXPECT_EQ(Settings::MusicEnabled(), c.musicOn) << c.music;
    EXPECT_EQ(Settings::SoundEnabled(), c.soundOn) << c.sound;
    EXPECT_EQ(Settings::Language(), c.language);
    // Later changes to the store behind its back are not read again.
    PlayerPrefs::SetInt("MusicEnabled", c.musicOn ? 0 : 1);
    EXPECT_EQ(Settings::MusicEnabled(), c.musicOn);
  }
}

TEST(Settings, ChangesWriteThroughAndRaiseTheirEvents) {
  TestGame game;
  GameObject* listener = GameObject::Create("Listener");
  std::vector<std::string> heard;
  Settings::OnMusicChanged.Add(listener,
                               [&](bool v) { heard.push_back(v ? "music on" : "music off"); });
  Settings::OnSoundChanged.Add(listener,
                               [&](bool v) { heard.push_back(v ? "sound on" : "sound off"); });

  Settings::SetMusicEnabled(false);
  EXPECT_FALSE(Settings::MusicEnabled());
  // The fallback of -1 tells a missing key from a stored 0.
  EXPECT_EQ(PlayerPrefs::GetInt("MusicEnabled", -1), 0);
  Settings::SetSoundEnabled(false);
  Settings::SetSoundEnabled(true);
  EXPECT_EQ(PlayerPrefs::GetInt("SoundEnabled", -1), 1);
  Settings::SetLanguage(1);  // no event for the language
  EXPECT_EQ(Settings::Language(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Language", -1), 1);
  Settings::SetMusicEnabled(true);
  EXPECT_EQ((std::vector<std::string>{"music off", "sound off", "sound on", "music on"}), heard);

  // Written to the file, so the next run starts with them.
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Load();
  Settings::Reload();
  EXPECT_TRUE(Settings::SoundEnabled());
  EXPECT_EQ(Settings::Language(), 1);
  // The handlers capture heard by reference and the events are static, so they have to go before
  // heard does.
  Settings::OnMusicChanged.Remove(listener);
  Settings::OnSoundChanged.Remove(listener);
}
