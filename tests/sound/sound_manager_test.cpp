/*
 * Follows an effect from its enum value through the GameAssets table to a temporary "Sound" root
 * object whose AudioSource plays the clip. Most tests fill that table with MakeAssets, using plain
 * blips of a known length, so lifetimes can be checked against game time. The rest covers the ways
 * nothing is played: sound switched off, no clip for the effect, or no GameAssets at all. In those
 * cases no object may be left among the engine's roots.
 */
#include "sound/sound_manager.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "sound/game_assets.h"
#include "sound/settings.h"
#include "support/test_game.h"

namespace {
AudioClipPtr Blip(float seconds) {
  // One channel at FREQUENCY samples a second, so the clip lasts as long as the argument says, cut
  // to a whole sample.
  return std::make_shared<AudioClip>(
      "blip", 1, std::vector<float>(static_cast<size_t>(seconds * AudioClip::FREQUENCY), 0.25f));
}

int SoundObjects() {
  int n = 0;
  // Destroyed objects may still be listed among the roots, so they are left out of the count.
  for (auto& r : Engine::Get().roots()) n += r->name == "Sound" && !r->isDestroyed();
  return n;
}

// A sound table with a clip for every effect but levelUpFill.
GameAssets* MakeAssets(float seconds) {
  // Adding the component also makes it GameAssets::Instance, where SoundManager finds its clips,
  // so this has to run before a sound that should be heard.
  GameObject* go = GameObject::Create("GameAssets");
  auto* assets = go->AddComponent<GameAssets>();
  for (int i = 0; i < SoundManager::SOUND_COUNT; ++i)
    if (static_cast<SoundManager::Sound>(i) != SoundManager::Sound::levelUpFill)
      assets->soundAudioClipArray.push_back({static_cast<SoundManager::Sound>(i), Blip(seconds)});
  return assets;
}
}  // namespace

TEST(SoundManager, EffectNamesAndValues) {
  using S = SoundManager::Sound;
  struct Case {
    S sound;
    int value;
    const char* name;
  } cases[] = {{S::buttonClick, 0, "buttonClick"},
               {S::buttonClickExit, 1, "buttonClickExit"},
               {S::bulletHitPlatform, 4, "bulletHitPlatform"},
               {S::coinsGet, 7, "coinsGet"},
               {S::purchaseDone, 13, "purchaseDone"},
               {S::levelUpFill, 19, "levelUpFill"},
               {S::bulletHitTank1, 20, "bulletHitTank1"},
               {S::bulletHitTank4, 23, "bulletHitTank4"},
               {S::airplaneBombExplosion, 24, "airplaneBombExplosion"}};
  for (auto c : cases) {
    EXPECT_EQ(static_cast<int>(c.sound), c.value);
    EXPECT_STREQ(SoundManager::SoundName(c.sound), c.name);
  }
  // Names and values must map both ways for the whole enum, not just for the samples above.
  for (int i = 0; i < SoundManager::SOUND_COUNT; ++i) {
    auto s = static_cast<S>(i);
    EXPECT_EQ(SoundManager::SoundFromName(SoundManager::SoundName(s)), s) << i;
  }
  // The last effect is 24, so 25 is the first value without a name.
  EXPECT_STREQ(SoundManager::SoundName(static_cast<S>(25)), "?");
  EXPECT_FALSE(SoundManager::SoundFromName("Sound"));
}

TEST(SoundManager, EachEffectIsATemporarySoundObject) {
  TestGame game;
  MakeAssets(0.5f);
  SoundManager::PlaySound(SoundManager::Sound::coinsGet, 0.4f);
  SoundManager::PlaySound(SoundManager::Sound::coinsAdd);
  ASSERT_EQ(SoundObjects(), 2);  // effects overlap freely
  GameObject* first = GameObject::Find("Sound");
  ASSERT_TRUE(first);
  auto* source = first->GetComponent<AudioSource>();
  ASSERT_TRUE(source);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume, 0.4f);
  EXPECT_EQ(source->spatialBlend, 0);
  EXPECT_EQ(source->clip, SoundManager::GetAudioClip(SoundManager::Sound::coinsGet));
  game.RunSeconds(0.45);
  EXPECT_EQ(SoundObjects(), 2);
  // 0.45 + 0.1 = 0.55 seconds have now passed, just beyond the 0.5 second clips; at 0.45 both
  // objects still had to exist.
  game.RunSeconds(0.1);
  EXPECT_EQ(SoundObjects(), 0);  // gone with the end of their clips
}

TEST(SoundManager, PositionalEffectsAreFullyPositional) {
  TestGame game;
  MakeAssets(0.3f);
  SoundManager::PlaySound(SoundManager::Sound::tankExplosion, 1, {12, 3, 0});
  GameObject* go = GameObject::Find("Sound");
  ASSERT_TRUE(go);
  EXPECT_EQ(go->transform()->position(), (Vector3{12, 3, 0}));
  auto* s = go->GetComponent<AudioSource>();
  // Passing a position selects the positional form: the object stands at that point and its source
  // is fully spatial, where the form without one leaves spatialBlend at 0.
  EXPECT_EQ(s->spatialBlend, 1);
  EXPECT_EQ(s->maxDistance, 35);
  EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Custom);
  EXPECT_EQ(s->dopplerLevel, 1);
  EXPECT_EQ(s->spread, 180);
  EXPECT_TRUE(s->isPlaying());
  // On screen (20 to 24 units from the camera) at full volume; silent by 35 units.
  for (float d : {20.0f, 24.0f}) EXPECT_FLOAT_EQ(s->Attenuation(d), 1) << d;
  // 29 lies 5 units into the 11 between 24 and 35; a straight fall would give 6 / 11, about 0.55,
  // there.
  EXPECT_LT(s->Attenuation(29), 0.7f);
  EXPECT_EQ(s->Attenuation(35), 0);
}

TEST(SoundManager, NothingIsCreatedWhileSoundIsOff) {
  TestGame game;
  MakeAssets(0.5f);
  Settings::SetSoundEnabled(false);
  size_t roots = Engine::Get().roots().size();
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, 1);
  SoundManager::PlaySound(SoundManager::Sound::tankExplosion, 1, {1, 2, 0});
  EXPECT_EQ(Engine::Get().roots().size(), roots);
  EXPECT_EQ(game.Count<AudioSource>(), 0);
  // An effect on an object's own source (the repair kit's pick-up) keeps the same rule.
  auto* own = GameObject::Create("Pick-up")->AddComponent<AudioSource>();
  own->clip = Blip(0.5f);
  SoundManager::PlayEffect(own);
  EXPECT_FALSE(own->isPlaying());
  Settings::SetSoundEnabled(true);
  // The same source now plays, so the setting is looked up at each call and an earlier refusal has
  // no lasting effect.
  SoundManager::PlayEffect(own);
  EXPECT_TRUE(own->isPlaying());
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, 1);
  EXPECT_EQ(SoundObjects(), 1);
}

TEST(SoundManager, MissingClipLogsAndLeavesNothingBehind) {
  TestGame game;
  MakeAssets(0.5f);
  LogCapture log;
  // Counted after MakeAssets, so the GameAssets object is already included and any increase comes
  // from PlaySound.
  size_t roots = Engine::Get().roots().size();
  SoundManager::PlaySound(SoundManager::Sound::levelUpFill, 1);
  SoundManager::PlaySound(SoundManager::Sound::levelUpFill, 1, {0, 0, 0});
  EXPECT_EQ(Engine::Get().roots().size(), roots);
  game.RunFrames(2);
  EXPECT_EQ(SoundObjects(), 0);
  int lines = 0;
  for (auto& l : log.lines()) lines += l == "Sound levelUpFill not found!";
  // One line from each form of PlaySound, the flat and the positional one.
  EXPECT_EQ(lines, 2);
  EXPECT_FALSE(SoundManager::GetAudioClip(SoundManager::Sound::levelUpFill));

  // The first pair for a sound wins.
  auto* assets = GameAssets::Instance.get();
  AudioClipPtr later = Blip(1);
  // The lookup just above found nothing, yet the new pair must be found: a miss is not remembered.
  assets->soundAudioClipArray.push_back({SoundManager::Sound::levelUpFill, later});
  assets->soundAudioClipArray.push_back({SoundManager::Sound::levelUpFill, Blip(2)});
  EXPECT_EQ(SoundManager::GetAudioClip(SoundManager::Sound::levelUpFill), later);
}

TEST(SoundManager, WithoutGameAssetsEverySoundIsMissing) {
  TestGame game;
  LogCapture log;
  SoundManager::PlaySound(SoundManager::Sound::coinsGet, 1);
  EXPECT_TRUE(log.Contains("Sound coinsGet not found!"));
  EXPECT_EQ(SoundObjects(), 0);
}
