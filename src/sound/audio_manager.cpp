/*
 * Runs the music track through fades, mutes and changes of the music setting. The volume is moved
 * step by step by one fade routine, tracked in fade_ and fadingOut_, or set directly by the mute
 * and setting handlers. Playback is stopped only at the end of a fade-out, so muted music keeps
 * running silently.
 */
#include "sound/audio_manager.h"

#include <algorithm>

#include "platform/audio/music_player.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/single_instance.h"
#include "platform/core/time.h"
#include "sound/settings.h"

namespace {
const char* TrueFalse(bool v) {
  return v ? "True" : "False";
}
}  // namespace

GameObject* AudioManager::Create(AudioClipPtr music) {
  ConstructionScope scope;
  GameObject* go = GameObject::Create("AudioManager");
  // The player goes on before AudioManager, whose Awake looks for an AudioSource on the same
  // object.
  auto* player = go->AddComponent<MusicPlayer>();
  player->clip = std::move(music);
  go->AddComponent<AudioManager>();
  return go;
}

void AudioManager::Awake() {
  // The first one keeps the music; a copy (a scene built again) goes at once.
  if (!ClaimSingleInstance(Instance, this)) return;
  musicAudioSource = GetComponent<AudioSource>();
}

void AudioManager::OnEnable() {
  OnMuteMusic.Add(this, &AudioManager::MuteMusic);
  Settings::OnMusicChanged.Add(this, &AudioManager::OnMusicChange);
  Settings::OnSoundChanged.Add(this, &AudioManager::OnSoundChange);
}

// The events are static and outlive this object, so each handler added in OnEnable has to come off
// here.
void AudioManager::OnDisable() {
  OnMuteMusic.Remove(this);
  Settings::OnMusicChanged.Remove(this);
  Settings::OnSoundChanged.Remove(this);
}

void AudioManager::StartFade(Routine fade, bool out) {
  // One fade at a time: a fade-in and a fade-out together would hold each other in place.
  StopRoutine(fade_);
  fadingOut_ = out;
  fade_ = StartRoutine(std::move(fade));
}

void AudioManager::PlayMusic() {
  AudioSource* music = musicAudioSource.get();
  if (!music) return;
  if (music->isPlaying() && !(fadingOut_ && IsRoutineRunning(fade_))) return;
  if (!music->isPlaying()) {
    music->volume = 0;
    music->Play();
  }
  // Coming back while the track fades out picks it up from where the fade got to.
  StopRoutine(fade_);
  fadingOut_ = false;
  // With music off the track runs at volume 0, so turning music on later needs just a volume
  // change.
  if (Settings::MusicEnabled()) StartFade(IncreaseMusicVolume(), false);
}

void AudioManager::StopMusic() {
  if (!musicAudioSource) return;
  StartFade(DecreaseMusicVolume(), true);
}

Routine AudioManager::IncreaseMusicVolume() {
  for (;;) {
    AudioSource* music = musicAudioSource.get();
    if (!music) co_return;
    // A frame of 0.02 s adds 0.01, so going from 0 to 0.6 takes about 60 steps.
    music->volume += Time::deltaTime * 0.5f;
    if (music->volume >= musicVolume) co_return;
    co_await WaitForSeconds(Time::deltaTime);
  }
}

Routine AudioManager::DecreaseMusicVolume() {
  for (;;) {
    AudioSource* music = musicAudioSource.get();
    if (!music) co_return;
    music->volume = std::max(0.0f, music->volume - Time::deltaTime * 0.5f);
    if (music->volume <= 0) {
      music->Stop();
      fadingOut_ = false;
      co_return;
    }
    co_await WaitForSeconds(Time::deltaTime);
  }
}

void AudioManager::MuteMusic() {
  AudioSource* music = musicAudioSource.get();
  if (!music || !Settings::MusicEnabled()) return;
  StopRoutine(fade_);
  // The event carries no state, so the current volume decides: a fade-in caught at 0.3 drops to 0,
  // and the next call gives 0.6.
  music->volume = music->volume > 0 ? 0.0f : musicVolume;
}

void AudioManager::OnMusicChange(bool value) {
  Log::Info("Music active: ", TrueFalse(value));
  AudioSource* music = musicAudioSource.get();
  if (!music) return;
  if (!fadingOut_) StopRoutine(fade_);  // a fade-out still ends the track
  music->volume = value ? musicVolume : 0.0f;
}

// Nothing to adjust here: effects read the setting at the moment they start.
void AudioManager::OnSoundChange(bool value) {
  Log::Info("Sound active: ", TrueFalse(value));
}
