#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_backend.h"
#include "platform/core/log.h"

AudioClip::AudioClip(std::string n, int channels, std::vector<float> samples)
    : name(std::move(n)), channels_(std::clamp(channels, 1, 2)), data_(std::move(samples)) {
  data_.resize(data_.size() - data_.size() % static_cast<size_t>(channels_));
}

AudioClip::~AudioClip() {
  AudioBackend::ReleaseClip(this);
}

float AudioClip::Peak() const {
  float p = 0;
  for (float v : data_) p = std::max(p, std::fabs(v));
  return p;
}

float AudioClip::Rms(float fromSeconds, float toSeconds) const {
  int frames = frameCount();
  int a = std::clamp(static_cast<int>(fromSeconds * FREQUENCY), 0, frames);
  int b = toSeconds < 0 ? frames : std::clamp(static_cast<int>(toSeconds * FREQUENCY), a, frames);
  if (b <= a) return 0;
  double sum = 0;
  for (size_t i = static_cast<size_t>(a) * channels_; i < static_cast<size_t>(b) * channels_; ++i)
    sum += static_cast<double>(data_[i]) * data_[i];
  return static_cast<float>(std::sqrt(sum / (static_cast<double>(b - a) * channels_)));
}

namespace {
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

// Without an open device SDL's own WAV reader and converter still give us the samples.
std::shared_ptr<AudioClip> LoadWithoutDevice(const std::string& path) {
  SDL_AudioSpec wav;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &wav, &buf, &len)) {
    Log::Warning("Sound file ", path, " could not be read: ", SDL_GetError());
    return nullptr;
  }
  int channels = wav.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS,
                        static_cast<Uint8>(channels), AudioClip::FREQUENCY) < 0) {
    Log::Warning("Sound file ", path, " has a format we cannot convert: ", SDL_GetError());
    SDL_FreeWAV(buf);
    return nullptr;
  }
  std::vector<Uint8> work(static_cast<size_t>(len) * std::max(1, cvt.len_mult));
  std::copy(buf, buf + len, work.begin());
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Warning("Sound file ", path, " could not be converted: ", SDL_GetError());
    return nullptr;
  }
  int outBytes = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
  std::vector<float> samples(static_cast<size_t>(outBytes) / sizeof(float));
  std::copy_n(reinterpret_cast<const float*>(work.data()), samples.size(), samples.begin());
  return std::make_shared<AudioClip>(BaseName(path), channels, std::move(samples));
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  if (!AudioBackend::IsOpen()) return LoadWithoutDevice(path);
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    Log::Warning("Sound file ", path, " could not be read: ", SDL_GetError());
    return nullptr;
  }
  // We close the file ourselves: the mixer forgets to when it cannot make sense of one.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
  SDL_RWclose(file);
  if (!chunk) {
    Log::Warning("Sound file ", path, " could not be read: ", Mix_GetError());
    return nullptr;
  }
  // The device was opened as 16-bit stereo at 44.1 HZ with no changes allowed, so the mixer
  // hands back exactly that.
  size_t count = chunk->alen / sizeof(Sint16);
  std::vector<float> samples(count);
  const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<float>(pcm[i]) / 32768.0f;
  Mix_FreeChunk(chunk);
  return std::make_shared<AudioClip>(BaseName(path), 2, std::move(samples));
}
