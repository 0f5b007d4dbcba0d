// Tests never read or write the user's raster cache: whatever the environment says, the cache is
// off until a test gives it a folder of its own.
#include "platform/render/raster_cache.h"

namespace {
const bool RASTER_CACHE_OFF = [] {
  RasterCache::SetFolder("");
  return true;
}();
}  // namespace
