#pragma once
// The synthesizer's effect chain over a whole clip (private to the synthesizer).

#include <vector>

#include "platform/audio/sound_recipe.h"

/// Runs the effects in order over interleaved samples. For a loop the chain first hears the
/// clip's end, so echoes and reverb carry over the loop point.
void ApplyEffects(const std::vector<SoundEffect>& effects, int channels, bool loop,
                  std::vector<float>* samples);
/// Seconds the effect keeps sounding after its input ends.
float EffectTail(const SoundEffect& effect);
