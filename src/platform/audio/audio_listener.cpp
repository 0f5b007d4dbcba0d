#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <vector>

namespace {
// Enabled ones, most recent last; never destroyed, as listeners may go while the program exits.
std::vector<AudioListener*>& listeners = *new std::vector<AudioListener*>;
}  // namespace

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
