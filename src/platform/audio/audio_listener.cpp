#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<AudioListener*> listeners;  // enabled ones, most recent last
}

AudioListener* AudioListener::current() {
  return listeners.empty() ? nullptr : listeners.back();
}

void AudioListener::OnEnable() {
  std::erase(listeners, this);
  listeners.push_back(this);
}

void AudioListener::OnDisable() {
  std::erase(listeners, this);
}
