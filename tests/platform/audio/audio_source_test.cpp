#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/music_player.h"
#include "platform/core/templates.h"
#include "support/test_game.h"

namespace {
AudioClipPtr Tone(float seconds, int channels = 1) {
  int frames = static_cast<int>(seconds * AudioClip::FREQUENCY);
  std::vector<float> s(static_cast<size_t>(frames) * channels);
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
  return std::make_shared<AudioClip>("tone", channels, std::move(s));
}

struct Scene {
  GameObject* ears = nullptr;
  GameObject* box = nullptr;
  AudioSource* source = nullptr;
};

// A listener at the camera's place and a source on an object in the battle plane.
Scene Build(AudioClipPtr clip, Vector3 at) {
  Scene s;
  s.ears = GameObject::Create("Camera");
  s.ears->transform()->SetPosition({0, 0, -20});
  s.ears->AddComponent<AudioListener>();
  s.box = GameObject::Create("Box");
  s.box->transform()->SetPosition(at);
  s.source = s.box->AddComponent<AudioSource>();
  s.source->playOnAwake = false;
  s.source->clip = std::move(clip);
  return s;
}
}  // namespace

TEST(AudioSource, RolloffCurves) {
  AudioSource s;
  s.minDistance = 1;
  s.maxDistance = 11;
  struct Case {
    AudioRolloffMode mode;
    float distance, expected;
  } cases[] = {
      // Linear: (max - d) / (max - min) between the two.
      {AudioRolloffMode::Linear, 0.5f, 1},
      {AudioRolloffMode::Linear, 1, 1},
      {AudioRolloffMode::Linear, 3.5f, 0.75f},
      {AudioRolloffMode::Linear, 6, 0.5f},
      {AudioRolloffMode::Linear, 11, 0},
      {AudioRolloffMode::Linear, 40, 0},
      // Logarithmic: min / d, held at min / max beyond max.
      {AudioRolloffMode::Logarithmic, 1, 1},
      {AudioRolloffMode::Logarithmic, 2, 0.5f},
      {AudioRolloffMode::Logarithmic, 4, 0.25f},
      {AudioRolloffMode::Logarithmic, 40, 1.0f / 11},
      // Custom over d / max: keys (0, 1), (0.5, 1), (1, 0).
      {AudioRolloffMode::Custom, 2.2f, 1},
      {AudioRolloffMode::Custom, 8.25f, 0.5f},
      {AudioRolloffMode::Custom, 30, 0},
  };
  s.customRolloffCurve = {{0, 1}, {0.5f, 1}, {1, 0}};
  for (auto c : cases) {
    s.rolloffMode = c.mode;
    EXPECT_NEAR(s.Attenuation(c.distance), c.expected, 1e-5)
        << static_cast<int>(c.mode) << " at " << c.distance;
  }
}

TEST(AudioSource, PositionalGainAndPan) {
  AudioSource s;
  s.volume = 0.8f;
  s.rolloffMode = AudioRolloffMode::Linear;
  s.minDistance = 0;
  s.maxDistance = 50;
  const Vector3 ears{0, 0, -20}, right{1, 0, 0};
  // Straight ahead, 20 away: gain 0.8 * 30/50, centred.
  s.spatialBlend = 1;
  SpatialMix ahead = s.ComputeMix({0, 0, 0}, ears, right);
  EXPECT_NEAR(ahead.gain, 0.48f, 1e-5);
  EXPECT_NEAR(ahead.pan, 0, 1e-6);
  // 15 to the right: distance 25, the direction's share along right is 15/25.
  SpatialMix r = s.ComputeMix({15, 0, 0}, ears, right);
  EXPECT_NEAR(r.gain, 0.8f * 25 / 50, 1e-5);
  EXPECT_NEAR(r.pan, 0.6f, 1e-5);
  SpatialMix l = s.ComputeMix({-15, 0, 0}, ears, right);
  EXPECT_NEAR(l.pan, -0.6f, 1e-5);
  // Farther is quieter.
  EXPECT_LT(s.ComputeMix({30, 0, 0}, ears, right).gain, r.gain);
  // Half positional: halfway between the plain volume and the distance gain; pan halved.
  s.spatialBlend = 0.5f;
  SpatialMix half = s.ComputeMix({15, 0, 0}, ears, right);
  EXPECT_NEAR(half.gain, 0.8f * (0.5f + 0.5f * 0.5f), 1e-5);
  EXPECT_NEAR(half.pan, 0.3f, 1e-5);
  // A spread of 180 degrees is heard evenly on both sides; 2D sources ignore position.
  s.spatialBlend = 1;
  s.spread = 180;
  EXPECT_NEAR(s.ComputeMix({15, 0, 0}, ears, right).pan, 0, 1e-5);
  s.spatialBlend = 0;
  SpatialMix flat = s.ComputeMix({400, 0, 0}, ears, right);
  EXPECT_FLOAT_EQ(flat.gain, 0.8f);
  EXPECT_FLOAT_EQ(flat.pan, 0);
}

TEST(AudioSource, MixerFollowsTheObjectAndTheListener) {
  TestGame game;
  Scene s = Build(Tone(2), {15, 0, 0});
  s.source->spatialBlend = 1;
  s.source->rolloffMode = AudioRolloffMode::Linear;
  s.source->minDistance = 0;
  s.source->maxDistance = 50;
  s.source->Play();
  game.RunFrames(1);
  EXPECT_NEAR(s.source->mix().gain, 0.5f, 1e-4);
  EXPECT_NEAR(s.source->mix().pan, 0.6f, 1e-4);
  s.box->transform()->SetPosition({-40, 0, 0});  // distance sqrt(1600 + 400)
  game.RunFrames(1);
  EXPECT_NEAR(s.source->mix().gain, (50 - std::sqrt(2000.0f)) / 50, 1e-4);
  EXPECT_LT(s.source->mix().pan, -0.85f);
  AudioListener::volume = 0.5f;
  s.source->mute = false;
  game.RunFrames(1);
  EXPECT_NEAR(s.source->mix().gain, 0.5f * (50 - std::sqrt(2000.0f)) / 50, 1e-4);
  s.source->mute = true;
  game.RunFrames(1);
  EXPECT_EQ(s.source->mix().gain, 0);
  AudioListener::volume = 1;
}

TEST(AudioSource, EndsOnRealTimeAndPausesOnlyWhenAsked) {
  TestGame game;
  Scene s = Build(Tone(0.5f), {});
  s.source->Play();
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_EQ(AudioBackend::PlayingChannels(), 1);  // the dummy device really plays it
  // A stopped game clock does not stop sound.
  Time::timeScale = 0;
  game.RunSeconds(0.3);
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_NEAR(s.source->time(), 0.3f, 0.02f);
  // Paused sources hold their place, and so does everything under AudioListener::pause.
  s.source->Pause();
  game.RunSeconds(1);
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_NEAR(s.source->time(), 0.3f, 0.02f);
  s.source->UnPause();
  AudioListener::pause = true;
  game.RunSeconds(1);
  EXPECT_NEAR(s.source->time(), 0.3f, 0.02f);
  AudioListener::pause = false;
  game.RunSeconds(0.1);
  EXPECT_NEAR(s.source->time(), 0.4f, 0.02f);
  game.RunSeconds(0.15);
  EXPECT_FALSE(s.source->isPlaying());
  EXPECT_EQ(s.source->time(), 0);
  Time::timeScale = 1;

  // Pitch 2 plays twice as fast: the half-second clip is over in a quarter of a second.
  s.source->pitch = 2;
  s.source->Play();
  game.RunSeconds(0.2);
  EXPECT_NEAR(s.source->time(), 0.4f, 0.04f);
  game.RunSeconds(0.07);
  EXPECT_FALSE(s.source->isPlaying());
  s.source->pitch = 1;

  // A loop wraps round instead of ending.
  s.source->loop = true;
  s.source->Play();
  game.RunSeconds(1.2);
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_NEAR(s.source->time(), 0.2f, 0.02f);
}

TEST(AudioSource, StopsWithItsObject) {
  TestGame game;
  Scene s = Build(Tone(3), {});
  s.source->loop = true;
  s.source->Play();
  game.RunFrames(2);
  ASSERT_EQ(AudioMixer::Get().sources().size(), 1u);
  EXPECT_EQ(AudioBackend::PlayingChannels(), 1);
  Ref<AudioSource> ref = s.source;
  Destroy(s.box);
  game.RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(AudioMixer::Get().sources().empty());
  EXPECT_EQ(AudioBackend::PlayingChannels(), 0);

  // Turning the object off stops it too; playOnAwake starts it again when it comes back.
  GameObject* other = GameObject::Create("Other");
  auto* src = other->AddComponent<AudioSource>();
  src->clip = Tone(1);
  src->loop = true;
  other->SetActive(false);
  other->SetActive(true);
  EXPECT_TRUE(src->isPlaying());
  other->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(AudioBackend::PlayingChannels(), 0);
  // A disabled source makes no sound when asked.
  src->Play();
  EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, CopiesStartSilentAndMusicLoops) {
  TestGame game;
  Scene s = Build(Tone(0.5f), {});
  s.source->volume = 0.3f;
  s.source->Play();
  GameObject* copy = Instantiate(s.box);
  auto* twin = copy->GetComponent<AudioSource>();
  ASSERT_TRUE(twin);
  EXPECT_FLOAT_EQ(twin->volume, 0.3f);
  EXPECT_FALSE(twin->isPlaying());

  GameObject* radio = GameObject::Create("Radio");
  auto* music = radio->AddComponent<MusicPlayer>();
  EXPECT_FALSE(music->isPlaying());  // waits to be asked
  music->clip = Tone(0.5f, 2);
  music->Play();
  game.RunSeconds(1.2);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(AudioBackend::PlayingChannels(), 1);  // the one-shot has ended, the music loops
}

TEST(AudioDevice, SilentWhenTheDeviceCannotOpen) {
  TestGame game;
  EXPECT_TRUE(AudioBackend::IsOpen());  // the dummy driver when headless
  AudioBackend::Close();
  const char* before = getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    LogCapture log;
    EXPECT_FALSE(AudioBackend::Open(false));
    int warnings = 0;
    for (auto& line : log.lines()) warnings += line.find("runs silent") != std::string::npos;
    EXPECT_EQ(warnings, 1);
  }
  if (before)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  // Every call still works, without sound.
  Scene s = Build(Tone(0.5f), {3, 0, 0});
  s.source->spatialBlend = 1;
  s.source->Play();
  s.source->Pause();
  s.source->UnPause();
  game.RunSeconds(0.2);
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_EQ(AudioBackend::PlayingChannels(), 0);
  game.RunSeconds(0.4);
  EXPECT_FALSE(s.source->isPlaying());
  EXPECT_TRUE(AudioBackend::Open(true));
}
