#include "platform/audio/audio_module.h"

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/engine.h"

void StartAudioModule(bool headless) {
  AudioBackend::Open(headless);
  AudioListener::pause = false;
  AudioListener::volume = 1;
  Engine& e = Engine::Get();
  e.RemoveSystem(&AudioMixer::Get());
  e.AddSystem(&AudioMixer::Get());
}

void StopAudioModule() {
  Engine::Get().RemoveSystem(&AudioMixer::Get());
  // Closing the dummy device waits for its thread (tens of milliseconds), and headless runs
  // (tests, benchmarks) start and stop many times: it stays open, silent, for the next start.
  if (AudioBackend::IsHeadless())
    AudioBackend::HaltAll();
  else
    AudioBackend::Close();
}
