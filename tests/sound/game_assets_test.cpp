/*
 * Runs GameAssets::Create and inspects the clips it produces: first the effect table and its match
 * with the SoundManager enum, then the engine loops, gun shots and music. Clips are judged by
 * measurements of their samples, such as peak, RMS, length and loop seam, not against reference
 * audio. The last two tests cover the single instance kept across scenes and a sound folder with a
 * faulty recipe. Each test sets up its TestGame before it calls Create.
 */
#include "sound/game_assets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "platform/audio/sound_library.h"
#include "support/test_game.h"

namespace {
// Every sample of a clip, whether it is held in memory or read from its file.
std::vector<float> SamplesOf(const AudioClip& c) {
  std::vector<float> samples(static_cast<size_t>(c.frameCount()) * c.channels());
  c.Read(0, c.frameCount(), samples.data());
  return samples;
}

// The jump across a loop's seam against the largest step inside it.
bool Seamless(const AudioClip& c) {
  // Each channel is judged by itself. Samples 0, 0.1, 0.2, 0.1 pass, as both the seam and the
  // largest step are 0.1; samples 0, 0.1, 0.2, 0.3 fail, as the seam jumps 0.3. The clip needs at
  // least one frame, because at(0) is read.
  std::vector<float> samples = SamplesOf(c);
  for (int ch = 0; ch < c.channels(); ++ch) {
    float maxStep = 0;
    // Samples are interleaved by frame: in a stereo clip the second channel of frame 2 sits at 2 *
    // 2 + 1 = 5.
    auto at = [&](int i) { return samples[static_cast<size_t>(i) * c.channels() + ch]; };
    for (int i = 1; i < c.frameCount(); ++i)
      maxStep = std::max(maxStep, std::fabs(at(i) - at(i - 1)));
    if (std::fabs(at(0) - at(c.frameCount() - 1)) > maxStep) return false;
  }
  return true;
}
}  // namespace

TEST(GameAssets, EveryEffectHasItsOwnAudibleClip) {
  TestGame game;
  GameAssets::Create();
  GameAssets* assets = GameAssets::Instance.get();
  ASSERT_TRUE(assets);
  // Has to end the test on a mismatch, since the loop below indexes the table up to SOUND_COUNT.
  ASSERT_EQ(assets->soundAudioClipArray.size(), static_cast<size_t>(SoundManager::SOUND_COUNT));
  std::set<std::vector<float>> distinct;
  for (int i = 0; i < SoundManager::SOUND_COUNT; ++i) {
    const SoundAudioClip& e = assets->soundAudioClipArray[static_cast<size_t>(i)];
    SCOPED_TRACE(SoundManager::SoundName(e.sound));
    EXPECT_EQ(static_cast<int>(e.sound), i);
    ASSERT_TRUE(e.audioClip);
    EXPECT_EQ(e.audioClip->name, SoundManager::SoundName(e.sound));
    EXPECT_EQ(e.audioClip->channels(), 1);  // effects may be heard positionally
    EXPECT_GT(e.audioClip->Peak(), 0.3f);
    EXPECT_LE(e.audioClip->Peak(), 1.0f);
    EXPECT_GT(e.audioClip->Rms(), 0.03f);
    EXPECT_GT(e.audioClip->length(), 0.02f);
    EXPECT_LT(e.audioClip->length(), 5.0f);
    // Identical sample vectors collapse into one entry, so two effects with the same sound would
    // leave the set smaller than SOUND_COUNT.
    distinct.insert(SamplesOf(*e.audioClip));
  }
  EXPECT_EQ(distinct.size(), static_cast<size_t>(SoundManager::SOUND_COUNT));
  // Interface clicks are short enough to press again at once.
  for (auto s : {SoundManager::Sound::buttonClick, SoundManager::Sound::buttonClickExit,
                 SoundManager::Sound::coinsAdd})
    EXPECT_LT(SoundManager::GetAudioClip(s)->length(), 0.2f) << SoundManager::SoundName(s);
}

TEST(GameAssets, LoopsShotsAndMusic) {
  TestGame game;
  GameAssets::Create();
  GameAssets* assets = GameAssets::Instance.get();
  for (const AudioClipPtr& loop : {assets->engineIdleClip, assets->engineMoveClip}) {
    ASSERT_TRUE(loop);
    EXPECT_GT(loop->Rms(), 0.05f) << loop->name;
    EXPECT_TRUE(Seamless(*loop)) << loop->name;
    // Steady: no part of the loop drops out.
    for (float t = 0; t < loop->length() - 0.1f; t += 0.1f)
      EXPECT_GT(loop->Rms(t, t + 0.1f), 0.5f * loop->Rms()) << loop->name << " at " << t;
  }
  ASSERT_EQ(assets->gunShotClips.size(), 3u);
  for (size_t i = 1; i < 3; ++i)  // heavier guns ring longer
    EXPECT_GT(assets->gunShotClips[i]->length(), assets->gunShotClips[i - 1]->length());

  const AudioClipPtr& music = assets->menuMusicClip;
  ASSERT_TRUE(music);
  EXPECT_EQ(music->channels(), 2);
  EXPECT_GE(music->length(), 20.0f);
  EXPECT_LE(music->length(), 40.0f);
  EXPECT_TRUE(Seamless(*music));
  // The bound keeps t + 2 below the clip's length, so each window is a full two seconds.
  for (float t = 0; t < music->length() - 2; t += 2)
    EXPECT_GT(music->Rms(t, t + 2), 0.05f) << "a gap in the music at " << t;
}

TEST(GameAssets, OneInstanceKeptAcrossScenes) {
  TestGame game;
  GameAssets::Create();
  Ref<GameAssets> first = GameAssets::Instance;
  // Held by Ref, so that its destruction can be seen after the next frame.
  Ref<GameObject> second = GameAssets::Create();
  game.RunFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(GameAssets::Instance.get(), first.get());
  Engine::Get().UnloadSceneObjects();
  game.RunFrames(1);
  EXPECT_TRUE(first);
  EXPECT_TRUE(SoundManager::GetAudioClip(SoundManager::Sound::coinsGet));
}

TEST(GameAssets, ABrokenRecipeIsLeftOutAndNamed) {
  TestGame game;
  TempDir dir;
  std::string saved = SoundLibrary::folder();
  SoundLibrary::SetFolder(dir.path());
  {
    // The unnamed stream closes at the end of the statement, so the file is complete before Create
    // reads it.
    std::ofstream(dir.file("coinsGet.json"))
        << R"({ "parts": [ { "wave": "sine", "freq": 900 } ] })";
    std::ofstream(dir.file("coinsAdd.json"))
        << R"({ "parts": [ { "wave": "sine", "frq": 900 } ] })";
  }
  LogCapture log;
  GameAssets::Create();
  // Put back before the first ASSERT, which could leave the test early and keep later tests on the
  // temporary folder.
  SoundLibrary::SetFolder(saved);
  GameAssets* assets = GameAssets::Instance.get();
  ASSERT_EQ(assets->soundAudioClipArray.size(), 1u);
  EXPECT_EQ(assets->soundAudioClipArray[0].sound, SoundManager::Sound::coinsGet);
  EXPECT_TRUE(log.Contains("coinsAdd.json: parts[0].frq: is not a known field"));
  EXPECT_FALSE(assets->menuMusicClip);
  EXPECT_FALSE(SoundManager::GetAudioClip(SoundManager::Sound::coinsAdd));
}
