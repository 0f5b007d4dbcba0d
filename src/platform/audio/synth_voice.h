#pragma once
// The synthesizer's oscillator path for one part (private to the synthesizer).

#include <cstdint>
#include <vector>

#include "platform/audio/sound_recipe.h"

/// Mono samples of the part from its start to the end of its release.
void RenderVoice(const SoundPart& part, uint64_t seed, std::vector<float>* out);
/// A part that holds through a whole loop of `frames`: its cycles are rounded to close at the
/// loop point and the end is crossfaded into the start, so it repeats without a seam.
void RenderLoopLayer(const SoundPart& part, int frames, uint64_t seed, std::vector<float>* out);
/// Envelope level at t seconds of a note held for `held` seconds.
float EnvelopeLevel(const Envelope& e, float t, float held);
