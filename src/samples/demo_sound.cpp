/*
 * Gives each sound an object of its own, so it plays on when the caller is destroyed straight
 * afterwards, as a landing shell is.
 */
#include "samples/demo_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

void PlayDemoSoundAt(const std::string& clipName, Vector3 worldPosition, float volume) {
  AudioClipPtr clip = SoundLibrary::Get(clipName);
  if (!clip) return;
  GameObject* go = GameObject::Create("Sound " + clipName);
  go->transform()->SetLocalPosition(worldPosition);
  auto* src = go->AddComponent<AudioSource>();
  src->playOnAwake = false;
  src->clip = clip;
  src->volume = volume;
  src->spatialBlend = 1;
  src->minDistance = 8;
  src->maxDistance = 60;
  src->Play();
  // A 2 s clip keeps its object for 2.1 s.
  Destroy(go, clip->length() + 0.1f);
}
