#include "sound/audio_manager.h"

#include <gtest/gtest.h>

#include "sound/settings.h"
#include "support/test_game.h"

namespace {
AudioClipPtr Track() {
  return std::make_shared<AudioClip>("track", 2, std::vector<float>(2 * 44100 * 3, 0.1f));
}

// 50 frames a second: each frame the fade moves by 0.01.
constexpr double FRAME = 0.02;

AudioSource* Music() {
  return AudioManager::Instance->musicAudioSource.get();
}
}  // namespace

TEST(AudioManager, OneInstanceSurvivesSceneChanges) {
  TestGame game{{.frameTime = FRAME}};
  AudioManager::Create(Track());
  AudioManager* first = AudioManager::Instance.get();
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->musicAudioSource);
  EXPECT_EQ(first->musicVolume, 0.6f);

  // A scene built again brings a second copy, which goes by itself.
  GameObject* again = AudioManager::Create(Track());
  Ref<GameObject> second = again;
  game.RunFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(AudioManager::Instance.get(), first);
  EXPECT_EQ(game.Count<AudioManager>(), 1);

  // Its handlers were never subscribed: a change is logged once.
  {
    LogCapture log;
    Settings::SetMusicEnabled(false);
    int lines = 0;
    for (auto& l : log.lines()) lines += l == "Music active: False";
    EXPECT_EQ(lines, 1);
  }

  first->PlayMusic();
  Engine::Get().UnloadSceneObjects();
  game.RunFrames(1);
  EXPECT_EQ(AudioManager::Instance.get(), first);
  EXPECT_TRUE(first->musicAudioSource->isPlaying());
}

TEST(AudioManager, FadesInOnGameTimeToFullVolume) {
  TestGame game{{.frameTime = FRAME}};
  AudioManager::Create(Track());
  AudioManager::Instance->PlayMusic();
  AudioSource* music = Music();
  EXPECT_TRUE(music->isPlaying());
  game.RunSeconds(0.6);
  EXPECT_NEAR(music->volume, 0.3f, 0.02f);
  // The fade stands still while the game is paused.
  Time::timeScale = 0;
  game.RunSeconds(0.5);
  EXPECT_NEAR(music->volume, 0.3f, 0.02f);
  Time::timeScale = 1;
  game.RunSeconds(0.66);
  EXPECT_GE(music->volume, 0.6f);
  EXPECT_LT(music->volume, 0.6f + 0.5f * FRAME + 1e-4f);  // stops at the first step past 0.6
  float reached = music->volume;
  game.RunSeconds(1);
  EXPECT_EQ(music->volume, reached);

  // Already playing: nothing happens (the track is not restarted).
  float at = music->time();
  AudioManager::Instance->PlayMusic();
  EXPECT_EQ(music->time(), at);
  EXPECT_EQ(music->volume, reached);
}

TEST(AudioManager, FadesOutThenStopsAndStartsAgainFromSilence) {
  TestGame game{{.frameTime = FRAME}};
  AudioManager::Create(Track());
  AudioManager* manager = AudioManager::Instance.get();
  manager->PlayMusic();
  game.RunSeconds(1.5);
  manager->StopMusic();
  game.RunSeconds(0.6);
  EXPECT_TRUE(Music()->isPlaying());
  EXPECT_NEAR(Music()->volume, 0.3f, 0.03f);
  game.RunSeconds(0.7);
  EXPECT_FALSE(Music()->isPlaying());
  EXPECT_EQ(Music()->volume, 0);

  manager->PlayMusic();
  EXPECT_TRUE(Music()->isPlaying());
  EXPECT_LT(Music()->volume, 0.02f);
  game.RunSeconds(1.3);
  EXPECT_GE(Music()->volume, 0.6f);

  // Back in the menu before a fade-out has finished: the track fades in again.
  manager->StopMusic();
  game.RunSeconds(0.4);
  manager->PlayMusic();
  game.RunSeconds(1.5);
  EXPECT_TRUE(Music()->isPlaying());
  EXPECT_GE(Music()->volume, 0.6f);
}

TEST(AudioManager, MusicSettingActsAtOnceWithoutStoppingTheTrack) {
  TestGame game{{.frameTime = FRAME}};
  Settings::SetMusicEnabled(false);
  AudioManager::Create(Track());
  AudioManager::Instance->PlayMusic();
  game.RunSeconds(2);
  EXPECT_TRUE(Music()->isPlaying());  // plays silently
  EXPECT_EQ(Music()->volume, 0);

  LogCapture log;
  Settings::SetMusicEnabled(true);
  EXPECT_FLOAT_EQ(Music()->volume, 0.6f);
  Settings::SetMusicEnabled(false);
  EXPECT_EQ(Music()->volume, 0);
  EXPECT_TRUE(Music()->isPlaying());
  Settings::SetSoundEnabled(false);
  EXPECT_EQ((std::vector<std::string>{"Music active: True", "Music active: False",
                                      "Sound active: False"}),
            log.lines());
  EXPECT_EQ(Music()->volume, 0);

  // Turning music off in the middle of the fade-in ends the fade silent.
  Settings::SetMusicEnabled(true);
  AudioManager::Instance->musicAudioSource->Stop();
  AudioManager::Instance->PlayMusic();
  game.RunSeconds(0.3);
  Settings::SetMusicEnabled(false);
  game.RunSeconds(1.5);
  EXPECT_EQ(Music()->volume, 0);
}

TEST(AudioManager, LootBoxWindowMutesAndRestores) {
  TestGame game{{.frameTime = FRAME}};
  AudioManager::Create(Track());
  AudioManager::Instance->PlayMusic();
  game.RunSeconds(1.5);
  AudioManager::OnMuteMusic();  // the window opens
  EXPECT_EQ(Music()->volume, 0);
  AudioManager::OnMuteMusic();  // and closes
  EXPECT_FLOAT_EQ(Music()->volume, 0.6f);

  // With music off it stays silent through both.
  Settings::SetMusicEnabled(false);
  AudioManager::OnMuteMusic();
  EXPECT_EQ(Music()->volume, 0);
  AudioManager::OnMuteMusic();
  EXPECT_EQ(Music()->volume, 0);
}
