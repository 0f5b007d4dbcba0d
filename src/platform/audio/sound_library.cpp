/*
 * Turns a sound name into a shared clip and remembers the result under folder and name. Get reads
 * the recipe text, looks for a baked file made from the same text, and synthesises when there is
 * none; a .wav is loaded only where no recipe exists. BakeAll writes the layout that ReadBaked
 * reads, so the two change together. The folders, the cache and the time counter are globals used
 * without a lock, so calls must not overlap.
 */
#include "platform/audio/sound_library.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/audio/synthesizer.h"
#include "platform/core/log.h"

namespace {
std::string currentFolder = CR_ASSETS_DIR "/sounds";
#ifdef CR_BAKED_SOUNDS_DIR
std::string bakedFolder = CR_BAKED_SOUNDS_DIR;
#else
std::string bakedFolder;
#endif
std::map<std::string, AudioClipPtr> cache;  // by folder/name; failures are cached as null too
double spent = 0;

// Baked clips: the samples a recipe makes, written by the build so that the game does not
// spend its start synthesising. Each file names the recipe text it was made from; a changed
// recipe is simply synthesised again.
constexpr char BAKED_MAGIC[8] = {'C', 'R', 'P', 'C', 'M', '1', 0, 0};

// Covers the raw text, so even a changed space makes a baked file stale. Changing this function
// makes the existing baked files mismatch, and their recipes are synthesised until the next bake.
uint64_t RecipeHash(const std::string& text) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string BakedPath(const std::string& dir, const std::string& name) {
  return dir + "/" + name + ".pcm";
}

// Magic, recipe hash, channels, frames: 24 bytes, then the float samples. The fields are written
// one by one, so there is no padding, in the machine's own byte order.
constexpr long BAKED_HEADER_BYTES = 8 + 8 + 4 + 4;

// Null for anything that does not fit, without a log line: Get then falls back to synthesis.
AudioClipPtr ReadBaked(const std::string& path, const std::string& name, uint64_t hash) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  char magic[8];
  uint64_t fileHash = 0;
  int32_t channels = 0, frames = 0;
  in.read(magic, 8);
  in.read(reinterpret_cast<char*>(&fileHash), sizeof fileHash);
  in.read(reinterpret_cast<char*>(&channels), sizeof channels);
  in.read(reinterpret_cast<char*>(&frames), sizeof frames);
  // One test after the four reads is enough, since a short read leaves the stream failed. The
  // limit of 60 seconds also bounds the allocation below; a longer clip is synthesised instead.
  if (!in || std::memcmp(magic, BAKED_MAGIC, 8) != 0 || fileHash != hash ||
      (channels != 1 && channels != 2) || frames < 0 || frames > 60 * AudioClip::FREQUENCY)
    return nullptr;
  // A clip of exactly STREAM_SECONDS is still loaded whole.
  if (frames > SoundLibrary::STREAM_SECONDS * AudioClip::FREQUENCY)
    return AudioClip::FromFile(name, path, BAKED_HEADER_BYTES, channels, frames);
  std::vector<float> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  in.read(reinterpret_cast<char*>(samples.data()),
          static_cast<std::streamsize>(samples.size() * sizeof(float)));
  // A file cut off within its samples counts as no baked clip.
  if (!in) return nullptr;
  return std::make_shared<AudioClip>(name, channels, std::move(samples));
}

// An unreadable file gives empty text, which the recipe parser then reports as invalid JSON.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

AudioClipPtr Synthesise(const std::string& text, const std::string& recipePath,
                        const std::string& name) {
  std::string error;
  AudioClipPtr clip;
  if (auto recipe = ParseSoundRecipe(text, recipePath, &error)) {
    if (recipe->name.empty()) recipe->name = name;
    clip = Synthesizer::Render(*recipe, &error);
    // Parse errors already begin with the recipe's path; only Render's need it added.
    if (!clip) error = recipePath + ": " + error;
  }
  if (!clip) Log::Error("Sound recipe rejected: ", error);
  return clip;
}
}  // namespace

void SoundLibrary::SetBakedFolder(const std::string& dir) {
  bakedFolder = dir;
}

int SoundLibrary::BakeAll(const std::string& outDir) {
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  int written = 0;
  for (const std::string& name : Names()) {
    std::string recipePath = currentFolder + "/" + name + ".json";
    // Names also lists .wav files; those without a recipe are skipped and not counted.
    if (!std::filesystem::exists(recipePath, ec)) continue;
    std::string text = ReadText(recipePath);
    AudioClipPtr clip = Synthesise(text, recipePath, name);
    // The first bad recipe ends the bake; files written before it stay.
    if (!clip) return -1;
    std::string path = BakedPath(outDir, name);
    // Written under a temporary name and renamed when complete, so a failed write leaves no
    // partial file under the final name.
    std::ofstream out(path + ".tmp", std::ios::binary);
    uint64_t hash = RecipeHash(text);
    int32_t channels = clip->channels(), frames = clip->frameCount();
    out.write(BAKED_MAGIC, 8);
    out.write(reinterpret_cast<const char*>(&hash), sizeof hash);
    out.write(reinterpret_cast<const char*>(&channels), sizeof channels);
    out.write(reinterpret_cast<const char*>(&frames), sizeof frames);
    out.write(reinterpret_cast<const char*>(clip->data().data()),
              static_cast<std::streamsize>(clip->data().size() * sizeof(float)));
    // Closing flushes the buffer, so the test below also catches errors of the last write.
    out.close();
    if (!out) return -1;
    std::filesystem::rename(path + ".tmp", path, ec);
    if (ec) return -1;
    ++written;
  }
  return written;
}

// Cached clips stay: keys begin with the folder, so equal names in two folders do not mix.
void SoundLibrary::SetFolder(const std::string& dir) {
  currentFolder = dir;
}

std::string SoundLibrary::folder() {
  return currentFolder;
}

AudioClipPtr SoundLibrary::Get(const std::string& name) {
  std::string key = currentFolder + "/" + name;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto begin = std::chrono::steady_clock::now();
  AudioClipPtr clip;
  std::string recipePath = key + ".json";
  std::string wavPath = key + ".wav";
  std::error_code ec;
  if (std::filesystem::exists(recipePath, ec)) {
    std::string text = ReadText(recipePath);
    if (!bakedFolder.empty())
      clip = ReadBaked(BakedPath(bakedFolder, name), name, RecipeHash(text));
    if (!clip) clip = Synthesise(text, recipePath, name);
  } else if (std::filesystem::exists(wavPath, ec)) {
    clip = AudioClip::Load(wavPath);
  } else {
    Log::Warning("No sound named ", name, " in ", currentFolder);
  }
  spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  // Null is stored too, so a missing or rejected sound is logged once and not tried again until
  // Clear.
  cache[key] = clip;
  return clip;
}

std::vector<std::string> SoundLibrary::Names() {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(currentFolder, ec)) {
    auto ext = entry.path().extension().string();
    if (ext == ".json" || ext == ".wav") out.push_back(entry.path().stem().string());
  }
  // Sorting puts equal names side by side, as unique needs: a sound with both .json and .wav is
  // listed once.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void SoundLibrary::Clear() {
  cache.clear();
  spent = 0;
}

double SoundLibrary::buildSeconds() {
  return spent;
}
