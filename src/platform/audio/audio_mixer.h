#pragma once
// The engine system that moves every enabled AudioSource on once a frame: playback time, the
// end of clips that do not loop, positional volume and pan from the current listener.

#include <vector>

#include "platform/core/engine.h"

class AudioSource;

class AudioMixer : public EngineSystem {
 public:
  static AudioMixer& Get();

  void AfterLateUpdate() override;

  void Add(AudioSource* s);
  void Remove(AudioSource* s);
  /// Enabled sources (playing or not).
  const std::vector<AudioSource*>& sources() const { return sources_; }

 private:
  std::vector<AudioSource*> sources_;
};
