#pragma once
// AudioListener: the ears of the scene, usually on the camera. Positional sources are heard
// from the most recently enabled listener.

#include "platform/core/component.h"

class AudioListener : public Cloneable<AudioListener> {
 public:
  /// Master gain 0..1 applied to every source.
  static inline float volume = 1;
  /// Pauses every source that does not ignore it; they resume where they were.
  static inline bool pause = false;

  /// The listener positional sound is heard from, or null.
  static AudioListener* current();

  void OnEnable() override;
  void OnDisable() override;
};
