/*
 * Collects the game's clips from the sound library into one shared object and measures how long
 * that took.
 */
#include "sound/game_assets.h"

#include "platform/audio/sound_library.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/single_instance.h"

GameObject* GameAssets::Create() {
  ConstructionScope scope;
  GameObject* go = GameObject::Create("GameAssets");
  go->AddComponent<GameAssets>()->LoadSounds();
  return go;
}

void GameAssets::Awake() {
  ClaimSingleInstance(Instance, this);
}

void GameAssets::LoadSounds() {
  double before = SoundLibrary::buildSeconds();
  // Emptied first, so loading again replaces the table instead of doubling it.
  soundAudioClipArray.clear();
  for (int i = 0; i < SoundManager::SOUND_COUNT; ++i) {
    auto sound = static_cast<SoundManager::Sound>(i);
    if (AudioClipPtr clip = SoundLibrary::Get(SoundManager::SoundName(sound)))
      soundAudioClipArray.push_back({sound, clip});
  }
  engineIdleClip = SoundLibrary::Get(ENGINE_IDLE);
  engineMoveClip = SoundLibrary::Get(ENGINE_MOVE);
  gunShotClips.clear();
  // A shot without a clip is skipped and the later ones move down: without the medium shot the
  // heavy one sits at index 1.
  for (const char* name : GUN_SHOTS)
    if (AudioClipPtr clip = SoundLibrary::Get(name)) gunShotClips.push_back(clip);
  menuMusicClip = SoundLibrary::Get(MENU_MUSIC);
  // buildSeconds is treated as a running total, so the difference is this call's share.
  double spent = SoundLibrary::buildSeconds() - before;
  if (spent > 0)
    Log::Info("Sounds ready: ", soundAudioClipArray.size(), " effects in ",
              static_cast<int>(spent * 1000), " ms");
}
