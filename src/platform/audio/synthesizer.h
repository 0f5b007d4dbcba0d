#pragma once
// Builds clips from sound recipes. The same recipe always gives the same samples: noise comes
// from a generator seeded by the recipe.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_recipe.h"

class Synthesizer {
 public:
  /// The clip, or null with error set (a note in a sequence that cannot be read).
  static AudioClipPtr Render(const SoundRecipe& recipe, std::string* error = nullptr);

  /// The timed parts a sequence plays, and its loop length in seconds.
  static bool ExpandSequence(const SoundSequence& seq, std::vector<SoundPart>* parts,
                             float* seconds, std::string* error);
};
