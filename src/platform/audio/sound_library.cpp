#include "platform/audio/sound_library.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/audio/synthesizer.h"
#include "platform/core/log.h"

namespace {
std::string currentFolder = CR_ASSETS_DIR "/sounds";
std::map<std::string, AudioClipPtr> cache;  // by folder/name; failures are cached as null too
double spent = 0;
}  // namespace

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
    std::ifstream in(recipePath);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (auto recipe = ParseSoundRecipe(text.str(), recipePath, &error)) {
      if (recipe->name.empty()) recipe->name = name;
      clip = Synthesizer::Render(*recipe, &error);
      if (!clip) error = recipePath + ": " + error;
    }
    if (!clip) Log::Error("Sound recipe rejected: ", error);
  } else if (std::filesystem::exists(wavPath, ec)) {
    clip = AudioClip::Load(wavPath);
  } else {
    Log::Warning("No sound named ", name, " in ", currentFolder);
  }
  spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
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
