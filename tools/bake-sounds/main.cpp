// Synthesises every sound recipe of assets/sounds into a folder, at build time, so that the
// game's start does not wait for the synthesiser.
//
//   cr_bake_sounds OUT_DIR

#include <cstdio>

#include "platform/audio/sound_library.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cr_bake_sounds OUT_DIR\n");
    return 2;
  }
  SoundLibrary::SetBakedFolder("");  // always from the recipes
  int written = SoundLibrary::BakeAll(argv[1]);
  if (written < 0) {
    std::fprintf(stderr, "cr_bake_sounds: a recipe could not be baked\n");
    return 1;
  }
  std::printf("cr_bake_sounds: %d clips in %s\n", written, argv[1]);
  return 0;
}
