#pragma once
// The game's clips by name: <folder>/<name>.json is synthesized, else <name>.wav is read.
// Built once per process and shared; later runs in the same process (tests) reuse them.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

class SoundLibrary {
 public:
  /// Default: the game's assets/sounds.
  static void SetFolder(const std::string& dir);
  static std::string folder();
  /// The clip, or null with a log line (no file, or a recipe with a wrong field).
  static AudioClipPtr Get(const std::string& name);
  /// Names of every recipe and sound file in the folder.
  static std::vector<std::string> Names();
  static void Clear();
  /// Baked clips longer than this (the music, explosions, the long menu jingles) stay in their
  /// file and are read as they play; the short, frequent ones are kept in memory.
  static constexpr float STREAM_SECONDS = 1.0f;
  /// Where baked clips are looked for first (the build's baked-sounds folder by default; empty
  /// switches them off). A baked clip is used only when it was made from the same recipe text.
  static void SetBakedFolder(const std::string& dir);
  /// Synthesises every recipe of the folder into outDir; the count written, or -1 on a fault.
  static int BakeAll(const std::string& outDir);
  /// Seconds spent building clips so far (synthesis and file reading), for the start-up log.
  static double buildSeconds();
};
