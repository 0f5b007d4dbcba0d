#include "platform/audio/audio_mixer.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"

AudioMixer& AudioMixer::Get() {
  // Never destroyed: sources still alive while the program exits unregister here.
  static AudioMixer* mixer = new AudioMixer;
  return *mixer;
}

void AudioMixer::AfterLateUpdate() {
  // Real time: sound runs on through slow motion and a stopped game clock.
  float dt = Time::unscaledDeltaTime;
  bool paused = AudioListener::pause;
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Advance(dt, paused);
}

void AudioMixer::Add(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioMixer::Remove(AudioSource* s) {
  std::erase(sources_, s);
}
