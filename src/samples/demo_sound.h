#pragma once
// One-shot sounds of the demo: a short-lived object with a positional AudioSource that removes
// itself when the clip has played.
#include <string>

#include "platform/core/math.h"

/// Plays the library clip at a world point; an unknown name does nothing (the library logs it).
void PlayDemoSoundAt(const std::string& clipName, Vector3 worldPosition, float volume = 1);
