/*
 * Stores each picture in its own file, named after its key: a fixed header followed by raw 32-bit
 * pixels. Store writes a temporary file and renames it, and the first success after the state was
 * reset also prunes the folder. Load accepts a file only when header, length and pixel hash all
 * agree, and then renews its file time, which Prune sorts by. The chosen folder and the once-only
 * flags live in one shared State.
 */
#include "platform/render/raster_cache.h"

#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr char MAGIC[4] = {'C', 'R', 'P', 'X'};
// Load treats a file with any other number as a miss, so raise this whenever the header or pixel
// layout changes.
constexpr uint32_t FORMAT_VERSION = 2;

struct Header {
  char magic[4];
  uint32_t version;
  uint64_t key;
  int32_t width, height;
  uint64_t pixelHash;
};
// The struct goes to disk as raw bytes, so its size must not shift with padding.
static_assert(sizeof(Header) == 32);

struct State {
  bool chosen = false;
  std::string folder;
  bool made = false;
  bool storeFailed = false;
  bool pruned = false;
};

State& S() {
  static State s;
  return s;
}

// Pictures are stored from worker threads too.
std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

std::string DefaultFolder() {
  if (const char* v = std::getenv("CANNON_RIDGE_CACHE_DIR")) {
    std::string dir = v;
    return dir == "off" ? std::string() : dir;
  }
  // A relative path is ignored and the home folder is used instead.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
    return std::string(xdg) + "/cannon-ridge";
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return std::string(home) + "/.cache/cannon-ridge";
}

}  // namespace

const std::string& RasterCache::folder() {
  if (!S().chosen) {
    S().chosen = true;
    S().folder = DefaultFolder();
  }
  return S().folder;
}

void RasterCache::SetFolder(const std::string& dir) {
  // Clears the flags along with the folder, so the new one is created, tried and pruned afresh.
  S() = State{};
  S().chosen = true;
  S().folder = dir;
}

void RasterCache::UseDefaultFolder() {
  S() = State{};
}

std::string RasterCache::PathOf(uint64_t key) {
  if (folder().empty()) return {};
  char name[32];
  // Sixteen digits padded with zeros: key 0x1f becomes /000000000000001f.px.
  std::snprintf(name, sizeof name, "/%016llx.px", static_cast<unsigned long long>(key));
  return folder() + name;
}

uint64_t RasterCache::Hash(const void* data, size_t bytes, uint64_t seed) {
  return XXH3_64bits_withSeed(data, bytes, seed);
}

bool RasterCache::Load(uint64_t key, int width, int height, PixelBuffer* pixels,
                       std::string* problem) {
  std::string path = PathOf(key);
  if (path.empty() || width <= 0 || height <= 0) return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  Header h{};
  bool ok = false;
  // Set ahead of each check, so the first one that fails leaves its own reason here.
  const char* why = "short header";
  if (std::fread(&h, sizeof h, 1, f) == 1) {
    why = "not a picture of this key and size";
    if (std::memcmp(h.magic, MAGIC, 4) == 0 && h.version == FORMAT_VERSION && h.key == key &&
        h.width == width && h.height == height) {
      pixels->resize(count);
      why = "truncated";
      if (std::fread(pixels->data(), 4, count, f) == count) {
        why = "trailing bytes";
        if (std::fgetc(f) == EOF) {
          why = "damaged pixels";
          ok = Hash(pixels->data(), count * 4) == h.pixelHash;
        }
      }
    }
  }
  std::fclose(f);
  if (ok) {
    // Used now: pruning keeps it over pictures nobody has asked for in a while.
    std::error_code ec;
    // An error is ignored: the picture is good, it only looks older to Prune.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
  }
  if (!ok) {
    if (problem)
      *problem =
          "Raster cache file " + path + " not used (" + why + "); the picture is drawn again";
    *pixels = PixelBuffer();  // its memory is not clear any more: none of it is kept
  }
  return ok;
}

void RasterCache::Store(uint64_t key, int width, int height, const uint32_t* pixels,
                        std::string* problem) {
  std::string path = PathOf(key);
  if (path.empty() || width <= 0 || height <= 0) return;
  {
    // Held only for the flags and the folder; hashing and writing run outside it, so threads can
    // store in parallel.
    std::lock_guard<std::mutex> lock(StoreMutex());
    if (S().storeFailed) return;
    if (!S().made) {
      std::error_code ec;
      std::filesystem::create_directories(folder(), ec);
      // Set even when creation failed; opening the file then fails and storeFailed ends further
      // attempts.
      S().made = true;
    }
  }
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  Header h{};
  std::memcpy(h.magic, MAGIC, 4);
  h.version = FORMAT_VERSION;
  h.key = key;
  h.width = width;
  h.height = height;
  h.pixelHash = Hash(pixels, count * 4);
  // The process id keeps two running programs from writing the same temporary file. It sits beside
  // the target so that the rename stays within one folder.
  std::string temp = path + "." + std::to_string(getpid()) + ".part";
  FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f && std::fwrite(&h, sizeof h, 1, f) == 1 && std::fwrite(pixels, 4, count, f) == count;
  // Closing flushes buffered data, so a full disk may show up only here.
  if (f && std::fclose(f) != 0) ok = false;
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, path, ec);
  if (ok && !ec) {
    bool first = false;
    {
      std::lock_guard<std::mutex> lock(StoreMutex());
      // Exactly one thread sees the old false and prunes, after letting go of the lock.
      first = !std::exchange(S().pruned, true);
    }
    if (first) Prune(MAX_BYTES);
    return;
  }
  std::filesystem::remove(temp, ec);
  // One line for the run: a folder that cannot be written stays so.
  std::lock_guard<std::mutex> lock(StoreMutex());
  if (!std::exchange(S().storeFailed, true) && problem)
    *problem = "Raster cache folder " + folder() + " not written; pictures are drawn each run";
}

int RasterCache::Prune(uintmax_t maxBytes) {
  namespace fs = std::filesystem;
  if (folder().empty()) return 0;
  struct File {
    fs::path path;
    fs::file_time_type used;
    uintmax_t bytes;
  };
  std::vector<File> pictures;
  uintmax_t total = 0;
  int removed = 0;
  // A younger .part file may still be in the middle of another process's write.
  const auto staleParts = fs::file_time_type::clock::now() - std::chrono::hours(1);
  std::error_code ec;
  for (fs::directory_iterator it(folder(), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    File file{it->path(), it->last_write_time(e), it->file_size(e)};
    if (e) continue;
    std::string ext = file.path.extension().string();
    if (ext == ".px") {
      pictures.push_back(file);
      total += file.bytes;
    } else if (ext == ".part" && file.used < staleParts && fs::remove(file.path, e)) {
      ++removed;
    }
  }
  if (total <= maxBytes) return removed;
  std::sort(pictures.begin(), pictures.end(),
            [](const File& a, const File& b) { return a.used < b.used; });
  for (const File& file : pictures) {
    // Stops at three quarters, so a limit of 256 MiB leaves at most 192 if the removals succeed.
    // Dividing first avoids overflow for a huge limit.
    if (total <= maxBytes / 4 * 3) break;
    std::error_code e;
    // A file that cannot be removed still counts in total, so the loop goes on to newer ones.
    if (fs::remove(file.path, e)) {
      total -= file.bytes;
      ++removed;
    }
  }
  return removed;
}
