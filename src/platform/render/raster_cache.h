#pragma once
// Rasterised pictures kept on disk between runs, so that a start-up draws its art once per
// picture, size and density rather than once per run. A file holds one picture's pixels under a
// key the caller makes from everything the pixels depend on (the source's content, the
// rasteriser's version, the size); a file that is missing, unreadable, truncated or damaged is
// a miss, never a wrong picture. Load and Store may run on any thread; they log nothing and
// hand back what is worth a debug line instead.
//
// The folder stays under MAX_BYTES: the first store of a run that finds it larger removes the
// pictures used longest ago (a picture read from the cache counts as used) down to three
// quarters of that, and half-written files that a stopped run left.
//
// The folder is CANNON_RIDGE_CACHE_DIR when that is set (empty or "off": no cache), otherwise
// $XDG_CACHE_HOME/cannon-ridge, otherwise ~/.cache/cannon-ridge.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/renderer2d.h"

class RasterCache {
 public:
  /// The folder files are kept in; empty when there is no cache.
  static const std::string& folder();
  /// Keeps the files in dir from now on; an empty dir turns the cache off.
  static void SetFolder(const std::string& dir);
  /// Back to the folder the environment names.
  static void UseDefaultFolder();

  /// The pixels stored under key, when a whole, undamaged file of width x height pixels is
  /// there. A file there that is not is described in problem.
  static bool Load(uint64_t key, int width, int height, PixelBuffer* pixels,
                   std::string* problem = nullptr);
  /// Stores the pixels under key (written beside and renamed into place, so a reader never sees
  /// half a file). A folder that cannot be written is described in problem the first time and
  /// not tried again.
  static void Store(uint64_t key, int width, int height, const uint32_t* pixels,
                    std::string* problem = nullptr);
  /// Removes the pictures used longest ago while the folder holds more than maxBytes, down to
  /// three quarters of it, and half-written files older than an hour; the files removed.
  static int Prune(uintmax_t maxBytes);
  static constexpr uintmax_t MAX_BYTES = uintmax_t{256} << 20;
  /// The file a key is kept in (empty without a cache).
  static std::string PathOf(uint64_t key);

  /// A fast 64-bit hash of bytes (XXH3), chained through seed.
  static uint64_t Hash(const void* data, size_t bytes, uint64_t seed = 0);
};
